#pragma once

#include "amiga/Quantiser.h"

#include <cstdint>

/** TPDF dither for quiet material: before rounding, each byte's level gets noise of one step of
    the byte peak to peak each side (the sum of two independent uniform values in [-1/2, 1/2)),
    which turns the quantiser's distortion of a quiet tone into a steady hiss.

    The noise of byte i of a take is a function of the take's seed and i alone (a counter-based
    generator), so the same take made live, from a file, by the converter or read back from a
    stored state gets the same bytes, and normalising quantises again with the same noise. A
    seed of 0 means no dither. */
namespace Dither
{
/** The seed every dithered take is made with: one fixed seed, so that every way of making the
    same take gives the same bytes. The take keeps it, so a later version may choose otherwise. */
inline constexpr uint32_t takeSeed = 0x51424b31;

/** The noise for byte `index`, in steps of the byte: between -1 and 1, triangular. */
inline float noiseAt (uint32_t seed, uint32_t index) noexcept
{
    // splitmix64 of the pair: every bit of the seed and the index reaches every bit of the result.
    uint64_t z = (((uint64_t) seed << 32) | index) + 0x9e3779b97f4a7c15ull;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    z ^= z >> 31;
    const auto first = (uint32_t) (z >> 40);              // 24 bits
    const auto second = (uint32_t) (z >> 8) & 0xffffffu;  // 24 more
    return ((float) first + (float) second) * (1.0f / 16777216.0f) - 1.0f;
}

/** Byte `index` of a take dithered with seed (0: rounded as it is). */
inline int toByte (float level, uint32_t seed, uint32_t index) noexcept
{
    return seed == 0 ? Quantiser::toByte (level) : Quantiser::toByte (level, noiseAt (seed, index));
}
} // namespace Dither
