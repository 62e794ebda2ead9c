#pragma once

#include "dsp/BandLimitedInterpolator.h"
#include "engine/HoldPhase.h"

#include <algorithm>
#include <cstdint>
#include <limits>

/** Where CLEAN sampling's hold stands. It runs halfWidth() input samples behind the input, so
    that the band-limited value at each of its instants can be computed from the samples on both
    sides; its phase advances over each input sample exactly as the hold's does, and where it
    reaches 1 the Amiga sample's instant lies the phase's overshoot over the step before it. */
struct CleanCursor
{
    static constexpr int64_t never = std::numeric_limits<int64_t>::max();

    int64_t position = 0;      // the next input sample the hold advances over (counted from prepare)
    double phase = 0.0;
    int64_t recordFrom = never; // a recording's first sample: the phase starts from 0 there
    int64_t appendFrom = never; // the recorder appends the bytes of samples from here on

    /** Advances the hold over sample `position`, calling instant (below, fraction, sample) for
        each Amiga sample whose instant falls on it (more than one when the input is slower than
        the note): the instant lies `fraction` (0 <= fraction <= 1) of an input sample past input
        sample `below`. */
    template <typename Instant>
    void advance (double step, double stepInverse, Instant&& instant) noexcept
    {
        const int64_t sample = position++;
        if (sample == recordFrom)
            phase = 0.0;
        phase += step;
        if (phase < 1.0)
            return;
        phase -= 1.0;
        const int copies = extraBytesDue (phase);
        for (int copy = copies; copy >= 0; --copy)
        {
            // The instant lies `before` input samples before this one, 0 <= before < 1.
            const double before = ((double) copy + phase) * stepInverse;
            const bool onTheSample = before <= 0.0;
            instant (onTheSample ? sample : sample - 1, onTheSample ? 0.0 : std::max (0.0, 1.0 - before), sample);
        }
    }

    /** The band-limited value at an instant, from the samples windowAt (first) gives from input
        sample `first` on. */
    template <typename WindowAt>
    static float valueAt (const BandLimitedInterpolator& kernel, WindowAt&& windowAt, int64_t below, double fraction) noexcept
    {
        return kernel.valueAt (windowAt (below - kernel.halfWidth() + 1), fraction);
    }

    /** valueAt at two instants at once, each value the same as valueAt's. */
    template <typename WindowAt>
    static void valuesAt (const BandLimitedInterpolator& kernel, WindowAt&& windowAt, int64_t firstBelow, double firstFraction,
                          int64_t secondBelow, double secondFraction, float& first, float& second) noexcept
    {
        kernel.valuesAt (windowAt (firstBelow - kernel.halfWidth() + 1), firstFraction,
                         windowAt (secondBelow - kernel.halfWidth() + 1), secondFraction, first, second);
    }
};
