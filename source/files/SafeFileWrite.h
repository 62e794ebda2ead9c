#pragma once

#include <juce_core/juce_core.h>

/** Writing a whole file or nothing: the data go to a temporary file beside it (".NAME.tmp"),
    every write checked, flushed to the disk, then renamed over the file. A full disk, a folder
    that cannot be written or a crash at any moment leaves the old file as it was. (JUCE's
    File::replaceWithData does not check its writes: on a full disk it renames a cut-short file
    over the old one and reports success.) Any thread. */
namespace SafeFileWrite
{
/** 0 when the file now holds exactly the data; else the errno of what failed. Without
    flushToDisk the data are not waited for on their way to the disk (a batch converter, as other
    tools do): a crash of the program still leaves the file whole, a power cut may not. */
int replace (const juce::File& file, const void* data, size_t size, bool flushToDisk = true);

/** The temporary name a write of file uses. */
juce::File temporaryFor (const juce::File& file);
} // namespace SafeFileWrite
