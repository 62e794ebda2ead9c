#include "dsp/MatchedFilterDesign.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <utility>

namespace MatchedFilterDesign
{
namespace
{
constexpr double pi = 3.14159265358979323846;

/** |1 + a1 e^-jw + a2 e^-2jw|^2 as a function of c = cos w. */
double denominatorSquared (double a1, double a2, double c) noexcept
{
    // |A|^2 = 1 + a1^2 + a2^2 + 2 a1 (1 + a2) c + 2 a2 cos 2w, with cos 2w = 2c^2 - 1
    return 1.0 + a1 * a1 + a2 * a2 + 2.0 * a1 * (1.0 + a2) * c + 2.0 * a2 * (2.0 * c * c - 1.0);
}

/** Solves the 3x3 system m x = y by Cramer's rule (the matrix is a small Vandermonde one). */
void solve3 (const double m[3][3], const double y[3], double x[3]) noexcept
{
    const auto det = [] (const double a[3][3]) {
        return a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) - a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0])
               + a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
    };
    const double d = det (m);
    for (int column = 0; column < 3; ++column)
    {
        double replaced[3][3];
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                replaced[r][c] = c == column ? y[r] : m[r][c];
        x[column] = det (replaced) / d;
    }
}

/** The zero of a first-order factor whose squared magnitude is proportional to (c - root),
    taken inside the unit circle: |1 - q e^-jw|^2 = 1 + q^2 - 2 q c. */
std::complex<double> zeroForRoot (std::complex<double> root) noexcept
{
    const auto s = std::sqrt (root * root - 1.0);
    const auto q = root - s;
    return std::abs (q) <= 1.0 ? q : root + s;
}

/** Completes given poles with the three-tap numerator whose squared magnitude times the
    target's denominator matches the target at DC, the match frequency and Nyquist. */
template <typename Target>
Coefficients matchNumerator (double a1, double a2, double sampleRate, Target&& targetSquared) noexcept
{
    const double frequencies[3] = { 0.0, matchFrequency (sampleRate), 0.5 * sampleRate };
    double m[3][3], y[3];
    for (int k = 0; k < 3; ++k)
    {
        const double c = std::cos (2.0 * pi * frequencies[k] / sampleRate);
        m[k][0] = 1.0;
        m[k][1] = c;
        m[k][2] = c * c;
        y[k] = targetSquared (frequencies[k]) * denominatorSquared (a1, a2, c);
    }

    // |N|^2 = g0 + g1 c + g2 c^2 = g2 (c - r1) (c - r2)
    double g[3];
    solve3 (m, y, g);

    Coefficients result;
    result.a1 = a1;
    result.a2 = a2;

    std::complex<double> q1 = 0.0, q2 = 0.0;
    if (std::abs (g[2]) > 1.0e-300)
    {
        const auto root = std::sqrt (std::complex<double> (g[1] * g[1] - 4.0 * g[2] * g[0]));
        q1 = zeroForRoot ((-g[1] + root) / (2.0 * g[2]));
        q2 = zeroForRoot ((-g[1] - root) / (2.0 * g[2]));
    }
    else if (std::abs (g[1]) > 1.0e-300)
    {
        q1 = zeroForRoot (-g[0] / g[1]);
    }

    // N(z) = k (1 - q1 z^-1) (1 - q2 z^-1), scaled to the target's gain at DC.
    const double n1 = -(q1 + q2).real();
    const double n2 = (q1 * q2).real();
    const double dcGain = std::sqrt (std::max (0.0, g[0] + g[1] + g[2])) / (1.0 + n1 + n2);
    result.b0 = dcGain;
    result.b1 = dcGain * n1;
    result.b2 = dcGain * n2;
    return result;
}
} // namespace

double Coefficients::squaredMagnitude (double hz, double fs) const noexcept
{
    const std::complex<double> zInverse = std::polar (1.0, -2.0 * pi * hz / fs);
    const auto numerator = b0 + zInverse * (b1 + zInverse * b2);
    const auto denominator = 1.0 + zInverse * (a1 + zInverse * a2);
    return std::norm (numerator / denominator);
}

double onePoleLowPassSquared (double hz, double cutoffHz) noexcept
{
    const double x = hz / cutoffHz;
    return 1.0 / (1.0 + x * x);
}

