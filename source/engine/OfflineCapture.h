#pragma once

#include "settings/Settings.h"
#include "takes/KeptTake.h"

#include <atomic>
#include <functional>
#include <optional>

class AudioFileReader;

/** A recording made from a file instead of the live input, on whatever thread calls it (never
    the audio thread): an engine of its own, set as the processor's is when the capture starts,
    runs the file through exactly the live capture chain (input gain, mono mix, clip, quantise,
    the hold at the note's rate from the file's own sample rate, the trigger and its pre-roll,
    the tracker limit), with RECORD pressed at the file's first sample and again at its last.
    The take is therefore byte for byte what the processor records when the file is played into
    its input at the file's rate. Reading stops once the take reaches the tracker limit. */
class OfflineCapture
{
public:
    /** What the capture takes from the processor when it starts. */
    struct Setup
    {
        float rawNote = 12.0f;
        float rawPal = 1.0f;
        float inputGainDb = 0.0f;
        bool trigger = false;
        float triggerLevelDb = -30.0f;
        int preRollMs = 50;
        int recordLimit = 1;

        static Setup of (float rawNote, float rawPal, float inputGainDb, const Settings&);
    };

    struct Result
    {
        KeptTake take;              // empty when the file never reached the trigger level
        bool neverTriggered = false;
        bool stopped = false;       // the caller asked it to stop
        bool notANumber = false;    // the file holds samples that are not numbers: no take
        juce::int64 framesRead = 0;
    };

    /** Runs the file through the chain. progress (0..1) is called now and then; shouldStop is
        asked between blocks. */
    static Result run (AudioFileReader&, const Setup&, const std::function<void (double)>& progress = {},
                       const std::function<bool()>& shouldStop = {});

    static constexpr int blockSize = 4096;
};
