#pragma once

#include "amiga/SavedTake.h"
#include "files/FilePath.h"
#include "files/SafeFileWrite.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <filesystem>

/** Writes a recording to disk as IFF 8SVX or as bare signed bytes. Message thread. */
namespace SampleFileWriter
{
/** The bytes to save and what goes with them (see SavedTake). */
using Take = SavedTake;

/** What a file holds of a take: how many of its bytes (cut at the loop's end), the zero byte
    that makes the count even and the zeroed first word when ProTracker-safe, and the part
    played once and the part repeated (oneShot + repeat = length()). */
struct FileBody
{
    int count = 0;             // bytes taken from the take
    int padding = 0;           // zero bytes after them
    bool zeroFirstWord = false; // the first two bytes written as zero
    int oneShot = 0;
    int repeat = 0;

    int length() const noexcept { return count + padding; }
    bool changesBytes() const noexcept { return padding > 0 || zeroFirstWord; }
};

FileBody bodyOf (const Take& take) noexcept;

/** Where a file goes: a path as the system spells it (bytes on Linux), and whether a file
    already there is replaced (the panel's saves, asked for in a dialog) or kept (the converter
    without --force). */
struct Destination
{
    Destination (const juce::File& file) // NOLINT: every juce::File is a destination that replaces
        : path (pathOf (file)) {}
    Destination (std::filesystem::path where, SafeFileWrite::Existing whenThere)
        : path (std::move (where)), existing (whenThere) {}

    std::filesystem::path path;
    SafeFileWrite::Existing existing = SafeFileWrite::Existing::replace;
};

// Each writer sets *error, when given, to 0 or to the errno of what failed: ENOSPC for a full disk,
// EACCES or EROFS for a folder that cannot be written, ENOENT for one that is not there, EEXIST
// for a file kept, ENOMEM when the file's image could not be allocated, EINVAL for an empty take.

/** Stores code in *error when given; true when code is 0 (the writers end with it). */
inline bool finishedWith (int* error, int code) noexcept
{
    if (error != nullptr)
        *error = code;
    return code == 0;
}

/** Builds the whole IFF image in one allocation and writes it whole or not at all (see
    SafeFileWrite). Returns false, and touches no file, when the take is empty, the image cannot
    be allocated or the write fails (a full disk, a folder that cannot be written). */
bool writeIff (const Destination& file, const Take& take, int* error = nullptr);

/** Writes the bytes, whole or not at all; false when the take is empty or the write failed. */
bool writeRaw (const Destination& file, const Take& take, int* error = nullptr);

/** Writes 8-bit unsigned PCM WAV, mono, at the rate truncated to whole hertz (as the IFF's
    samplesPerSec), the same bytes as the other formats (PT SAFE and the loop's end alike), with a
    "smpl" chunk: the note as its MIDI unity note and the loop, when there is one. Written to a
    temporary file beside it and renamed; false when the take is empty or the write failed. */
bool writeWav (const Destination& file, const Take& take, int* error = nullptr);

/** The MIDI note a take's note stands for: C1 is 48, B3 is 83. */
int midiNoteOf (int noteIndex) noexcept;
} // namespace SampleFileWriter
