#pragma once

#include <cstdint>
#include <string>

/** The bytes to save (already from the start point on), what the recording was made at, its
    loop and the file options. */
struct SavedTake
{
    const int8_t* bytes = nullptr;
    int count = 0;
    float rate = 0.0f; // Hz
    int note = 0;      // note index, names the sample
    int fineTune = 0;  // -8..+7, named after the note when not 0

    // The loop, in bytes from the first byte saved: the file ends where the loop ends, as a
    // tracker never plays past it. loopLength 0: no loop. The caller keeps the loop inside the
    // bytes (loopStart + loopLength <= count).
    int loopStart = 0;
    int loopLength = 0;

    // ProTracker-safe: an even number of bytes (a zero byte after an odd count) and the first
    // two bytes zero, since ProTracker plays a one-shot sample's first word on and on after it
    // ends. A loop that begins at the first byte keeps its bytes: that sample is not one-shot.
    bool protrackerSafe = false;

    // A note for whoever opens the file (a kit's 9xx offsets): an IFF's ANNO chunk; empty: none.
    std::string annotation;

    // Whether the write waits until the file is on the disk (the panel's saves do; a batch
    // converter does not, as other tools do not). Either way the file is whole or not there.
    bool flushToDisk = true;
};
