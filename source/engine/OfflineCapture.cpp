#include "engine/OfflineCapture.h"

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

OfflineCapture::OfflineCapture() : captureEngine ({ note, pal, inputGain, outputGain }, captureSettings)
{
    captureEngine.setHeardWhileRecording (false); // nobody listens: the outputs are not written
}

OfflineCapture::Result OfflineCapture::run (AudioFileReader& reader, const Setup& setup,
                                            const std::function<void (double)>& progress,
                                            const std::function<bool()>& shouldStop)
{
    // The engine's parameters and settings, as the processor's were when the capture began.
    note = setup.rawNote;
    pal = setup.rawPal;
    inputGain = setup.inputGainDb;
    captureSettings.set (Setting::trigger, setup.trigger);
    captureSettings.set (Setting::triggerLevel, setup.triggerLevelDb);
    captureSettings.set (Setting::preRollMs, setup.preRollMs);
    captureSettings.set (Setting::recordLimit, setup.recordLimit);

    captureEngine.clearRecording();
    captureEngine.setStartPoint (0);
    captureEngine.prepare (reader.sampleRate(), blockSize);
    captureEngine.startRecording();

    Result result;
    juce::AudioBuffer<float> buffer (2, blockSize);
    const double total = (double) juce::jmax ((juce::int64) 1, reader.frames());
    for (;;)
    {
        if (shouldStop != nullptr && shouldStop())
        {
            captureEngine.stopTransport();
            result.stopped = true;
            return result;
        }
        const int got = reader.read (buffer.getWritePointer (0), buffer.getWritePointer (1), blockSize);
        if (got <= 0)
            break;
        if (reader.sawNonFiniteSample())
        {
            captureEngine.stopTransport(); // a damaged file, not a signal: no take from it
            result.notANumber = true;
            return result;
        }
        buffer.setSize (2, got, true, false, true);
        captureEngine.process (buffer);
        buffer.setSize (2, blockSize, false, false, true);
        result.framesRead += got;
        if (captureEngine.hasStoppedAtLimit())
            break; // the rest of the file could add nothing
        if (progress != nullptr)
            progress (juce::jmin (1.0, (double) result.framesRead / total));
    }

    result.neverTriggered = captureEngine.isWaitingForTrigger();
    captureEngine.takeStopAtLimit();
    captureEngine.finishRecording();
    return result;
}
