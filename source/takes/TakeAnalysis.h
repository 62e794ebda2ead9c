#pragma once

#include <algorithm>
#include <cmath>

/** What the take's tools look for in its levels: where the sound begins and ends (TRIM), and
    the zero crossings cuts and loop points are put on so they do not click. Any thread;
    allocates nothing. */
namespace TakeAnalysis
{
/** Bytes [start, end) of a sound. */
struct Span
{
    int start = 0, end = 0;
    bool empty() const noexcept { return end <= start; }
};

/** The largest magnitude of [0, size) (levels that are not numbers quantise to 0 and have no
    say); 0 for silence. */
inline float peakOf (const float* levels, int size) noexcept
{
    float peak = 0.0f;
    for (int i = 0; i < size; ++i)
        if (std::isfinite (levels[i]))
            peak = std::max (peak, std::abs (levels[i]));
    return peak;
}

/** Where the sound first rises to and last falls from thresholdDb below the loudest level of
    [0, size), widened by margin bytes each way and kept inside the take; empty for silence. */
inline Span soundBounds (const float* levels, int size, double thresholdDb, int margin) noexcept
{
    const float peak = peakOf (levels, size);
    if (! (peak > 0.0f))
        return {};
    const auto level = (float) (peak * std::pow (10.0, thresholdDb / 20.0));
    const auto loud = [&] (int i) { return std::isfinite (levels[i]) && std::abs (levels[i]) >= level; };
    int first = 0, last = size - 1;
    while (! loud (first))
        ++first;
    while (! loud (last))
        --last;
    return { std::max (0, first - margin), std::min (size, last + 1 + margin) };
}

enum class Slope { rising, falling, either };

/** The zero crossing nearest to from in a direction (+1 later, -1 earlier), from included: the
    byte i where the level passes from below zero to zero or above (rising), or from above zero
    to zero or below (falling). -1 when there is none that way. */
inline int nearestZeroCrossing (const float* levels, int size, int from, int direction, Slope slope) noexcept
{
    const auto crossesAt = [&] (int i) {
        const float before = levels[i - 1], here = levels[i];
        const bool rising = before < 0.0f && here >= 0.0f;
        const bool falling = before > 0.0f && here <= 0.0f;
        return slope == Slope::rising ? rising : (slope == Slope::falling ? falling : rising || falling);
    };
    for (int i = from < 1 ? 1 : from; i >= 1 && i < size; i += direction < 0 ? -1 : 1)
        if (crossesAt (i))
            return i;
    return -1;
}
} // namespace TakeAnalysis
