// The band-limited value at an exact instant, as a CLEAN sampler takes it: for a sum of sines
// reaching 20 kHz and for a band-limited sawtooth, at the rates of C-1, C-2, C-3 and B-3 (PAL and
// NTSC) from 44.1, 48 and 96 kHz inputs, what is not signal below 0.9 of the output's Nyquist is
// measured in the output's spectrum (frequencies on whole bins, so nothing leaks between them)
// against the signal, beside the same measure for a hold that latches the next input sample.

#include "amiga/AmigaRate.h"
#include "dsp/BandLimitedInterpolator.h"
#include "support/OffBinEnergy.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <vector>

namespace
{
using namespace OffBinEnergy;

struct Sampled
{
    std::vector<double> clean, held;
};

/** components sampled at outputRate from an input at inputRate: the interpolator's value at
    each exact instant, and the next input sample's (a hold that latches to the input's grid). */
Sampled sample (const std::vector<Component>& components, double inputRate, double outputRate)
{
    const BandLimitedInterpolator interpolator (inputRate, outputRate);
    const double step = inputRate / outputRate, offset = interpolator.halfWidth() + 0.37;
    const int count = (int) std::ceil (offset + step * bins) + interpolator.halfWidth() + 2;
    std::vector<float> x ((size_t) count);
    for (int k = 0; k < count; ++k)
        x[(size_t) k] = (float) valueAt (components, outputRate, ((double) k - offset) / inputRate);
    Sampled s;
    for (int n = 0; n < bins; ++n)
    {
        const double t = offset + n * step;
        s.clean.push_back (interpolator.valueAt (x.data(), count, t));
        s.held.push_back (x[(size_t) std::ceil (t)]);
    }
    return s;
}
} // namespace

TEST (BandLimitedInterpolator, NothingButTheSignalBelowTheAmigaRatesNyquist)
{
    double worst = -1000.0;
    for (const double inputRate : { 44100.0, 48000.0, 96000.0 })
        for (const bool pal : { true, false })
            for (const int note : { 0, 12, 24, 35 })
            {
                const double outputRate = AmigaRate::rateFor ((float) note, pal ? 1.0f : 0.0f);
                for (const bool saw : { false, true })
                {
                    const auto components = saw ? sawtooth (inputRate, outputRate) : sinesTo20kHz (inputRate, outputRate);
                    const auto sampled = sample (components, inputRate, outputRate);
                    const auto clean = measure (sampled.clean, components);
                    const auto held = measure (sampled.held, components);
                    SCOPED_TRACE (testing::Message() << (saw ? "sawtooth" : "sines") << " at " << AmigaRate::NoteNames[(size_t) note]
                                                     << (pal ? " PAL" : " NTSC") << " from " << inputRate);
                    EXPECT_LT (clean.notSignalDb, -70.0);
                    worst = std::max (worst, clean.notSignalDb);
                    std::printf ("[ dB      ] %-8s %-4s %-4s from %6.0f Hz: band-limited %7.1f, held %6.1f\n",
                                 saw ? "sawtooth" : "sines", AmigaRate::NoteNames[(size_t) note], pal ? "PAL" : "NTSC",
                                 inputRate, clean.notSignalDb, held.notSignalDb);
                }
            }
    std::printf ("[ dB      ] worst band-limited: %.1f\n", worst);
}

TEST (BandLimitedInterpolator, AOneKilohertzSineKeepsItsLevel)
{
    const double outputRate = AmigaRate::rateFor (12.0f, 1.0f);
    for (const double inputRate : { 44100.0, 48000.0, 96000.0 })
    {
        const std::vector<Component> sine { { (int) std::lround (1000.0 * bins / outputRate), 0.5 } };
        const auto sampled = sample (sine, inputRate, outputRate);
        EXPECT_NEAR (measure (sampled.clean, sine).sineLevelDb (0.5), 0.0, 0.1) << inputRate;
    }
}

// Two instants valued together are the values each gives alone, bit for bit: the hold values
// its instants two by two, and a take must not depend on how they were paired.
TEST (BandLimitedInterpolator, TwoInstantsAtOnceAreEachInstantAlone)
{
    for (const auto& [inputRate, outputRate] : { std::pair { 44100.0, 4143.6 }, { 48000.0, 15697.0 }, { 96000.0, 8287.1 } })
    {
        const BandLimitedInterpolator interpolator (inputRate, outputRate);
        std::vector<float> x (4096);
        for (size_t i = 0; i < x.size(); ++i)
            x[i] = (float) (0.6 * std::sin ((double) i * 0.37) + 0.3 * std::sin ((double) i * 1.91));
        const int window = interpolator.windowLength();
        int differing = 0;
        for (int k = 0; k + 2 * window < (int) x.size(); k += 37)
        {
            const double firstFraction = std::fmod (k * 0.6180339887, 1.0), secondFraction = std::fmod (k * 0.4142135623, 1.0);
            const float* firstWindow = x.data() + k;
            const float* secondWindow = x.data() + k + window / 3;
            float first = 0.0f, second = 0.0f;
            interpolator.valuesAt (firstWindow, firstFraction, secondWindow, secondFraction, first, second);
            differing += first != interpolator.valueAt (firstWindow, firstFraction);
            differing += second != interpolator.valueAt (secondWindow, secondFraction);
        }
        EXPECT_EQ (differing, 0) << "from " << inputRate << " Hz to " << outputRate << " Hz";
    }
}
