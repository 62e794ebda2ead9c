#include "engine/OfflineCapture.h"

#include "engine/DenormalFlush.h"
#include "engine/GainFactor.h"
#include "engine/MonoMix.h"
#include "amiga/Dither.h"
#include "files/AudioFileReader.h"

#include <algorithm>

namespace
{
/** The bytes and levels of the takes at samples[0..count) of a block of interleaved frames that
    begins at sample blockStart; the first is byte `first` of the take (for its dither). */
void takeBytes (const float* frames, int channels, int right, int64_t blockStart, const int64_t* samples,
                size_t count, float gain, uint32_t ditherSeed, size_t first, int8_t* bytes, float* levels) noexcept
{
    for (size_t k = 0; k < count; ++k)
    {
        const float* frame = frames + (size_t) (samples[k] - blockStart) * (size_t) channels;
        const float mono = monoMix (frame[0], frame[right], gain);
        bytes[k] = (int8_t) Dither::toByte (mono, ditherSeed, (uint32_t) (first + k));
        levels[k] = mono;
    }
}
} // namespace

OfflineCapture::Setup OfflineCapture::Setup::of (float rawNote, float rawPal, float rawFineTune, float inputGainDb,
                                                const Settings& settings)
{
    Setup setup;
    setup.rawNote = rawNote;
    setup.rawPal = rawPal;
    setup.rawFineTune = rawFineTune;
    setup.inputGainDb = inputGainDb;
    setup.trigger = settings.isOn (Setting::trigger);
    setup.triggerLevelDb = settings.level (Setting::triggerLevel);
    setup.preRollMs = settings.integer (Setting::preRollMs);
    setup.recordLimit = settings.integer (Setting::recordLimit);
    setup.sampling = settings.integer (Setting::sampling) == (int) Sampling::clean ? Sampling::clean : Sampling::hold;
    setup.dither = settings.isOn (Setting::dither);
    return setup;
}

OfflineCapture::OfflineCapture() : captureEngine ({ note, pal, inputGain, outputGain, fineTune }, captureSettings)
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
    fineTune = setup.rawFineTune;
    inputGain = setup.inputGainDb;
    captureSettings.set (Setting::trigger, setup.trigger);
    captureSettings.set (Setting::triggerLevel, setup.triggerLevelDb);
    captureSettings.set (Setting::preRollMs, setup.preRollMs);
    captureSettings.set (Setting::recordLimit, setup.recordLimit);
    captureSettings.set (Setting::sampling, (int) setup.sampling);
    captureSettings.set (Setting::dither, setup.dither);

    // CLEAN's values need the samples around each instant: the engine's own ring and hold.
    captureEngine.clearRecording();
    return setup.trigger || setup.sampling == Sampling::clean ? runThroughEngine (reader, progress, shouldStop)
                                                              : runOnSchedule (reader, setup, progress, shouldStop);
}

OfflineCapture::Result OfflineCapture::runThroughEngine (AudioFileReader& reader,
                                                         const std::function<void (double)>& progress,
                                                         const std::function<bool()>& shouldStop)
{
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

    if (reader.endedEarly())
    {
        captureEngine.stopTransport(); // half a file is not the take the musician asked for
        result.cutShort = true;
        return result;
    }
    result.neverTriggered = captureEngine.isWaitingForTrigger();
    captureEngine.takeStopAtLimit();
    if (captureEngine.finishRecording())
        result.take = captureEngine.capturedTake();
    return result;
}

OfflineCapture::Result OfflineCapture::runOnSchedule (AudioFileReader& reader, const Setup& setup,
                                                      const std::function<void (double)>& progress,
                                                      const std::function<bool()>& shouldStop)
{
    // The recorder's arithmetic, as the engine's hold runs it (see HoldSchedule and monoMix).
    schedule.useStep ((double) AmigaRate::rateFor (setup.rawNote, setup.rawPal, setup.rawFineTune) / reader.sampleRate());
    if (! (schedule.step() > 0.0))
        return runThroughEngine (reader, progress, shouldStop); // never for a rate a file can have
    const float gain = gainFactorOf (setup.inputGainDb);
    const int limit = RecordLimit::maximumLength (setup.recordLimit, AmigaEngine::captureBufferBytes);

    auto recording = std::make_shared<TakeAsRecorded>();
    recording->rate = AmigaRate::rateFor (setup.rawNote, setup.rawPal, setup.rawFineTune);
    recording->note = AmigaRate::noteFromRaw (setup.rawNote);
    recording->fineTune = AmigaRate::fineTuneFromRaw (setup.rawFineTune);
    recording->pal = AmigaRate::isPal (setup.rawPal);
    recording->ditherSeed = setup.dither ? Dither::takeSeed : 0u;
    auto& bytes = recording->bytes;
    auto& levels = recording->levels;
    const double expected = (double) reader.frames() * schedule.step() + 2.0;
    bytes.reserve ((size_t) juce::jmin ((double) limit, expected));
    levels.reserve (bytes.capacity());

    Result result;
    const int channels = reader.channels();
    const int right = channels >= 2 ? 1 : 0; // a mono file is the same signal on both inputs
    frames.resize ((size_t) blockSize * (size_t) channels);
    const double total = (double) juce::jmax ((juce::int64) 1, reader.frames());
    const ScopedDenormalFlush flushDenormals; // the audio thread's mode, for the same levels
    size_t next = 0;                          // the next take sample in the schedule
    while ((int) bytes.size() < limit)
    {
        if (shouldStop != nullptr && shouldStop())
        {
            result.stopped = true;
            return result;
        }
        const int got = reader.readInterleaved (frames.data(), blockSize);
        if (got <= 0)
            break;
        if (reader.sawNonFiniteSample())
        {
            result.notANumber = true; // a damaged file, not a signal: no take from it
            return result;
        }

        const int64_t blockStart = result.framesRead;
        const int64_t blockEnd = blockStart + got;
        schedule.scheduleUntil (blockEnd, limit);
        const auto& takeSamples = schedule.takeSamples();
        const auto first = takeSamples.begin() + (std::ptrdiff_t) next;
        const auto count = (size_t) (std::lower_bound (first, takeSamples.end(), blockEnd) - first);
        bytes.resize (bytes.size() + count);
        levels.resize (bytes.size());
        takeBytes (frames.data(), channels, right, blockStart, takeSamples.data() + next, count, gain, recording->ditherSeed,
                   bytes.size() - count, bytes.data() + bytes.size() - count, levels.data() + levels.size() - count);
        next += count;
        result.framesRead = blockEnd;
        if (progress != nullptr)
            progress (juce::jmin (1.0, (double) result.framesRead / total));
    }

    if (reader.endedEarly())
    {
        result.cutShort = true; // half a file is not the take the musician asked for
        return result;
    }
    if (! bytes.empty()) // an empty one leaves no take, as an empty recording
        result.take.recording = std::move (recording);
    return result;
}
