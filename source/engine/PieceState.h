#pragma once

#include "engine/AmigaEngine.h"

/** What one piece of an audio block carries from loop to loop: the values read at its start
    and the phases, held value and peak as the loops move them on. Audio thread. */
struct AmigaEngine::PieceState
{
    uint32_t generation = 0;
    double step = 0.0;
    float inGain = 1.0f;
    float outGain = 1.0f;
    float playbackGain = 1.0f; // what the playback loop multiplies by: 1 when a filter follows

    double holdPhase = 0.0;
    float heldValue = 0.0f;
    double recordPhase = 0.0;
    bool recorderRunning = true; // false once the recorder stopped itself in this piece
    float peak = 0.0f;
};
