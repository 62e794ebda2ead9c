#include "dsp/PitchDetector.h"

#include <algorithm>
#include <cmath>

namespace PitchDetector
{
namespace
{
struct FramePitch
{
    double period = 0.0;
    double aperiodicity = 1.0;
};

/** YIN in one frame: window w samples from start, lags minLag..maxLag. */
FramePitch yinFrame (const float* x, int start, int w, int minLag, int maxLag, std::vector<double>& d)
{
    d.assign ((size_t) maxLag + 2, 0.0);
    for (int tau = 1; tau <= maxLag + 1; ++tau)
    {
        double sum = 0.0;
        for (int j = 0; j < w; ++j)
        {
            const double diff = (double) x[start + j] - (double) x[start + j + tau];
            sum += diff * diff;
        }
        d[(size_t) tau] = sum;
    }
    // Cumulative mean normalisation: d'(tau) = d(tau) * tau / sum (d(1..tau)).
    double running = 0.0;
    d[0] = 1.0;
    for (int tau = 1; tau <= maxLag + 1; ++tau)
    {
        running += d[(size_t) tau];
        d[(size_t) tau] = running > 0.0 ? d[(size_t) tau] * tau / running : 1.0;
    }

    int best = -1;
    for (int tau = minLag; tau <= maxLag; ++tau)
    {
        if (d[(size_t) tau] < threshold)
        {
            while (tau + 1 <= maxLag && d[(size_t) tau + 1] < d[(size_t) tau])
                ++tau;
            best = tau;
            break;
        }
    }
    if (best < 0)
    {
        // No dip below the threshold: the global minimum, which says how aperiodic it is.
        best = minLag;
        for (int tau = minLag; tau <= maxLag; ++tau)
            if (d[(size_t) tau] < d[(size_t) best])
                best = tau;
    }

    // A parabola through the minimum and its neighbours gives the period between samples.
    const auto refined = [&d] (int tau) {
        const double a = d[(size_t) tau - 1], b = d[(size_t) tau], c = d[(size_t) tau + 1];
        const double curvature = a - 2.0 * b + c;
        const double shift = curvature > 0.0 ? 0.5 * (a - c) / curvature : 0.0;
        return (double) tau + std::clamp (shift, -0.5, 0.5);
    };
    double period = refined (best);

    // A short period (a high note at a low rate: 9 samples for A4 at C-1) is found far more
    // exactly as the k-th repeat, its error divided by k: the dip nearest k periods, refined
    // the same way.
    const int k = (int) ((maxLag - 2) / period);
    if (k >= 2 && d[(size_t) best] < threshold)
    {
        const int centre = (int) std::lround (k * period);
        int dip = centre;
        for (int tau = std::max (1, centre - 2); tau <= std::min (maxLag, centre + 2); ++tau)
            if (d[(size_t) tau] < d[(size_t) dip])
                dip = tau;
        if (dip > 1 && dip < maxLag + 1)
            period = refined (dip) / k;
    }
    return { period, d[(size_t) best] };
}
} // namespace

Pitch detect (const float* levels, int count, double rate, double highestHz)
{
    if (levels == nullptr || count <= 0 || ! (rate > 0.0))
        return {};
    highestHz = std::min (highestHz, rate / 4.0);
    const int minLag = std::max (2, (int) std::floor (rate / highestHz));
    int maxLag = (int) std::ceil (rate / lowestHz);
    // A frame holds at least two periods of the lowest pitch looked for; a short take looks
    // for what fits.
    int window = 2 * maxLag;
    if (window + maxLag + 2 > count)
    {
        maxLag = (count - 2) / 3;
        window = 2 * maxLag;
    }
    if (maxLag <= minLag + 1)
        return {};

    // Up to nine frames spread across the sound.
    const int span = count - (window + maxLag + 2);
    const int frames = span > 0 ? std::min (9, 1 + span / std::max (1, window / 2)) : 1;
    std::vector<double> scratch;
    std::vector<FramePitch> periodic;
    double bestAperiodicity = 1.0;
    for (int f = 0; f < frames; ++f)
    {
        const int start = frames > 1 ? (int) ((long long) span * f / (frames - 1)) : 0;
        const auto frame = yinFrame (levels, start, window, minLag, maxLag, scratch);
        bestAperiodicity = std::min (bestAperiodicity, frame.aperiodicity);
        if (frame.aperiodicity < threshold)
            periodic.push_back (frame);
    }
    // Most frames must agree that there is a pitch.
    if (periodic.empty() || (int) periodic.size() * 2 < frames)
        return { false, 0.0, 0.0, bestAperiodicity };

    std::sort (periodic.begin(), periodic.end(), [] (const FramePitch& p, const FramePitch& q) { return p.period < q.period; });
    const auto& median = periodic[periodic.size() / 2];
    return { true, rate / median.period, median.period, median.aperiodicity };
}
} // namespace PitchDetector
