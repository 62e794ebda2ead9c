#include "amiga/AmigaRate.h"

#include "amiga/ProTrackerPeriods.h"

#include <cmath>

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

int fineTuneFromRaw (float rawFineTune) noexcept
{
    if (! (rawFineTune > (float) lowestFineTune)) // NaN, and everything at or below -8
        return std::isnan (rawFineTune) ? 0 : lowestFineTune;
    if (rawFineTune >= (float) highestFineTune)
        return highestFineTune;
    return (int) rawFineTune;
}

int periodFor (float rawNoteIndex, float rawFineTune) noexcept
{
    return ProTrackerPeriods::periodOf (noteFromRaw (rawNoteIndex), fineTuneFromRaw (rawFineTune));
}

float rateFor (float rawNoteIndex, float rawPalMode, float rawFineTune) noexcept
{
    const auto clock = isPal (rawPalMode) ? palClock : ntscClock;
    return clock / (float) periodFor (rawNoteIndex, rawFineTune);
}
} // namespace AmigaRate
