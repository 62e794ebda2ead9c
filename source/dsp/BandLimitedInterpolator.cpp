#include "dsp/BandLimitedInterpolator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace
{
constexpr double pi = 3.14159265358979323846;
constexpr int vectorLength = 8;
constexpr size_t cacheLine = 64;

/** The modified Bessel function of the first kind, order 0, by its series. */
double besselI0 (double x)
{
    double sum = 1.0, term = 1.0;
    const double quarterSquare = x * x / 4.0;
    for (int k = 1; k < 200 && term > sum * 1.0e-17; ++k)
    {
        term *= quarterSquare / ((double) k * k);
        sum += term;
    }
    return sum;
}

typedef float Lanes __attribute__ ((vector_size (vectorLength * sizeof (float))));

/** window . (row + toward * difference), as window . row + toward * (window . difference), in
    lanes of eight, two of each sum side by side so that neither waits on its own last add, summed
    at the end. The body is compiled twice: for the baseline instruction set and for AVX2 with
    fused multiply-adds. */
__attribute__ ((always_inline)) inline float dotProductsBody (const float* window, const float* row,
                                                              const float* difference, int taps, float toward) noexcept
{
    Lanes onRow[2] {}, onDifference[2] {};
    for (int k = 0; k < taps; k += 2 * vectorLength)
    {
        for (int half = 0; half < 2; ++half)
        {
            Lanes w, r, d;
            const int at = k + half * vectorLength;
            __builtin_memcpy (&w, window + at, sizeof (Lanes));
            __builtin_memcpy (&r, row + at, sizeof (Lanes));
            __builtin_memcpy (&d, difference + at, sizeof (Lanes));
            onRow[half] += w * r;
            onDifference[half] += w * d;
        }
    }
    const Lanes sum = (onRow[0] + onRow[1]) + (onDifference[0] + onDifference[1]) * toward;
    float total = 0.0f;
    for (int lane = 0; lane < vectorLength; ++lane)
        total += sum[lane];
    return total;
}

/** Two instants' dot products in one pass, each summed exactly as dotProductsBody sums it (so
    each gives the same bits), interleaved so that each one's adds fill the other's waits. */
__attribute__ ((always_inline)) inline void twoDotProductsBody (const BandLimitedInterpolator::Instant& a,
                                                                const BandLimitedInterpolator::Instant& b, int taps,
                                                                float& valueA, float& valueB) noexcept
{
    Lanes aOnRow[2] {}, aOnDifference[2] {}, bOnRow[2] {}, bOnDifference[2] {};
    for (int k = 0; k < taps; k += 2 * vectorLength)
    {
        for (int half = 0; half < 2; ++half)
        {
            Lanes w, r, d;
            const int at = k + half * vectorLength;
            __builtin_memcpy (&w, a.window + at, sizeof (Lanes));
            __builtin_memcpy (&r, a.row + at, sizeof (Lanes));
            __builtin_memcpy (&d, a.difference + at, sizeof (Lanes));
            aOnRow[half] += w * r;
            aOnDifference[half] += w * d;
            __builtin_memcpy (&w, b.window + at, sizeof (Lanes));
            __builtin_memcpy (&r, b.row + at, sizeof (Lanes));
            __builtin_memcpy (&d, b.difference + at, sizeof (Lanes));
            bOnRow[half] += w * r;
            bOnDifference[half] += w * d;
        }
    }
    const Lanes sumA = (aOnRow[0] + aOnRow[1]) + (aOnDifference[0] + aOnDifference[1]) * a.toward;
    const Lanes sumB = (bOnRow[0] + bOnRow[1]) + (bOnDifference[0] + bOnDifference[1]) * b.toward;
    float totalA = 0.0f, totalB = 0.0f;
    for (int lane = 0; lane < vectorLength; ++lane)
    {
        totalA += sumA[lane];
        totalB += sumB[lane];
    }
    valueA = totalA;
    valueB = totalB;
}

float dotProductsBaseline (const float* window, const float* row, const float* difference, int taps, float toward) noexcept
{
    return dotProductsBody (window, row, difference, taps, toward);
}

void twoDotProductsBaseline (const BandLimitedInterpolator::Instant& a, const BandLimitedInterpolator::Instant& b, int taps,
                             float& valueA, float& valueB) noexcept
{
    twoDotProductsBody (a, b, taps, valueA, valueB);
}

__attribute__ ((target ("avx2,fma"))) void twoDotProductsAvx2 (const BandLimitedInterpolator::Instant& a,
                                                               const BandLimitedInterpolator::Instant& b, int taps,
                                                               float& valueA, float& valueB) noexcept
{
    twoDotProductsBody (a, b, taps, valueA, valueB);
}

__attribute__ ((target ("avx2,fma"))) float dotProductsAvx2 (const float* window, const float* row,
                                                             const float* difference, int taps, float toward) noexcept
{
    return dotProductsBody (window, row, difference, taps, toward);
}
} // namespace

