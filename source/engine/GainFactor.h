#pragma once

#include <cmath>

/** A gain in decibels as the factor the engine multiplies by; -100 dB and below is silence, and
    so is NaN (it fails the comparison). Every gain of the engine converts this way. */
inline float gainFactorOf (float decibels) noexcept
{
    return decibels > -100.0f ? std::pow (10.0f, decibels * 0.05f) : 0.0f;
}
