#pragma once

#include <juce_core/juce_core.h>

namespace Quantiser
{
/** Signed 8-bit value of a mono sample: clipped to [-1, 1], times 127 in single precision,
    rounded to nearest with ties to even. NaN carries no level and quantises to 0; without that
    check it would reach roundToInt, whose result for NaN is whatever bits the payload holds. */
inline int toByte (float mono) noexcept
{
    float x;
    if (mono >= -1.0f)
        x = mono <= 1.0f ? mono : 1.0f;
    else
        x = mono < -1.0f ? -1.0f : 0.0f;

    return juce::roundToInt (x * 127.0f);
}

/** The held value for a byte: q / 127 in single precision. */
inline float toLevel (int q) noexcept { return (float) q / 127.0f; }
} // namespace Quantiser
