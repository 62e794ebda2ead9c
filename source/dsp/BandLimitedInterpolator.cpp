#include "dsp/BandLimitedInterpolator.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double pi = 3.14159265358979323846;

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
} // namespace

BandLimitedInterpolator::BandLimitedInterpolator (double inputRate, double outputRate)
{
    // Cutoff and transition in cycles per input sample: the cutoff at the lower Nyquist, the
    // transition band from 0.9 to 1.1 of it. Kaiser's formulas give the window's shape and the
    // length that reaches stopbandDb across it.
    const double nyquist = 0.5 * std::min (inputRate, outputRate) / inputRate;
    const double transition = 0.2 * nyquist;
    const double beta = 0.1102 * (stopbandDb - 8.7);
    const double length = (stopbandDb - 7.95) / (14.36 * transition);
    reach = std::max (2, (int) std::ceil (length / 2.0));

    const int points = reach * phasesPerSample + 2; // one past the end, so reading needs no check
    kernel.resize ((size_t) points);
    const double i0Beta = besselI0 (beta);
    for (int i = 0; i < points; ++i)
    {
        const double u = (double) i / phasesPerSample;
        const double r = u / reach;
        const double window = r < 1.0 ? besselI0 (beta * std::sqrt (1.0 - r * r)) / i0Beta : 0.0;
        const double x = 2.0 * nyquist * u;
        const double sinc = x == 0.0 ? 1.0 : std::sin (pi * x) / (pi * x);
        kernel[(size_t) i] = (float) (2.0 * nyquist * sinc * window);
    }
}

float BandLimitedInterpolator::valueAt (const float* x, int count, double t) const noexcept
{
    const int first = (int) std::floor (t) - reach + 1;
    const int last = (int) std::floor (t) + reach;
    double sum = 0.0;
    for (int k = std::max (0, first); k <= std::min (count - 1, last); ++k)
    {
        const double position = std::abs (t - (double) k) * phasesPerSample;
        const auto index = (size_t) position;
        if (index + 1 >= kernel.size())
            continue;
        const double fraction = position - (double) index;
        const double h = (double) kernel[index] + fraction * ((double) kernel[index + 1] - (double) kernel[index]);
        sum += h * (double) x[k];
    }
    return (float) sum;
}
