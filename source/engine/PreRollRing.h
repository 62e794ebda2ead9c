#pragma once

#include <array>
#include <cstdint>

/** The bytes an armed recorder would have captured, each with its unquantised level and the
    sample it was taken at, so that a triggered take can begin with the last moments before the
    trigger. Audio thread only; fixed size, nothing allocated after construction.

    Capacity: 500 ms at the highest Amiga rate (31677 Hz) is 15839 bytes, whatever the device's
    rate (below the note's, a device sample makes several bytes, each counted). */
class PreRollRing
{
public:
    static constexpr int capacity = 16384;

    void clear() noexcept { count = 0; }

    void push (int8_t byte, float level, int64_t sample) noexcept
    {
        const int slot = (int) ((first + count) & (capacity - 1));
        bytes[(size_t) slot] = byte;
        levels[(size_t) slot] = level;
        samples[(size_t) slot] = sample;
        if (count < capacity)
            ++count;
        else
            first = (first + 1) & (capacity - 1); // the oldest falls out
    }

    /** Calls take (byte, level) for every byte taken at or after fromSample, oldest first. */
    template <typename Take>
    void forEachSince (int64_t fromSample, Take&& take) const noexcept
    {
        for (int i = 0; i < count; ++i)
        {
            const auto slot = (size_t) ((first + i) & (capacity - 1));
            if (samples[slot] >= fromSample)
                take (bytes[slot], levels[slot]);
        }
    }

private:
    std::array<int8_t, capacity> bytes {};
    std::array<float, capacity> levels {};
    std::array<int64_t, capacity> samples {};
    int first = 0;
    int count = 0;
};
