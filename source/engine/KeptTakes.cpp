// The take handed out to be kept (history, stored state, takes folder) and a kept take made the
// take again. Message thread; the bytes reach playback through the take's lock-free hand-over.

#include "engine/AmigaEngine.h"

KeptTake AmigaEngine::keepTake() const
{
    KeptTake kept;
    const int size = recordedSample.size();
    if (size == 0 || (int) takeAsRecorded.size() != size || (int) takeLevels.size() != size)
        return kept;

    auto recording = std::make_shared<TakeAsRecorded>();
    recording->bytes = takeAsRecorded;
    recording->levels.assign (takeLevels.begin(), takeLevels.end());
    recording->rate = recordedRate.load (std::memory_order_relaxed);
    recording->note = recordedNote;
    recording->fineTune = recordedFineTune;
    recording->pal = recordedPal;

    kept.recording = std::move (recording);
    kept.startPoint = clampedStartPoint();
    kept.loop = takeLoop;
    kept.normalised = takeNormalised;
    return kept;
}

void AmigaEngine::installTake (const KeptTake& kept)
{
    stopPlayback();

    const bool fits = ! kept.empty() && kept.size() <= captureBufferBytes
                   && kept.recording->levels.size() == kept.recording->bytes.size();
    if (! fits)
    {
        clearRecording();
        return;
    }

    const auto& recording = *kept.recording;
    recordedNote = AmigaRate::clampNote (recording.note);
    recordedFineTune = AmigaRate::fineTuneFromRaw ((float) recording.fineTune);
    recordedRate.store (recording.rate, std::memory_order_relaxed);
    recordedPal = recording.pal;

    // The old loop goes before the new bytes are published, as after a recording.
    setTakeLoop ({});
    recordedSample.replace (recording.bytes.data(), kept.size());
    takeAsRecorded.assign (recording.bytes.begin(), recording.bytes.end());
    takeLevels.assign (recording.levels.begin(), recording.levels.end());
    takeNormalised = false;

    startPoint.exchange (juce::jlimit (0, kept.size() - 1, kept.startPoint));
    if (kept.normalised)
        normaliseTake();
    setTakeLoop (kept.loop);
}
