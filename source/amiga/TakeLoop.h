#pragma once

#include <cstdint>

/** A loop in a take: bytes [start, end) are repeated after the first pass, as a tracker repeats
    a sample's loop. Trackers store loop offsets and lengths in 2-byte words and only ever play
    what is saved, so a usable loop lies in the saved part (from the start to the end point), both its
    ends an even number of bytes from the start point, and is at least 2 bytes long. */
struct TakeLoop
{
    int start = 0;
    int end = 0; // end <= start: no loop

    bool isOn() const noexcept { return end > start; }
    int length() const noexcept { return isOn() ? end - start : 0; }
    bool operator== (const TakeLoop& other) const noexcept { return start == other.start && end == other.end; }

    /** This loop moved to the nearest usable place in a take whose saved part is bytes
        [startPoint, endPoint); off when the saved part is shorter than 2 bytes or this loop is
        off. */
    TakeLoop constrainedTo (int startPoint, int endPoint) const noexcept
    {
        const int available = endPoint - startPoint;
        const int lastEven = available - (available & 1);
        if (! isOn() || startPoint < 0 || lastEven < 2)
            return {};

        // In 64 bits: a loop read from a damaged block may lie anywhere in the int range.
        const auto nearestEven = [] (int64_t offset) { return offset <= 0 ? (int64_t) 0 : (offset + 1) & ~(int64_t) 1; };
        const auto clamp = [] (int64_t v, int lo, int hi) { return (int) (v < lo ? lo : (v > hi ? hi : v)); };
        const int startOffset = clamp (nearestEven ((int64_t) start - startPoint), 0, lastEven - 2);
        const int endOffset = clamp (nearestEven ((int64_t) end - startPoint), startOffset + 2, lastEven);
        return { startPoint + startOffset, startPoint + endOffset };
    }

    /** Both ends in one word, so the audio thread reads a pair that belongs together. */
    uint64_t packed() const noexcept { return isOn() ? ((uint64_t) (uint32_t) start << 32) | (uint32_t) end : 0; }
    static TakeLoop unpacked (uint64_t word) noexcept { return { (int) (uint32_t) (word >> 32), (int) (uint32_t) word }; }
};
