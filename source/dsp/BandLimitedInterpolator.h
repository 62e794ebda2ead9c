#pragma once

#include <cstddef>
#include <vector>

/** The value of a sampled signal at any instant between its samples, band-limited below a lower
    output rate: a Kaiser-windowed sinc low-pass whose cutoff is half the lower of the two rates,
    passing up to 0.9 of it and stopping from 1.1 of it by at least stopbandDb, so that what a
    sampler at the output rate takes is the band-limited input at exactly its instant, with no
    alias of what lies above. The kernel reaches halfWidth() input samples each side of the
    instant; its length grows with the ratio of the rates, as the transition band is a fixed
    share of the output's Nyquist, so the work per second is the same at every output rate.

    The kernel is tabulated once for the pair of rates as rows of coefficients, one row per
    fraction of an input sample (a fixed number of rows per cycle at the cutoff), each row as
    long as the kernel: an instant's value is the dot product of the samples around it with the
    row below its fraction, corrected toward the next row, two passes over contiguous memory.

    Construct on any thread (allocates); valueAt allocates nothing and may run on the audio
    thread. Two objects made for the same rates give the same values bit for bit. */
class BandLimitedInterpolator
{
public:
    static constexpr double stopbandDb = 80.0;

    BandLimitedInterpolator (double inputRate, double outputRate);

    double inputRate() const noexcept { return madeForInput; }
    double outputRate() const noexcept { return madeForOutput; }

    /** Input samples the kernel reaches each side of an instant. */
    int halfWidth() const noexcept { return reach; }
    /** Samples valueAt reads from its window: 2 * halfWidth(), rounded up to a multiple of 16
        (the last ones are weighted 0, but are read and must be numbers). */
    int windowLength() const noexcept { return taps; }

    /** The band-limited signal at `fraction` (0 <= fraction < 1) of an input sample past sample
        b, where window points at sample b - halfWidth() + 1 and holds windowLength() samples. */
    float valueAt (const float* window, double fraction) const noexcept;

    /** valueAt at two instants, each value bit for bit what valueAt gives: the two sums are
        worked on side by side, which is quicker than one after the other. */
    void valuesAt (const float* firstWindow, double firstFraction, const float* secondWindow, double secondFraction,
                   float& first, float& second) const noexcept;

    /** What the dot products of one instant read: its window, the row below its fraction and
        that row's difference to the next, and how far toward the next row the fraction lies. */
    struct Instant
    {
        const float* window;
        const float* row;
        const float* difference;
        float toward;
    };

    /** The band-limited signal at instant t, in input samples from x[0]; samples outside
        [0, count) count as silence. For checks: it allocates the window it reads. */
    float valueAt (const float* x, int count, double t) const;

private:
    double madeForInput = 0.0, madeForOutput = 0.0;
    int reach = 0;
    int taps = 0;
    int rows = 0;                    // fractions per input sample; row `rows` is fraction 1
    std::vector<float> coefficients; // (rows + 1) rows of `taps`, from coefficientsStart
    std::vector<float> differences;  // rows of `taps` from differencesStart: row r + 1 minus row r
    size_t coefficientsStart = 0, differencesStart = 0; // where the first row's cache line starts
    using DotProducts = float (*) (const float* window, const float* row, const float* difference, int taps,
                                   float toward) noexcept;
    DotProducts dotProducts = nullptr; // the widest form this processor runs
    using TwoDotProducts = void (*) (const Instant&, const Instant&, int taps, float& first, float& second) noexcept;
    TwoDotProducts twoDotProducts = nullptr;
    Instant instant (const float* window, double fraction) const noexcept;
};
