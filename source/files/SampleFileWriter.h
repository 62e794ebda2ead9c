#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

/** Writes a recording to disk as IFF 8SVX or as bare signed bytes. Message thread. */
namespace SampleFileWriter
{
/** The bytes to save (already from the start point on) and what the recording was made at. */
struct Take
{
    const int8_t* bytes = nullptr;
    int count = 0;
    float rate = 0.0f; // Hz
    int note = 0;      // note index, names the sample
};

/** Builds the whole IFF image in one allocation and writes it with one call. Returns false, and
    touches no file, when the take is empty or the image cannot be allocated; otherwise the result
    of the write. */
bool writeIff (const juce::File& file, const Take& take);

/** Writes the bytes unchanged with one call; false when the take is empty or the write failed. */
bool writeRaw (const juce::File& file, const Take& take);
} // namespace SampleFileWriter
