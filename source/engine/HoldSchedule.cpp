#include "engine/HoldSchedule.h"

#include "engine/DenormalFlush.h"
#include "engine/HoldPhase.h"

void HoldSchedule::useStep (double newStep)
{
    if (newStep == holdStep)
        return;
    holdStep = newStep;
    phase = 0.0;
    scheduledUntil = 0;
    samples.clear();
}

void HoldSchedule::scheduleUntil (int64_t end, int limit)
{
    if (! (holdStep > 0.0))
        return;
    const ScopedDenormalFlush flushDenormals; // the audio thread's arithmetic, in its mode
    for (; scheduledUntil < end && (int) samples.size() < limit; ++scheduledUntil)
    {
        // As the hold advances its phase (see AmigaEngine::runHold); a step of 1 or more takes
        // one byte or more every sample, the sample then standing in the schedule as often.
        phase += holdStep;
        if (phase >= 1.0)
        {
            phase -= 1.0;
            const int copies = extraBytesDue (phase);
            for (int copy = 0; copy <= copies && (int) samples.size() < limit; ++copy)
                samples.push_back (scheduledUntil);
        }
    }
}
