#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

/** A fresh folder under the temp directory, removed with everything in it. */
struct TempFolder
{
    juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getNonexistentChildFile ("quillbeck-test", "", false);
    TempFolder() { folder.createDirectory(); }
    ~TempFolder() { folder.deleteRecursively(); }
    juce::File operator/ (const char* name) const { return folder.getChildFile (name); }
};

template <typename Byte = uint8_t>
std::vector<Byte> readFileBytes (const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData (block);
    const auto* bytes = static_cast<const Byte*> (block.getData());
    return { bytes, bytes + block.getSize() };
}
