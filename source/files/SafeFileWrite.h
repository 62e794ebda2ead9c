#pragma once

#include <juce_core/juce_core.h>

#include <filesystem>
#include <string>

/** Writing a whole file or nothing: the data go to a temporary file of our own beside it, every
    write checked, flushed to the disk, then renamed over the file. A full disk, a folder that
    cannot be written or a crash at any moment leaves the old file as it was. (JUCE's
    File::replaceWithData does not check its writes: on a full disk it renames a cut-short file
    over the old one and reports success.)

    The temporary file is created new (O_EXCL, O_NOFOLLOW) under a name nobody can guess, so a
    link planted beside the target is never written through, and the name stays short whatever
    the target's length. It is removed on every failure; one that a killed process left is
    removed by the next removeStaleTemporaries of its folder. Any thread. */
namespace SafeFileWrite
{
/** What happens when the target exists: replaced, or the write fails with EEXIST (decided by the
    rename itself, so a file that appears meanwhile is never replaced either). */
enum class Existing { replace, keep };

/** 0 when the file now holds exactly the data; else the errno of what failed. Without
    flushToDisk the data are not waited for on their way to the disk (a batch converter, as other
    tools do): a crash of the program still leaves the file whole, a power cut may not. */
int write (const std::filesystem::path& target, const void* data, size_t size, bool flushToDisk,
           Existing existing = Existing::replace);

/** The same for a juce::File (the panel's saves, the takes folder): replaces what is there. */
int replace (const juce::File& file, const void* data, size_t size, bool flushToDisk = true);

/** True for a name this writer gives its temporary files. */
bool isTemporaryName (const std::string& fileName);

/** Removes the temporary files in folder that a process no longer running left behind (a write
    cut off by SIGKILL or a power cut); returns how many. Files of running processes, and
    anything that is not a regular file, are left alone. */
int removeStaleTemporaries (const std::filesystem::path& folder);
} // namespace SafeFileWrite
