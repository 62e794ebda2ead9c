#pragma once

#include "amiga/AmigaRate.h"
#include "amiga/KeptTake.h"

/** What a take was recorded at: the hold rate, the note, its finetune and the clock. A note
    played on the take takes its rate from the clock and the finetune. */
struct TakeTuning
{
    float rate = 0.0f; // Hz
    int note = AmigaRate::defaultNote;
    int fineTune = 0;  // -8..+7
    bool pal = true;

    static TakeTuning of (const TakeAsRecorded& recording) noexcept
    {
        return { recording.rate, recording.note, recording.fineTune, recording.pal };
    }
};
