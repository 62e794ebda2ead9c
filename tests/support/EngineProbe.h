#pragma once

#include "plugin/QuillbeckAudioProcessor.h"

/** The tests' view into the engine's audio-thread state: phases, the capture and the scope ring,
    read and set as a test needs to pin down a case. Nothing in the product uses it. */
class EngineProbe
{
public:
    explicit EngineProbe (AmigaEngine& engineToProbe) : engine (engineToProbe) {}

    double holdPhase() const { return engine.holdPhase.load(); }
    void setHoldPhase (double phase) { engine.holdPhase.store (phase); }
    float heldValue() const { return engine.heldValue.load(); }
    double recordPhase() const { return engine.recordPhase.load(); }
    void setRecordPhase (double phase) { engine.recordPhase.store (phase); }
    double playPhase() const { return engine.playPhase.load(); }
    void setPlayPhase (double phase) { engine.playPhase.store (phase); }
    void setPlayPosition (int position) { engine.playPosition.store (position); }

    size_t blockBufferSize() const { return engine.blockBuffer.size(); }
    double sampleRate() const { return engine.currentSampleRate; }

    int8_t* captureBytes() { return engine.captureBuffer.get(); }
    float* captureLevels() { return engine.captureLevels.get(); }
    void setCaptureLength (int length) { engine.captureLength.store (length); }

    void setScopeValue (size_t index, float value) { engine.scopeBuffer[index & (AmigaEngine::scopeSize - 1)].store (value); }
    void setScopeWritePosition (int position) { engine.scopeWritePos.store (position); }
    void setPeakLevel (float level) { engine.peakHeld.store (level); }

    // What the engine keeps to itself, read from a const engine too.
    static int captureCapacity (const AmigaEngine& e) { return e.captureCapacity; }
    static int playPosition (const AmigaEngine& e) { return e.playPosition.load(); }

private:
    AmigaEngine& engine;
};

inline EngineProbe inspect (QuillbeckAudioProcessor& processor)
{
    return EngineProbe (processor.engine());
}