double twoPoleLowPassSquared (double hz, double cutoffHz, double q) noexcept
{
    const double x = hz / cutoffHz;
    const double real = 1.0 - x * x, imaginary = x / q;
    return 1.0 / (real * real + imaginary * imaginary);
}

double onePoleHighPassSquared (double hz, double cutoffHz) noexcept
{
    const double x = hz / cutoffHz;
    return x * x / (1.0 + x * x);
}

double matchFrequency (double sampleRate) noexcept
{
    // High enough that the error stays small up to 10 kHz (20 kHz at 88.2 kHz and above), low
    // enough to stay clear of Nyquist at the lowest rates.
    if (sampleRate >= 88200.0)
        return 15000.0;
    return sampleRate >= 44100.0 ? 12000.0 : 0.3175 * sampleRate;
}

Coefficients onePoleLowPass (double cutoffHz, double sampleRate) noexcept
{
    const double pole = std::exp (-2.0 * pi * cutoffHz / sampleRate);
    return matchNumerator (-pole, 0.0, sampleRate, [=] (double hz) { return onePoleLowPassSquared (hz, cutoffHz); });
}

namespace
{
/** The matched-z poles of a two-pole prototype: a1, a2. */
std::pair<double, double> twoMatchedPoles (double cutoffHz, double q, double sampleRate) noexcept
{
    const double w0 = 2.0 * pi * cutoffHz / sampleRate;
    const double zeta = 0.5 / q;
    const double decay = std::exp (-zeta * w0);
    const double a1 = zeta < 1.0 ? -2.0 * decay * std::cos (std::sqrt (1.0 - zeta * zeta) * w0)
                                 : -2.0 * decay * std::cosh (std::sqrt (zeta * zeta - 1.0) * w0);
    return { a1, decay * decay };
}
} // namespace

Coefficients twoPoleLowPass (double cutoffHz, double q, double sampleRate) noexcept
{
    const auto [a1, a2] = twoMatchedPoles (cutoffHz, q, sampleRate);
    return matchNumerator (a1, a2, sampleRate, [=] (double hz) { return twoPoleLowPassSquared (hz, cutoffHz, q); });
}

Coefficients onePoleLowPassWithOneZero (double cutoffHz, double sampleRate) noexcept
{
    // |b0 + b1 e^-jw|^2 = (b0^2 + b1^2) + 2 b0 b1 c: its values at DC and Nyquist give b0 + b1
    // and b0 - b1 directly.
    const double pole = std::exp (-2.0 * pi * cutoffHz / sampleRate);
    const double atDc = onePoleLowPassSquared (0.0, cutoffHz) * denominatorSquared (-pole, 0.0, 1.0);
    const double atNyquist = onePoleLowPassSquared (0.5 * sampleRate, cutoffHz) * denominatorSquared (-pole, 0.0, -1.0);
    const double sum = std::sqrt (atDc), difference = std::sqrt (atNyquist);
    Coefficients result;
    result.b0 = 0.5 * (sum + difference);
    result.b1 = 0.5 * (sum - difference);
    result.a1 = -pole;
    return result;
}

Coefficients twoPoleLowPassAfter (const Coefficients& onePoleBefore, double onePoleCutoffHz, double cutoffHz, double q,
                                  double sampleRate) noexcept
{
    const auto [a1, a2] = twoMatchedPoles (cutoffHz, q, sampleRate);
    return matchNumerator (a1, a2, sampleRate, [&] (double hz) {
        return twoPoleLowPassSquared (hz, cutoffHz, q) * onePoleLowPassSquared (hz, onePoleCutoffHz)
             / onePoleBefore.squaredMagnitude (hz, sampleRate);
    });
}

Coefficients onePoleHighPass (double cutoffHz, double sampleRate) noexcept
{
    // A zero at DC and the matched pole; the gain makes the magnitude at Nyquist the prototype's.
    const double pole = std::exp (-2.0 * pi * cutoffHz / sampleRate);
    const double gain = std::sqrt (onePoleHighPassSquared (0.5 * sampleRate, cutoffHz)) * (1.0 + pole) / 2.0;
    Coefficients result;
    result.b0 = gain;
    result.b1 = -gain;
    result.a1 = -pole;
    return result;
}
} // namespace MatchedFilterDesign
