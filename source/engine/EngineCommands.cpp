// The engine's commands and the take's publication, on the message thread. Each command writes
// atomics that the audio thread picks up at the start of its next block.

#include "engine/AmigaEngine.h"
#include "engine/CleanState.h"
#include "amiga/Dither.h"

#include <algorithm>
#include <cstring>

AmigaEngine::AmigaEngine (const EngineParameters& parameterValues, const Settings& storedSettings)
    : parameters (parameterValues), settings (storedSettings),
      // Not zeroed: a page of it costs nothing until a recording (or touchTakeStorage) writes it.
      captureBuffer (new int8_t[(size_t) captureBufferBytes]),
      captureLevels (new float[(size_t) captureBufferBytes]),
      clean (std::make_unique<CleanState>()),
      cleanTails (std::make_unique<CleanTail[]> (2))
{
    for (auto& entry : scopeBuffer)
        entry.store (0.0f, std::memory_order_relaxed);
}

AmigaEngine::~AmigaEngine() = default;

void AmigaEngine::touchTakeStorage()
{
    recordedSample.touchStorage();
    std::memset (captureBuffer.get(), 0, (size_t) captureBufferBytes);
    std::memset (captureLevels.get(), 0, sizeof (float) * (size_t) captureBufferBytes);
}

float AmigaEngine::getAmigaRate() const noexcept
{
    return AmigaRate::rateFor (parameters.noteIdx.load(), parameters.palMode.load(), parameters.fineTune.load());
}

void AmigaEngine::prepare (double sampleRate, int samplesPerBlock)
{
    currentSampleRate = sampleRate;
    outputFilter.prepare (sampleRate);
    blockBuffer.assign ((size_t) (2 * juce::jmax (1, samplesPerBlock)), 0.0f);
    captureCapacity = captureBufferBytes;
    captureLength.store (0);

    holdPhase.store (0.0, std::memory_order_relaxed);
    heldValue.store (0.0f, std::memory_order_relaxed);
    recordPhase.store (0.0, std::memory_order_relaxed);

    // The audio callback is stopped: CLEAN's state starts afresh, and its kernel is made for
    // the new rate here rather than by the next command.
    preparedRate.store (sampleRate);
    std::fill (clean->ring.begin(), clean->ring.end(), 0.0f);
    clean->head = 0;
    clean->cursor = {};
    clean->running = false;
    clean->seenStarts = recordingStarts.load();
    cleanTailIndex.store (-1);
    prepareSampling();
}

void AmigaEngine::prepareSampling()
{
    if (settings.integer (Setting::sampling) != (int) Sampling::clean)
        return; // HOLD needs none; a kernel is made when CLEAN is chosen
    const double rate = preparedRate.load();
    const double amigaRate = getAmigaRate();
    const auto* kernel = cleanKernels.published();
    if (kernel == nullptr || kernel->inputRate() != rate || kernel->outputRate() != amigaRate)
        cleanKernels.publish (BandLimitedInterpolator (rate, amigaRate));
    else
        cleanKernels.freeUnused();
}

void AmigaEngine::startMonitoring()
{
    prepareSampling();
    holdPhase.store (0.0, std::memory_order_relaxed);
    heldValue.store (0.0f, std::memory_order_relaxed);
    outputFilterReset.store (true);
    bumpCommandGeneration();
    transportMode.exchange (TransportMode::monitoring);
}

void AmigaEngine::stopTransport()
{
    transportMode.exchange (TransportMode::idle);
    waitingArming.exchange (0);
}

void AmigaEngine::startRecording()
{
    // A note (keyboard or MIDI) still sounding would carry on into the new take once the
    // recording ends; it stops here. PLAY pauses and goes on over the new take.
    if (getPlayingNote() >= 0)
        stopPlayback();
    prepareSampling();
    // How this recording samples, whatever the setting becomes meanwhile; its start is counted
    // before the mode changes, so a piece that sees the mode sees the count.
    recordingSampling.store (settings.integer (Setting::sampling) == (int) Sampling::clean ? (int32_t) Sampling::clean
                                                                                          : (int32_t) Sampling::hold);
    recordingDither.store (settings.isOn (Setting::dither) ? Dither::takeSeed : 0u);
    cleanTailIndex.store (-1);
    recordingStarts.fetch_add (1);
    captureLength.exchange (0);
    recordPhase.store (0.0, std::memory_order_relaxed);
    holdPhase.store (0.0, std::memory_order_relaxed);
    heldValue.store (0.0f, std::memory_order_relaxed);
    outputFilterReset.store (true);
    if (settings.isOn (Setting::trigger))
    {
        lastArming = lastArming == std::numeric_limits<uint32_t>::max() ? 1 : lastArming + 1;
        waitingArming.exchange (lastArming);
    }
    else
    {
        waitingArming.exchange (0);
    }
    bumpCommandGeneration();
    transportMode.exchange (TransportMode::recording);
}

