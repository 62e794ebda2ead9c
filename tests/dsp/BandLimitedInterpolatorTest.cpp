// The band-limited value at an exact instant, as a CLEAN sampler takes it: for a sum of sines
// reaching 20 kHz and for a band-limited sawtooth, at the rates of C-1, C-2, C-3 and B-3 (PAL and
// NTSC) from 44.1, 48 and 96 kHz inputs, what is not signal below 0.9 of the output's Nyquist is
// measured in the output's spectrum (frequencies on whole bins, so nothing leaks between them)
// against the signal, beside the same measure for a hold that latches the next input sample.

#include "amiga/AmigaRate.h"
#include "dsp/BandLimitedInterpolator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <set>
#include <vector>

namespace
{
constexpr double pi = 3.14159265358979323846;
constexpr int bins = 4096; // output samples measured: one period of every component

struct Component
{
    int bin;          // its frequency in bins of the output's spectrum (may lie past the output's Nyquist)
    double amplitude;
};

/** The output's spectrum's power at each bin up to half, from one period of n samples. */
std::vector<double> powerSpectrum (const std::vector<double>& y)
{
    const int n = (int) y.size();
    std::vector<double> cosines ((size_t) n), sines ((size_t) n), power ((size_t) n / 2 + 1);
    for (int k = 0; k < n; ++k)
    {
        cosines[(size_t) k] = std::cos (2.0 * pi * k / n);
        sines[(size_t) k] = std::sin (2.0 * pi * k / n);
    }
    for (int b = 0; b <= n / 2; ++b)
    {
        double re = 0.0, im = 0.0;
        for (int k = 0, at = 0; k < n; ++k, at = (at + b) % n)
        {
            re += y[(size_t) k] * cosines[(size_t) at];
            im -= y[(size_t) k] * sines[(size_t) at];
        }
        power[(size_t) b] = re * re + im * im;
    }
    return power;
}

struct Measure
{
    double notSignalDb; // what is not signal below 0.9 of the Nyquist, against the signal there
    double signalPower;
};

/** What is not signal, in the output's bins below 0.9 of its Nyquist, against the signal in them. */
Measure measure (const std::vector<double>& y, const std::vector<Component>& components)
{
    const auto power = powerSpectrum (y);
    std::set<int> signalBins;
    for (const auto& c : components)
        if (c.bin < bins / 2)
            signalBins.insert (c.bin);
    double signal = 0.0, other = 0.0;
    for (int b = 0; b < (int) (0.9 * bins / 2); ++b)
        (signalBins.count (b) > 0 ? signal : other) += power[(size_t) b];
    return { 10.0 * std::log10 (other / signal), signal };
}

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
    {
        double v = 0.0;
        for (const auto& c : components)
            v += c.amplitude * std::sin (2.0 * pi * (c.bin * outputRate / bins) * ((double) k - offset) / inputRate + 0.1 * c.bin);
        x[(size_t) k] = (float) v;
    }
    Sampled s;
    for (int n = 0; n < bins; ++n)
    {
        const double t = offset + n * step;
        s.clean.push_back (interpolator.valueAt (x.data(), count, t));
        s.held.push_back (x[(size_t) std::ceil (t)]);
    }
    return s;
}

/** Frequencies as whole bins, below the input's Nyquist. */
std::vector<Component> sinesTo20kHz (double inputRate, double outputRate)
{
    std::vector<Component> components;
    for (double hz = 100.0; hz <= 20000.0; hz *= 1.6)
        if (hz < 0.45 * inputRate)
            components.push_back ({ (int) std::lround (hz * bins / outputRate), 0.05 });
    return components;
}

std::vector<Component> sawtooth (double inputRate, double outputRate)
{
    std::vector<Component> components;
    const int fundamental = (int) std::lround (440.0 * bins / outputRate);
    for (int h = 1; fundamental * h * outputRate / bins < 0.45 * inputRate; ++h)
        components.push_back ({ fundamental * h, 0.5 / h });
    return components;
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
        // A sine of amplitude a over n samples has (a n / 2)^2 in its bin.
        const double level = std::sqrt (measure (sampled.clean, sine).signalPower) * 2.0 / bins;
        EXPECT_NEAR (20.0 * std::log10 (level / 0.5), 0.0, 0.1) << inputRate;
    }
}
