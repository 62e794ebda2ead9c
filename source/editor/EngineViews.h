#pragma once

#include "engine/AmigaEngine.h"
#include "takes/EditedTake.h"
#include "widgets/ScopeFeed.h"
#include "widgets/TakeView.h"

/** The engine's scope ring as the oscilloscope reads it. Message thread. */
class EngineScopeFeed final : public ScopeFeed
{
public:
    explicit EngineScopeFeed (const AmigaEngine& engineToShow) : engine (engineToShow) {}

    void copyNewest (float* destination, int count) const noexcept override
    {
        // The newest values end just before the write position; the audio thread may be writing
        // the newest meanwhile.
        const int start = engine.scopeWritePosition() + AmigaEngine::scopeSize - count;
        for (int i = 0; i < count; ++i)
            destination[i] = engine.scopeValue (start + i);
    }

    float peakLevel() const noexcept override { return engine.peakLevel(); }

private:
    const AmigaEngine& engine;
};

/** The take the engine plays, from where it plays it, with the loop the session gave it, as the
    waveform view reads it. Message thread. */
class EngineTakeView final : public TakeView
{
public:
    EngineTakeView (const AmigaEngine& engineToShow, const EditedTake& takeWithEdits)
        : engine (engineToShow), edited (takeWithEdits)
    {
    }

    int size() const noexcept override { return engine.getTake().size(); }
    const int8_t* bytes() const noexcept override { return engine.getTake().data(); }
    int startPoint() const noexcept override { return engine.getStartPoint(); }
    int endPoint() const noexcept override
    {
        const int end = engine.getEndPoint();
        return end > 0 && end < size() ? end : size();
    }
    Loop loop() const noexcept override
    {
        const auto loop = edited.loop();
        return { loop.start, loop.end };
    }
    const std::vector<int>& kitStarts() const noexcept override
    {
        const auto* recording = edited.recording();
        return recording != nullptr && recording->bytes.size() == (size_t) size() ? recording->kitStarts : TakeView::kitStarts();
    }

private:
    const AmigaEngine& engine;
    const EditedTake& edited;
};
