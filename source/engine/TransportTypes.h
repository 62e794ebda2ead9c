#pragma once

#include <cstdint>

/** The engine mode held in QuillbeckAudioProcessor::transportMode. */
struct TransportMode
{
    enum : int32_t
    {
        idle = 0,
        monitoring = 1,
        recording = 2
    };
};

/** Which tracker's maximum sample length ends a recording, held in recordLimit. */
struct RecordLimit
{
    enum : int32_t
    {
        protracker = 0, // 131070 bytes
        oktalyzer = 1,  // 130560 bytes, the default
        octamed = 2     // no automatic stop
    };

    static constexpr int protrackerBytes = 131070;
    static constexpr int oktalyzerBytes = 130560;

    /** The length at which a recording stops for a limit mode. Modes other than the three known
        ones (a restored state may carry any number) stop when the capture buffer is full. */
    static constexpr int maximumLength (int32_t mode, int captureCapacity) noexcept
    {
        if (mode == protracker) return captureCapacity < protrackerBytes ? captureCapacity : protrackerBytes;
        if (mode == oktalyzer)  return captureCapacity < oktalyzerBytes ? captureCapacity : oktalyzerBytes;
        return captureCapacity;
    }
};
