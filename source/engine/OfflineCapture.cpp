#include "engine/OfflineCapture.h"

#include "engine/AmigaEngine.h"
#include "files/AudioFileReader.h"

OfflineCapture::Setup OfflineCapture::Setup::of (float rawNote, float rawPal, float inputGainDb, const Settings& settings)
{
    Setup setup;
    setup.rawNote = rawNote;
    setup.rawPal = rawPal;
    setup.inputGainDb = inputGainDb;
    setup.trigger = settings.isOn (Setting::trigger);
    setup.triggerLevelDb = settings.level (Setting::triggerLevel);
    setup.preRollMs = settings.integer (Setting::preRollMs);
    setup.recordLimit = settings.integer (Setting::recordLimit);
    return setup;
}

OfflineCapture::Result OfflineCapture::run (AudioFileReader& reader, const Setup& setup,
                                            const std::function<void (double)>& progress,
                                            const std::function<bool()>& shouldStop)
{
    // The engine's own parameters and settings, as the processor's were when the capture began.
    std::atomic<float> note { setup.rawNote }, pal { setup.rawPal }, inputGain { setup.inputGainDb },
        outputGain { 0.0f };
    Settings settings;
    settings.set (Setting::trigger, setup.trigger);
    settings.set (Setting::triggerLevel, setup.triggerLevelDb);
    settings.set (Setting::preRollMs, setup.preRollMs);
    settings.set (Setting::recordLimit, setup.recordLimit);

    AmigaEngine engine ({ note, pal, inputGain, outputGain }, settings);
    engine.prepare (reader.sampleRate(), blockSize);
    engine.startRecording();

    Result result;
    juce::AudioBuffer<float> buffer (2, blockSize);
    const double total = (double) juce::jmax ((juce::int64) 1, reader.frames());
    for (;;)
    {
        if (shouldStop != nullptr && shouldStop())
        {
            result.stopped = true;
            return result;
        }
        const int got = reader.read (buffer.getWritePointer (0), buffer.getWritePointer (1), blockSize);
        if (got <= 0)
            break;
        if (reader.sawNonFiniteSample())
        {
            result.notANumber = true; // a damaged file, not a signal: no take from it
            return result;
        }
        buffer.setSize (2, got, true, false, true);
        engine.process (buffer);
        buffer.setSize (2, blockSize, false, false, true);
        result.framesRead += got;
        if (engine.hasStoppedAtLimit())
            break; // the rest of the file could add nothing
        if (progress != nullptr)
            progress (juce::jmin (1.0, (double) result.framesRead / total));
    }

    result.neverTriggered = engine.isWaitingForTrigger();
    engine.finishRecording();
    result.take = engine.keepTake();
    return result;
}
