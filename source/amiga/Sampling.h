#pragma once

#include <cstdint>

/** How each byte's level is taken from the input at the Amiga rate.
    hold:  the input sample at the first host sample on or after the Amiga sample's instant, with
           nothing before it: the raw sample-and-hold, and its aliasing, as a plain sampler gives.
    clean: the input band-limited below the Amiga rate's Nyquist, at the exact instant: no alias
           of what lies above, at the cost of a short delay while monitoring. */
enum class Sampling : int32_t
{
    hold = 0,
    clean = 1
};
