#pragma once

#include "engine/AmigaEngine.h"
#include "engine/HoldSchedule.h"
#include "amiga/KeptTake.h"
#include "settings/Settings.h"

#include <atomic>
#include <functional>
#include <vector>

class AudioFileReader;

/** A recording made from a file instead of the live input, on whatever thread owns it (never
    the audio thread): set as the processor is when the capture starts, it takes the file
    through exactly the live capture chain (input gain, mono mix, clip, quantise, the hold at the
    note's rate from the file's own sample rate, the trigger and its pre-roll, the tracker
    limit), with RECORD pressed at the file's first sample and again at its last. The take is
    therefore byte for byte what the processor records when the file is played into its input at
    the file's rate. Reading stops once the take reaches the tracker limit.

    One object serves any number of files one after the other (a converter's worker keeps one). */
class OfflineCapture
{
public:
    /** What the capture takes from the processor when it starts. */
    struct Setup
    {
        float rawNote = 12.0f;
        float rawPal = 1.0f;
        float rawFineTune = 0.0f;
        float inputGainDb = 0.0f;
        bool trigger = false;
        float triggerLevelDb = -30.0f;
        int preRollMs = 50;
        int recordLimit = 1;
        Sampling sampling = Sampling::hold;
        bool dither = false;

        static Setup of (float rawNote, float rawPal, float rawFineTune, float inputGainDb, const Settings&);
    };

    struct Result
    {
        bool neverTriggered = false; // no take: the file never reached the trigger level
        bool stopped = false;        // the caller asked it to stop: no take
        bool notANumber = false;     // the file holds samples that are not numbers: no take
        bool cutShort = false;       // decoding ended before the file's length: no take
        juce::int64 framesRead = 0;
        KeptTake take;               // empty without a take, or when the file was too short for a byte
    };

    static constexpr int blockSize = 4096;

    OfflineCapture();

    /** Runs the file through the chain. progress (0..1) is called now and then; shouldStop is
        asked between blocks. */
    Result run (AudioFileReader&, const Setup&, const std::function<void (double)>& progress = {},
                const std::function<bool()>& shouldStop = {});

private:
    /** Through the engine itself: the trigger, its level and its pre-roll, and CLEAN's ring and
        hold behind the input. */
    Result runThroughEngine (AudioFileReader&, const std::function<void (double)>& progress,
                             const std::function<bool()>& shouldStop);
    /** Without the trigger, in HOLD, the recorder runs from the first sample: its bytes are
        taken at the hold schedule's samples, the same arithmetic on only the samples that make
        a byte. */
    Result runOnSchedule (AudioFileReader&, const Setup&, const std::function<void (double)>& progress,
                          const std::function<bool()>& shouldStop);

    HoldSchedule schedule;      // kept from file to file: most come at the same rate
    std::vector<float> frames;  // a block of the file, interleaved
    std::atomic<float> note { 12.0f }, pal { 1.0f }, inputGain { 0.0f }, outputGain { 0.0f }, fineTune { 0.0f };
    Settings captureSettings;
    AmigaEngine captureEngine;
};
