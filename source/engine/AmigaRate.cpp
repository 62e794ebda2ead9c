#include "engine/AmigaRate.h"

namespace AmigaRate
{
int noteFromRaw (float rawNoteIndex) noexcept
{
    // Compare before converting: a float outside the int range (or NaN) must not reach the cast.
    if (! (rawNoteIndex >= 0.0f))
        return 0;
    if (rawNoteIndex >= (float) numNotes)
        return numNotes - 1;
    return clampNote ((int) rawNoteIndex);
}

float rateFor (float rawNoteIndex, float rawPalMode) noexcept
{
    const auto period = PeriodTable[(std::size_t) noteFromRaw (rawNoteIndex)];
    const auto clock = isPal (rawPalMode) ? palClock : ntscClock;
    return clock / (float) period;
}
} // namespace AmigaRate
