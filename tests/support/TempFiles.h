#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

/** Creates a new folder under the temp directory whose name starts with prefix. The name is
    chosen and the folder made in one step (mkdtemp), so tests running in parallel processes
    never end up sharing a folder, as two look-ups of a "nonexistent" name at once can. */
inline juce::File createUniqueTempFolder (const char* prefix)
{
    const auto pattern = juce::File::getSpecialLocation (juce::File::tempDirectory)
                             .getChildFile (juce::String (prefix) + "-XXXXXX")
                             .getFullPathName()
                             .toStdString();
    std::vector<char> name (pattern.begin(), pattern.end());
    name.push_back ('\0');
    if (::mkdtemp (name.data()) == nullptr)
        return {};
    return juce::File (juce::String (name.data()));
}

/** A fresh folder under the temp directory, removed with everything in it. */
struct TempFolder
{
    juce::File folder = createUniqueTempFolder ("quillbeck-test");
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