bool AmigaEngine::disarmRecording()
{
    if (waitingArming.load() == 0)
        return false;
    // Idle first, so no later block starts a take; then whoever clears the session first wins.
    auto expected = (int32_t) TransportMode::recording;
    transportMode.compare_exchange_strong (expected, TransportMode::idle);
    return waitingArming.exchange (0) != 0;
}

bool AmigaEngine::finishRecording()
{
    transportMode.exchange (TransportMode::idle);

    // The mode goes idle first, so no later block starts a take; if the trigger fired before
    // the session is cleared here, that take is finished like any other.
    if (waitingArming.exchange (0) != 0)
        return false;

    recordedNote = AmigaRate::noteFromRaw (parameters.noteIdx.load());
    recordedFineTune = AmigaRate::fineTuneFromRaw (parameters.fineTune.load());
    recordedRate.store (getAmigaRate(), std::memory_order_relaxed);
    recordedPal = AmigaRate::isPal (parameters.palMode.load());

    // The loop and the end point belonged to the previous take. They go before the new take is
    // published, so no playback block reads the new take with the old loop.
    publishLoop ({});
    publishEndPoint (0);

    // Every byte below the published length is complete (the recorder releases after storing).
    // A block under way as the mode went idle may still add bytes: the take is what was there now.
    // A CLEAN take ends with the bytes whose values reach past the stop, computed here.
    finishedTailBytes.clear();
    finishedTailLevels.clear();
    finishedCaptureLength = getRecordingSampling() == Sampling::clean ? finishCleanTail()
                                                                      : captureLength.load (std::memory_order_acquire);
    recordedSample.replace (captureBuffer.get(), finishedCaptureLength, finishedTailBytes.data(),
                            (int) finishedTailBytes.size());
    return true;
}

TakeTuning AmigaEngine::getTakeTuning() const noexcept
{
    return { recordedRate.load (std::memory_order_relaxed), recordedNote, recordedFineTune.load(),
             recordedPal.load (std::memory_order_relaxed) };
}

KeptTake AmigaEngine::capturedTake() const
{
    KeptTake kept;
    const int length = finishedCaptureLength;
    if (length + (int) finishedTailBytes.size() == 0)
        return kept;

    auto recording = std::make_shared<TakeAsRecorded>();
    recording->bytes.assign (captureBuffer.get(), captureBuffer.get() + length);
    recording->bytes.insert (recording->bytes.end(), finishedTailBytes.begin(), finishedTailBytes.end());
    recording->levels.assign (captureLevels.get(), captureLevels.get() + length);
    recording->levels.insert (recording->levels.end(), finishedTailLevels.begin(), finishedTailLevels.end());
    recording->sampling = getRecordingSampling();
    recording->ditherSeed = getRecordingDither();
    const auto tuning = getTakeTuning();
    recording->rate = tuning.rate;
    recording->note = tuning.note;
    recording->fineTune = tuning.fineTune;
    recording->pal = tuning.pal;
    kept.recording = std::move (recording);
    return kept;
}

void AmigaEngine::publishTake (const int8_t* bytes, int size, const TakeTuning& tuning, int start, int end,
                               TakeLoop loop) noexcept
{
    publishLoop ({});
    recordedNote = tuning.note;
    recordedFineTune.store (tuning.fineTune);
    recordedRate.store (tuning.rate, std::memory_order_relaxed);
    recordedPal.store (tuning.pal);
    recordedSample.replace (bytes, size);
    startPoint.exchange (start);
    publishEndPoint (end);
    publishLoop (loop);
}

void AmigaEngine::startPlayback()
{
    if (recordedSample.empty())
        return;
    startPlaybackAt (recordedRate.load (std::memory_order_relaxed), 1.0f, -1);
}

void AmigaEngine::startPlaybackAt (float rate, float velocity, int note) noexcept
{
    // A start point outside the take is not clamped here: playback then ends at its first sample.
    const int start = startPoint.load();
    // PLAY starts the output model afresh. A note played over a voice or the monitor that is heard
    // already goes on without a reset, as Paula's filter keeps its charge from note to note.
    if (note < 0 || (! playbackRunning.load() && transportMode.load() != TransportMode::monitoring))
        outputFilterReset.store (true);
    playbackVoice.store (PlayingVoice { rate, note, velocity }.packed(), std::memory_order_relaxed);
    playPhase.store ((double) start, std::memory_order_relaxed);
    playPosition.exchange (start);
    bumpCommandGeneration();
    playbackRunning.exchange (true);
}

void AmigaEngine::stopPlayback()
{
    playbackRunning.exchange (false);
    playPosition.exchange (0);
    playPhase.store (0.0, std::memory_order_relaxed);
    bumpCommandGeneration();
}

void AmigaEngine::clearRecording()
{
    playbackRunning.exchange (false);
    playPosition.exchange (0);
    playPhase.store (0.0, std::memory_order_relaxed);
    bumpCommandGeneration();
    publishLoop ({});
    publishEndPoint (0);
    recordedSample.clear();
    captureLength.exchange (0);
    finishedCaptureLength = 0;
    finishedTailBytes.clear();
    finishedTailLevels.clear();
}
