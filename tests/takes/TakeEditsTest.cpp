// The take's editing tools on the levels, each against its formula written out here, applied
// in order; the loop crossfade measured on the bytes as a tracker plays them; TRIM's bounds and
// the zero crossings cuts are put on.

#include "amiga/Quantiser.h"
#include "takes/TakeAnalysis.h"
#include "takes/TakeEdits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace
{
constexpr double pi = 3.14159265358979323846;

std::vector<float> ramp (int n)
{
    std::vector<float> v ((size_t) n);
    for (int i = 0; i < n; ++i)
        v[(size_t) i] = 0.5f * std::sin ((float) i * 0.3f) + 0.1f;
    return v;
}
} // namespace

TEST (TakeEdits, EachToolFollowsItsFormula)
{
    const auto original = ramp (64);
    using Kind = TakeEdit::Kind;
    struct Case
    {
        const char* label;
        TakeEdit edit;
        std::function<double (int i)> expected; // the level at byte i afterwards
    };
    const auto x = [&] (int i) { return (double) original[(size_t) i]; };
    double mean = 0.0;
    for (int i = 8; i < 40; ++i)
        mean += x (i);
    mean /= 32.0;
    const Case cases[] = {
        { "fade in over 10..30", { Kind::fadeIn, 10, 30 },
          [&] (int i) { return i < 10 || i >= 30 ? x (i) : x (i) * (i - 10) / 19.0; } },
        { "fade out over 40..64", { Kind::fadeOut, 40, 64 },
          [&] (int i) { return i < 40 ? x (i) : x (i) * (63 - i) / 23.0; } },
        { "boost over 5..20", { Kind::boost, 5, 20 },
          [&] (int i) { return i < 5 || i >= 20 ? x (i) : std::clamp (x (i) + (x (i) - x (i - 1)) / 4.0, -1.0, 1.0); } },
        { "boost from the first byte", { Kind::boost, 0, 3 },
          [&] (int i) { return i == 0 || i >= 3 ? x (i) : x (i) + (x (i) - x (i - 1)) / 4.0; } },
        { "fix DC over 8..40", { Kind::fixDc, 8, 40 },
          [&] (int i) { return i < 8 || i >= 40 ? x (i) : x (i) - mean; } },
        { "crossfade 6 bytes into the loop 20..50", { Kind::loopCrossfade, 20, 50, 6 },
          [&] (int i) {
              if (i < 44 || i >= 50)
                  return x (i);
              const double t = (i - 44 + 1) / 6.0;
              return std::cos (pi / 2 * t) * x (i) + std::sin (pi / 2 * t) * x (i - 30);
          } },
        { "a fade past the end is left out", { Kind::fadeIn, 60, 70 }, [&] (int i) { return x (i); } },
        { "a crossfade longer than half the loop is left out", { Kind::loopCrossfade, 20, 30, 6 }, [&] (int i) { return x (i); } },
        { "a crossfade with too few bytes before the loop is left out", { Kind::loopCrossfade, 4, 40, 6 }, [&] (int i) { return x (i); } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        const auto after = TakeEditing::levelsAfter (original, { c.edit });
        for (int i = 0; i < 64; ++i)
            ASSERT_NEAR (after[(size_t) i], c.expected (i), 1.0e-6) << i;
    }

    // In order: a boost that clips, then a fade out of what it left.
    std::vector<float> loud (16, 0.0f);
    loud[8] = 0.9f;
    const auto both = TakeEditing::levelsAfter (loud, { { Kind::boost, 0, 16 }, { Kind::fadeOut, 8, 16 } });
    EXPECT_FLOAT_EQ (both[8], 1.0f) << "0.9 + 0.9 / 4, clipped, then the fade's first gain 1";
    EXPECT_NEAR (both[9], (0.0 - 0.225) * 6.0 / 7.0, 1.0e-6);
    EXPECT_EQ (both[15], 0.0f);
}

// A loop that jumps by more than 40 steps where it repeats: after a 10 ms crossfade the largest
// step at the loop point, byte to byte as a tracker plays it, is under 8.
TEST (TakeEdits, TheCrossfadeTakesTheClickOutOfTheLoop)
{
    const double rate = 8287.14;
    std::vector<float> levels ((size_t) rate);
    for (size_t i = 0; i < levels.size(); ++i)
        levels[i] = (float) (0.7 * std::sin (2.0 * pi * 261.63 * (double) i / rate));
    // The loop starts on a crest and lasts 15.5 periods: its end comes back to a trough.
    const int loopStart = 2003, loopEnd = loopStart + 491;
    const auto bytes = [] (const std::vector<float>& l, int i) { return Quantiser::toByte (l[(size_t) i]); };
    const int jumpBefore = std::abs (bytes (levels, loopStart) - bytes (levels, loopEnd - 1));
    ASSERT_GT (jumpBefore, 40);

    const int length = (int) std::lround (0.010 * rate);
    const auto faded = TakeEditing::levelsAfter (levels, { { TakeEdit::Kind::loopCrossfade, loopStart, loopEnd, length } });
    const int jumpAfter = std::abs (bytes (faded, loopStart) - bytes (faded, loopEnd - 1));
    EXPECT_LT (jumpAfter, 8) << "before: " << jumpBefore;
    std::printf ("[ xfade   ] step at the loop point: %d before, %d after a %d-byte crossfade\n", jumpBefore, jumpAfter, length);
    int largestInTheFade = 0;
    for (int i = loopEnd - length; i < loopEnd; ++i)
        largestInTheFade = std::max (largestInTheFade, std::abs (bytes (faded, i) - bytes (faded, i - 1)));
    EXPECT_LE (largestInTheFade, 30) << "a 261 Hz sine at 8287 Hz steps by up to 28 by itself";
}

TEST (TakeAnalysis, SoundBoundsForTrim)
{
    std::vector<float> take (1000, 0.0f);
    for (int i = 200; i < 700; ++i)
        take[(size_t) i] = 0.5f * std::exp (-(float) (i - 200) * 0.01f) * (i % 2 == 0 ? 1.0f : -1.0f);
    take[100] = 0.5f * 0.001f; // -60 dB of the peak: below -48
    // The last byte at or above -48 dB of 0.5: exp (-k 0.01) >= 10^(-48/20).
    const int lastLoud = 200 + (int) std::floor (std::log (std::pow (10.0, -48.0 / 20.0)) / -0.01);
    const auto span = TakeAnalysis::soundBounds (take.data(), 1000, -48.0, 5);
    EXPECT_EQ (span.start, 195);
    EXPECT_EQ (span.end, std::min (700, lastLoud + 1) + 5);
    EXPECT_TRUE (TakeAnalysis::soundBounds (std::vector<float> (10, 0.0f).data(), 10, -48.0, 5).empty());
    const auto whole = TakeAnalysis::soundBounds (take.data(), 1000, -80.0, 2000);
    EXPECT_EQ (whole.start, 0);
    EXPECT_EQ (whole.end, 1000);
}

TEST (TakeAnalysis, ZeroCrossingsEachWay)
{
    // Crossings: rising at 3 (-0.2 -> 0.1), falling at 6 (0.3 -> 0.0), rising at 9 (-0.1 -> 0.4).
    const std::vector<float> l { 0.2f, -0.1f, -0.2f, 0.1f, 0.2f, 0.3f, 0.0f, -0.3f, -0.1f, 0.4f, 0.5f };
    const int n = (int) l.size();
    using TakeAnalysis::Slope;
    struct Case { int from, direction; Slope slope; int expected; };
    const Case cases[] = {
        { 4, +1, Slope::rising, 9 }, { 4, -1, Slope::rising, 3 }, { 4, +1, Slope::falling, 6 },
        { 4, -1, Slope::falling, 1 }, { 6, +1, Slope::either, 6 }, { 10, +1, Slope::either, -1 },
        { 2, -1, Slope::rising, -1 }, { 0, +1, Slope::falling, 1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (TakeAnalysis::nearestZeroCrossing (l.data(), n, c.from, c.direction, c.slope), c.expected)
            << c.from << " " << c.direction;
}
