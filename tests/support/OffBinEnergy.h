#pragma once

// What is not signal in a sampled periodic signal, below 0.9 of the sampler's Nyquist, against
// the signal: the signal's components lie on whole bins of a spectrum of `bins` output samples,
// so one period of it is exactly `bins` samples long and nothing leaks between bins.

#include <cmath>
#include <set>
#include <vector>

namespace OffBinEnergy
{
constexpr double pi = 3.14159265358979323846;
constexpr int bins = 4096;

struct Component
{
    int bin;          // its frequency in bins of the output's spectrum (may lie past the output's Nyquist)
    double amplitude;
    double hertz (double outputRate) const noexcept { return bin * outputRate / bins; }
};

/** The components' sum at a time in seconds. */
inline double valueAt (const std::vector<Component>& components, double outputRate, double seconds)
{
    double v = 0.0;
    for (const auto& c : components)
        v += c.amplitude * std::sin (2.0 * pi * c.hertz (outputRate) * seconds + 0.1 * c.bin);
    return v;
}

/** The power at each bin up to half, from one period of n samples. */
inline std::vector<double> powerSpectrum (const std::vector<double>& y)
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
    /** The level of a single sine of amplitude `amplitude`, in dB against it. */
    double sineLevelDb (double amplitude) const { return 20.0 * std::log10 (std::sqrt (signalPower) * 2.0 / bins / amplitude); }
};

/** What is not signal, in the bins below 0.9 of the Nyquist, against the signal in them; y is
    one period, `bins` samples. */
inline Measure measure (const std::vector<double>& y, const std::vector<Component>& components)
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

/** Sines from 100 Hz up to 20 kHz, 1.6 times apart, on whole bins below the input's Nyquist. */
inline std::vector<Component> sinesTo20kHz (double inputRate, double outputRate)
{
    std::vector<Component> components;
    for (double hz = 100.0; hz <= 20000.0; hz *= 1.6)
        if (hz < 0.45 * inputRate)
            components.push_back ({ (int) std::lround (hz * bins / outputRate), 0.05 });
    return components;
}

/** A sawtooth near 440 Hz, band-limited below the input's Nyquist. */
inline std::vector<Component> sawtooth (double inputRate, double outputRate)
{
    std::vector<Component> components;
    const int fundamental = (int) std::lround (440.0 * bins / outputRate);
    for (int h = 1; fundamental * h * outputRate / bins < 0.45 * inputRate; ++h)
        components.push_back ({ fundamental * h, 0.5 / h });
    return components;
}
} // namespace OffBinEnergy
