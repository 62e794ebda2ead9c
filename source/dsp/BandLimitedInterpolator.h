#pragma once

#include <vector>

/** The value of a sampled signal at any instant between its samples, band-limited below a lower
    output rate: a Kaiser-windowed sinc low-pass whose cutoff is half the lower of the two rates,
    passing up to 0.9 of it and stopping from 1.1 of it by at least stopbandDb, so that what a
    sampler at the output rate takes is the band-limited input at exactly its instant, with no
    alias of what lies above. The kernel reaches halfWidth() input samples each side of the
    instant; its length grows with the ratio of the rates, as the transition band is a fixed
    share of the output's Nyquist. It is tabulated once, at `phasesPerSample` points per input
    sample, and read with linear interpolation.

    Construct on any thread (allocates); valueAt allocates nothing and may run on the audio
    thread. */
class BandLimitedInterpolator
{
public:
    static constexpr double stopbandDb = 90.0;
    static constexpr int phasesPerSample = 512;

    BandLimitedInterpolator (double inputRate, double outputRate);

    /** Input samples the kernel reaches each side of an instant. */
    int halfWidth() const noexcept { return reach; }

    /** The band-limited signal at instant t, in input samples from x[0]. Samples outside
        [0, count) count as silence. */
    float valueAt (const float* x, int count, double t) const noexcept;

private:
    int reach = 0;
    std::vector<float> kernel; // h at u = i / phasesPerSample, i = 0 .. reach * phasesPerSample + 1 (h is even)
};
