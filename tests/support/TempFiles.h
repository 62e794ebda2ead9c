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

/** A small tmpfs mounted on a new folder, for the full-disk cases; unmounted when it goes (before
    the TempFolder it lies in, when made after it). Mounting needs root: mounted() says whether
    it was allowed. */
class SmallDisk
{
public:
    SmallDisk (const juce::File& mountPoint, const char* size) : folder (mountPoint)
    {
        folder.createDirectory();
        isMounted = std::system (("mount -t tmpfs -o size=" + juce::String (size) + " tmpfs '" + folder.getFullPathName()
                                  + "' 2>/dev/null").toRawUTF8()) == 0;
    }
    ~SmallDisk()
    {
        if (isMounted)
            std::system (("umount '" + folder.getFullPathName() + "'").toRawUTF8());
    }
    SmallDisk (const SmallDisk&) = delete;
    SmallDisk& operator= (const SmallDisk&) = delete;

    bool mounted() const noexcept { return isMounted; }
    const juce::File folder;

private:
    bool isMounted = false;
};

template <typename Byte = uint8_t>
std::vector<Byte> readFileBytes (const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData (block);
    const auto* bytes = static_cast<const Byte*> (block.getData());
    return { bytes, bytes + block.getSize() };
}
