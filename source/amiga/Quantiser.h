#pragma once

#include <juce_core/juce_core.h>

#if JUCE_INTEL && JUCE_USE_SSE_INTRINSICS
 #include <xmmintrin.h>
#endif

namespace Quantiser
{
namespace detail
{
    /** The level clipped to [-1, 1]; NaN carries no level and becomes 0 (without that check it
        would reach the rounding, whose result for NaN is whatever bits the payload holds). */
    inline float clipped (float mono) noexcept
    {
        if (mono >= -1.0f)
            return mono <= 1.0f ? mono : 1.0f;
        return mono < -1.0f ? -1.0f : 0.0f;
    }

    /** Round to nearest, ties to even, in the thread's rounding mode: the single conversion
        instruction where there is one, else the sum with 1.5 * 2^52. */
    inline int rounded (float x) noexcept
    {
#if JUCE_INTEL && JUCE_USE_SSE_INTRINSICS
        return _mm_cvtss_si32 (_mm_set_ss (x));
#else
        return juce::roundToInt (x);
#endif
    }
} // namespace detail

/** Signed 8-bit value of a mono sample: clipped to [-1, 1], times 127 in single precision,
    rounded to nearest with ties to even. NaN quantises to 0. */
inline int toByte (float mono) noexcept
{
    return detail::rounded (detail::clipped (mono) * 127.0f);
}

/** The same with noise added before rounding, in steps of the byte (-1 to 1: see Dither); the
    result stays within -127 and 127 as the plain quantiser's does. */
inline int toByte (float mono, float noise) noexcept
{
    const float scaled = detail::clipped (mono) * 127.0f + noise;
    return detail::rounded (scaled > 127.0f ? 127.0f : (scaled < -127.0f ? -127.0f : scaled));
}

namespace detail
{
    struct LevelTable
    {
        float values[256] {};
        constexpr LevelTable()
        {
            for (int q = -128; q < 128; ++q)
                values[q + 128] = (float) q / 127.0f;
        }
    };
    inline constexpr LevelTable levelTable {};
} // namespace detail

/** The level of a signed byte, q / 127 in single precision (looked up: the same float as the
    division, without a division in the per-sample loops). */
inline float toLevel (int q) noexcept { return detail::levelTable.values[(q + 128) & 0xFF]; }

/** The same levels indexed directly by a signed byte: levelsOfSignedBytes()[b] == toLevel (b). */
inline const float* levelsOfSignedBytes() noexcept { return detail::levelTable.values + 128; }
} // namespace Quantiser
