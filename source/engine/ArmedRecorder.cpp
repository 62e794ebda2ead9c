// A triggered recording: while armed, the hold runs and is heard as while recording, every byte
// the recorder would take goes into the pre-roll ring instead of the capture, and the first
// sample whose level reaches the trigger starts the take with the bytes of the pre-roll before
// it. Audio thread only; nothing here allocates, locks or calls into the system.

#include "engine/HoldPhase.h"
#include "engine/MonoMix.h"
#include "engine/PieceState.h"
#include "amiga/Quantiser.h"

#include <cmath>

AmigaEngine::ArmedPiece AmigaEngine::beginArmedPiece() noexcept
{
    ArmedPiece armed;
    armed.session = waitingArming.load();
    if (armed.session == 0)
        return armed;

    // A new arming starts with an empty pre-roll and counts its samples from zero.
    if (armed.session != preRollArming)
    {
        preRollArming = armed.session;
        preRoll->clear();
        armedSamples = 0;
    }

    // The settings keep both in range; the audio thread does not rely on it.
    const auto& levelSetting = declarationOf (Setting::triggerLevel);
    const auto levelDb = (float) juce::jlimit (levelSetting.minimum, levelSetting.maximum,
                                               settings.get (Setting::triggerLevel, std::memory_order_relaxed));
    armed.level = triggerLevelFactor (std::isnan (levelDb) ? (float) levelSetting.defaultValue : levelDb);
    const auto& preRollSetting = declarationOf (Setting::preRollMs);
    const int ms = juce::jlimit ((int) preRollSetting.minimum, (int) preRollSetting.maximum,
                                 settings.integer (Setting::preRollMs, std::memory_order_relaxed));
    armed.preRollSamples = (int64_t) std::llround ((double) ms * currentSampleRate / 1000.0);
    return armed;
}

bool AmigaEngine::fireTrigger (ArmedPiece& armed) noexcept
{
    // Whoever clears the session first decides: this trigger or a disarm on the message thread.
    auto expected = armed.session;
    if (waitingArming.compare_exchange_strong (expected, 0))
    {
        armed.session = 0;
        return true;
    }
    armed.disarmed = true;
    return false;
}

int AmigaEngine::runArmed (PieceState& state, const RunBuffers& buffers, int to, ArmedPiece& armed) noexcept
{
    const double step = state.step;
    const float inGain = state.inGain;
    double phase = state.holdPhase;
    float held = state.heldValue;
    float peak = state.peak;
    int fired = -1;

    for (int i = 0; i < to; ++i)
    {
        // The same mix as the hold's, on every sample: the trigger watches the input itself.
        const float mono = monoMix (buffers.left[i], buffers.right[i], inGain);

        phase += step;
        if (phase >= 1.0)
        {
            phase -= 1.0;
            const int copies = extraBytesDue (phase);
            const int byte = Quantiser::toByte (mono);
            held = Quantiser::toLevel (byte);
            peak = std::max (peak, std::abs (held));
            for (int copy = 0; copy <= copies; ++copy)
                preRoll->push ((int8_t) byte, mono, armedSamples);
        }
        buffers.scope[i].store (held, std::memory_order_relaxed);
        buffers.held[i] = held;

        const int64_t now = armedSamples++;
        if (! armed.disarmed && std::abs (mono) >= armed.level)
        {
            if (fireTrigger (armed))
            {
                // The take is what a recording started earlier would hold from the pre-roll's
                // first sample on, this sample's byte included.
                bool running = true;
                preRoll->forEachSince (now - armed.preRollSamples, [&] (int8_t byte, float level) {
                    running = running && appendToCapture (byte, level);
                });
                state.recorderRunning = running;
                fired = i;
                break;
            }
        }
    }

    state.holdPhase = phase;
    state.heldValue = held;
    state.recordPhase = phase; // as a recorder running since the arming would have it
    state.peak = peak;
    return fired >= 0 ? fired + 1 : to;
}
