#pragma once

#include "amiga/TakeLoop.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

/** What playback of these bytes must give from a start position, worked out sample by sample:
    linear interpolation between the byte at the phase and the next one, the phase advancing by
    step. Without a loop it stops at the take's end, where the last byte blends with itself; with
    one the phase steps back by the loop's length whenever it reaches the loop's end, and the
    loop's last byte blends into its first. */
inline std::vector<float> playbackModel (const std::vector<int8_t>& s, double start, double step, int numSamples,
                                         TakeLoop loop = {})
{
    std::vector<float> out;
    double phase = start;
    for (int j = 0; j < numSamples; ++j)
    {
        while (loop.isOn() && phase >= loop.end)
            phase -= loop.length();
        const auto pos = (size_t) phase;
        if (pos >= s.size())
            break;
        const auto next = loop.isOn() && (int) pos + 1 == loop.end ? (size_t) loop.start : std::min (pos + 1, s.size() - 1);
        const auto frac = (float) (phase - std::floor (phase));
        out.push_back ((float) s[pos] / 127.0f * (1.0f - frac) + (float) s[next] / 127.0f * frac);
        phase += step;
    }
    return out;
}
