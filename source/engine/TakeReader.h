#pragma once

#include "amiga/Quantiser.h"

#include <cstdint>

/** Reads a take at a phase that advances by a fixed step, linearly interpolated between the byte
    at the phase and the next one. Audio thread.

    It gives exactly (float) q[p] / 127 * (1 - f) + (float) q[p + 1] / 127 * f with p the phase
    truncated and f = (float) (phase - p), but it keeps p, the phase's whole part as a double and
    the two levels from sample to sample and only moves them on when the phase passes the next
    whole number. That leaves one conversion per sample instead of three, which is what bounds
    the loop otherwise.

    The caller guarantees that every phase read lies below size - 1, so the next byte exists. */
class TakeReader
{
public:
    TakeReader() = default;

    TakeReader (const int8_t* takeBytes, double startPhase, double phaseStep) noexcept
        : bytes (takeBytes), phase (startPhase), step (phaseStep), position ((int) startPhase),
          wholePart ((double) position), nextWhole (wholePart + 1.0), current (levels[bytes[position]]), next (levels[bytes[position + 1]])
    {
    }

    float read() noexcept
    {
        // The phase only grows, so its whole part follows it one step at a time. wholePart + 1 and
        // phase - wholePart are exact, so this tracks phase - floor (phase) to the bit.
        while (phase >= nextWhole)
        {
            wholePart = nextWhole;
            nextWhole += 1.0;
            ++position;
            current = next;
            next = levels[bytes[position + 1]];
        }

        const auto frac = (float) (phase - wholePart);
        const float value = current * (1.0f - frac) + next * frac;
        phase += step;
        return value;
    }

    double getPhase() const noexcept { return phase; }

private:
    const float* levels = Quantiser::levelsOfSignedBytes();
    const int8_t* bytes = nullptr;
    double phase = 0.0;
    double step = 0.0;
    int position = 0;
    double wholePart = 0.0;
    double nextWhole = 1.0; // wholePart + 1
    float current = 0.0f;
    float next = 0.0f;
};
