#pragma once

#include <cmath>

/** The hold's phase after an input sample advanced it to 1 or past and the sample's byte was
    taken (phase -= 1): with the input's rate above the note's it is below 1 again, as it always
    was. With an input slower than the note (an 8 kHz file at C-3, a host at 22.05 kHz at B-3) it
    can still be 1 or more: the Amiga samples that also fall on this input sample, each a copy of
    the held value, so that the take has the note's rate and length whatever the input's rate.
    Returns how many copies, leaving the phase at its fraction. */
inline int extraBytesDue (double& phase) noexcept
{
    if (phase < 1.0)
        return 0;
    const double more = std::floor (phase);
    phase -= more;
    return (int) more;
}
