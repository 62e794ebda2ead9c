#pragma once

#include "engine/AmigaEngine.h"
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

/** The engine's take as the waveform view reads it. Message thread. */
class EngineTakeView final : public TakeView
{
public:
    explicit EngineTakeView (const AmigaEngine& engineToShow) : engine (engineToShow) {}

    int size() const noexcept override { return engine.getTake().size(); }
    const int8_t* bytes() const noexcept override { return engine.getTake().data(); }
    int startPoint() const noexcept override { return engine.getStartPoint(); }
    Loop loop() const noexcept override
    {
        const auto loop = engine.getTakeLoop();
        return { loop.start, loop.end };
    }

private:
    const AmigaEngine& engine;
};
