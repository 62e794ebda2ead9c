#pragma once

#include "files/FilePath.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <vector>

/** Creates a new folder under the temp directory whose name starts with prefix. The name is
    chosen and the folder made in one step (mkdtemp; on Windows, which has none, a random name
    made with one call that fails on a name already there), so tests running in parallel
    processes never end up sharing a folder, as two look-ups of a "nonexistent" name at once can. */
inline juce::File createUniqueTempFolder (const char* prefix)
{
    const auto temp = juce::File::getSpecialLocation (juce::File::tempDirectory);
#if JUCE_WINDOWS
    juce::Random random;
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        const auto folder = temp.getChildFile (juce::String (prefix) + "-" + juce::String::toHexString (random.nextInt64()));
        std::error_code error;
        if (std::filesystem::create_directory (std::filesystem::path (folder.getFullPathName().toWideCharPointer()), error))
            return folder;
    }
    return {};
#else
    const auto pattern = temp.getChildFile (juce::String (prefix) + "-XXXXXX").getFullPathName().toStdString();
    std::vector<char> name (pattern.begin(), pattern.end());
    name.push_back ('\0');
    if (::mkdtemp (name.data()) == nullptr)
        return {};
    return juce::File (juce::String (name.data()));
#endif
}

/** A symbolic link at link to target; false where the system refused (Windows allows links only
    with a privilege or in developer mode). */
inline bool makeSymbolicLink (const juce::File& target, const juce::File& link)
{
    std::error_code error;
    std::filesystem::create_symlink (pathOf (target), pathOf (link), error);
    return ! error;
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
