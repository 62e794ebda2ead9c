#pragma once

#include <vector>

/** The fundamental of a recorded sound, for the take's tuner: YIN (de Cheveigné and Kawahara,
    2002) on the take's levels at the take's own rate. The cumulative-mean-normalised
    difference is computed for several frames across the sound; in each the first lag whose
    value falls below the threshold (then its local minimum) is refined by a parabola, and the
    frames' periods are combined by their median, so a note's attack or a short noise does not
    move it. A sound whose best frames stay above the threshold has no pitch (noise,
    silence). Message thread or any worker; allocates. */
namespace PitchDetector
{
struct Pitch
{
    bool found = false;
    double hz = 0.0;
    double periodSamples = 0.0;
    double aperiodicity = 1.0; // the normalised difference at the period: 0 for a pure tone
};

inline constexpr double lowestHz = 20.0;
inline constexpr double threshold = 0.15;

/** The pitch of count levels sampled at rate; highest: the highest fundamental looked for (at
    most a quarter of the rate). */
Pitch detect (const float* levels, int count, double rate, double highestHz = 2000.0);
} // namespace PitchDetector
