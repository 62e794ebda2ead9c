#pragma once

#include <juce_core/juce_core.h>

#include <filesystem>

/** A JUCE file's path as the standard library and the system calls name it: from its UTF-8 name,
    so on Linux the same bytes and on Windows the UTF-16 name the file has (a plain std::string
    would go through the ANSI code page there, which cannot hold most names). */
inline std::filesystem::path pathOf (const juce::File& file)
{
    return std::filesystem::u8path (file.getFullPathName().toStdString());
}
