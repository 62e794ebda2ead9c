#pragma once

#include "engine/AmigaEngine.h"

#include <array>

/** CLEAN sampling's side of the audio thread: the input's mono mix of the last ringSize samples
    and the hold that runs behind it (see CleanCursor). Each sample is written twice, ringSize
    apart, so the samples around any instant are contiguous. Audio thread; prepare resets it. */
struct AmigaEngine::CleanState
{
    static constexpr int ringSize = 16384; // the kernel and the hold behind it, up to 384 kHz at the lowest note

    std::array<float, 2 * ringSize> ring {};
    int64_t head = 0; // the input sample the next one pushed is, counted from prepare
    CleanCursor cursor;
    uint32_t seenStarts = 0; // the recordings started, as last seen
    bool running = false;    // the previous piece ran CLEAN (otherwise the ring is out of date)
    int tailSlot = 0;        // the CleanTail slot written next

    const float* windowAt (int64_t first) const noexcept { return ring.data() + (first & (ringSize - 1)); }

    // The instants of a stretch of a run, found first and then valued one after the other, so
    // the kernel's passes follow each other without the bytes' work between them.
    static constexpr int stretch = 256;              // input samples
    static constexpr int instantsPerStretch = 2048;  // up to 8 a sample: an input at 4 kHz at B-3
    struct Instant
    {
        int at;        // the stretch's sample on which it is taken
        int64_t below; // the input sample before it
        double fraction;
        int64_t sample; // the sample the hold advanced over
    };
    std::array<Instant, instantsPerStretch> instants {};
    std::array<float, instantsPerStretch> values {};
};

/** What a CLEAN recording's stop needs to compute its last bytes: the Amiga samples whose
    instants lie before the stop but whose band-limited values need input from after it (taken as
    silence, as after the end of a file). Written by the audio thread at the end of every piece
    of a CLEAN recording, into one of two slots, never into the one the message thread is reading
    (cleanTailBeingRead: that piece leaves its tail out), and the reader waits out a write under
    way. A piece still under way from an earlier recording may leave one too: it says which it is. */
struct AmigaEngine::CleanTail
{
    static constexpr int maximumSpan = 8192;

    uint32_t recording = 0;  // which recording it belongs to (the count of recordings started)
    bool complete = false;   // false: the samples do not reach back far enough (no tail)
    bool running = false;    // the recorder had not stopped at the limit
    int32_t length = 0;      // the capture's length
    int32_t limit = 0;       // the length at which the recording stops
    double step = 0.0;
    uint64_t kernelNumber = 0; // the number its kernel was published under (see KernelHandover)
    CleanCursor cursor;
    int64_t end = 0;   // the input sample after the last one pushed
    int64_t first = 0; // the input sample samples[0] holds
    int span = 0;
    std::array<float, maximumSpan> samples {};
};