BandLimitedInterpolator::BandLimitedInterpolator (double input, double output)
    : madeForInput (input), madeForOutput (output)
{
    // Cutoff and transition in cycles per input sample: the cutoff at the lower Nyquist, the
    // transition band from 0.9 to 1.1 of it. Kaiser's formulas give the window's shape and the
    // length that reaches stopbandDb across it.
    const double scale = std::min (1.0, output / input); // the lower rate over the input's
    const double nyquist = 0.5 * scale;
    const double transition = 0.2 * nyquist;
    const double beta = 0.1102 * (stopbandDb - 8.7);
    const double length = (stopbandDb - 7.95) / (14.36 * transition);
    reach = std::max (2, (int) std::ceil (length / 2.0));
    constexpr int tapMultiple = 2 * vectorLength; // what the dot products take in one pass
    taps = (2 * reach + tapMultiple - 1) / tapMultiple * tapMultiple;

    // Between rows the coefficients are interpolated linearly; the error grows with the square
    // of the cutoff over the rows. 128 rows per cycle at the cutoff keep every measured case
    // (sines to 20 kHz, sawtooth; C-1 to B-3 from 44.1 to 96 kHz) below -90 dB, and the table
    // small enough for the first-level cache at the notes most used.
    rows = std::clamp ((int) std::ceil (64.0 * scale), 16, 64);

    const double i0Beta = besselI0 (beta);
    const auto kernel = [&] (double distance) { // distance from the instant, in input samples
        const double r = std::abs (distance) / reach;
        if (r >= 1.0)
            return 0.0;
        const double window = besselI0 (beta * std::sqrt (1.0 - r * r)) / i0Beta;
        const double x = 2.0 * nyquist * distance;
        const double sinc = x == 0.0 ? 1.0 : std::sin (pi * x) / (pi * x);
        return 2.0 * nyquist * sinc * window;
    };

    // Tap k of a row weighs sample b - reach + 1 + k for an instant `fraction` past sample b.
    // The rows start on cache lines (taps is a multiple of 16 floats), so no load of theirs
    // straddles two.
    const auto cacheLineStart = [] (const std::vector<float>& v) {
        return (size_t) ((cacheLine - reinterpret_cast<uintptr_t> (v.data()) % cacheLine) % cacheLine / sizeof (float));
    };
    coefficients.assign ((size_t) (rows + 1) * (size_t) taps + cacheLine / sizeof (float), 0.0f);
    coefficientsStart = cacheLineStart (coefficients);
    float* const rowsFrom = coefficients.data() + coefficientsStart;
    for (int row = 0; row <= rows; ++row)
        for (int k = 0; k < 2 * reach; ++k)
            rowsFrom[(size_t) row * (size_t) taps + (size_t) k] = (float) kernel ((double) row / rows + reach - 1 - k);
    differences.assign ((size_t) rows * (size_t) taps + cacheLine / sizeof (float), 0.0f);
    differencesStart = cacheLineStart (differences);
    for (size_t i = 0; i < (size_t) rows * (size_t) taps; ++i)
        differences[differencesStart + i] = rowsFrom[i + (size_t) taps] - rowsFrom[i];

    __builtin_cpu_init();
    const bool avx2 = __builtin_cpu_supports ("avx2") && __builtin_cpu_supports ("fma");
    dotProducts = avx2 ? dotProductsAvx2 : dotProductsBaseline;
    twoDotProducts = avx2 ? twoDotProductsAvx2 : twoDotProductsBaseline;
}

BandLimitedInterpolator::Instant BandLimitedInterpolator::instant (const float* window, double fraction) const noexcept
{
    const double position = fraction * rows;
    const int row = std::min (rows - 1, (int) position);
    const size_t offset = (size_t) row * (size_t) taps;
    return { window, coefficients.data() + coefficientsStart + offset, differences.data() + differencesStart + offset,
             (float) (position - row) };
}

void BandLimitedInterpolator::valuesAt (const float* firstWindow, double firstFraction, const float* secondWindow,
                                        double secondFraction, float& first, float& second) const noexcept
{
    twoDotProducts (instant (firstWindow, firstFraction), instant (secondWindow, secondFraction), taps, first, second);
}

float BandLimitedInterpolator::valueAt (const float* window, double fraction) const noexcept
{
    const auto at = instant (window, fraction);
    return dotProducts (at.window, at.row, at.difference, taps, at.toward);
}

float BandLimitedInterpolator::valueAt (const float* x, int count, double t) const
{
    const double below = std::floor (t);
    const auto first = (int64_t) below - reach + 1;
    std::vector<float> window ((size_t) taps, 0.0f);
    for (int k = 0; k < taps; ++k)
        if (first + k >= 0 && first + k < count)
            window[(size_t) k] = x[first + k];
    return valueAt (window.data(), t - below);
}
