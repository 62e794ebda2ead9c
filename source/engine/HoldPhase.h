#pragma once

#include <cmath>

/** The hold's phase, once an input sample has advanced it to 1 or past: how many Amiga samples
    fall on this input sample, with the phase left at its fraction. One while the input's rate is
    above the note's (the phase then never reaches 2, and it is the plain subtraction it always
    was, bit for bit); with an input slower than the note (an 8 kHz file at C-3, a host at
    22.05 kHz at B-3) several, each a copy of the held value, so that the take has the note's
    rate and length whatever the input's rate. */
inline int bytesDueAndWrap (double& phase) noexcept
{
    phase -= 1.0;
    if (phase < 1.0)
        return 1;
    const double more = std::floor (phase);
    phase -= more;
    return 1 + (int) more;
}
