#pragma once

/** The mono level the hold and the recorder take from the two input channels: their mean times
    the input gain, in single precision and in this order (not clipped: the quantiser clips).
    A mono source is the same signal on both channels. */
inline float monoMix (float left, float right, float inputGain) noexcept
{
    return (left + right) * 0.5f * inputGain;
}
