// The audio callback: sample-and-hold at the Amiga rate, recorder, scope feed and outputs.
// Runs on the audio thread only. Nothing here allocates, locks or calls into the system.

#include "engine/QuillbeckAudioProcessor.h"
#include "engine/Quantiser.h"

#include <cmath>

float QuillbeckAudioProcessor::GainFromDecibels::operator() (float newDecibels) noexcept
{
    // NaN never equals the cached value, so it is converted (to silence) every time.
    if (newDecibels != decibels)
    {
        decibels = newDecibels;
        factor = newDecibels > -100.0f ? std::pow (10.0f, newDecibels * 0.05f) : 0.0f;
    }
    return factor;
}

struct QuillbeckAudioProcessor::PieceState
{
    uint32_t generation = 0;
    double step = 0.0;
    float inGain = 1.0f;
    float outGain = 1.0f;

    double holdPhase = 0.0;
    float heldValue = 0.0f;
    double recordPhase = 0.0;
    bool recorderRunning = true; // false once the recorder stopped itself in this piece
    float peak = 0.0f;
};

void QuillbeckAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;

    const int numSamples = buffer.getNumSamples();
    const int pieceLimit = (int) blockBuffer.size();

    // No channel means no input to read; no block buffer means the host never prepared us.
    if (buffer.getNumChannels() <= 0 || pieceLimit <= 0)
        return;

    // A block longer than the host announced is processed as consecutive smaller blocks, which
    // gives exactly the output the host would have had from calling with those blocks.
    int start = 0;
    do
    {
        const int length = juce::jmin (pieceLimit, numSamples - start);
        processPiece (buffer, start, length);
        start += length;
    } while (start < numSamples);
}

void QuillbeckAudioProcessor::processPiece (juce::AudioBuffer<float>& buffer, int start, int numSamples) noexcept
{
    PieceState state;
    state.generation = commandGeneration.load();
    state.inGain = inputGainFactor (rawValues.micGain.load());
    state.outGain = outputGainFactor (rawValues.outGain.load());
    state.step = (double) getAmigaRate() / currentSampleRate;

    const auto mode = transportMode.load();

    const int numChannels = buffer.getNumChannels();
    const float* left = buffer.getReadPointer (0, start);
    const float* right = numChannels >= 2 ? buffer.getReadPointer (1, start) : left;

    state.holdPhase = holdPhase.load (std::memory_order_relaxed);
    state.heldValue = heldValue.load (std::memory_order_relaxed);
    state.recordPhase = recordPhase.load (std::memory_order_relaxed);

    // The peak only changes where a new value is taken, plus the held value carried in when the
    // first sample takes none.
    state.peak = numSamples > 0 && ! (state.holdPhase + state.step >= 1.0) ? std::abs (state.heldValue) : 0.0f;

    // The held values go to the block buffer and straight into the scope ring, in runs that
    // end where the ring wraps.
    int scopePos = scopeWritePos.load (std::memory_order_relaxed);
    for (int done = 0; done < numSamples;)
    {
        const int run = juce::jmin (numSamples - done, scopeSize - scopePos);
        const RunBuffers buffers { left + done, right + done, blockBuffer.data() + done, &scopeBuffer[(size_t) scopePos] };

        if (mode == TransportMode::recording)
            runHoldAndRecorder<true> (state, buffers, run);
        else
            runHoldAndRecorder<false> (state, buffers, run);

        done += run;
        scopePos = (scopePos + run) & (scopeSize - 1);
    }
    scopeWritePos.store (scopePos, std::memory_order_relaxed);
    peakLevel.store (state.peak, std::memory_order_relaxed);

    if (mode == TransportMode::monitoring || mode == TransportMode::recording)
    {
        for (int channel = 0; channel < numChannels; ++channel)
            juce::FloatVectorOperations::copyWithMultiply (buffer.getWritePointer (channel, start),
                                                           blockBuffer.data(), state.outGain, numSamples);
    }
    else if (mode == TransportMode::idle && isPlaying.load())
    {
        writePlayback (buffer, start, numSamples, state);
    }

    // A command that reset the phases during this piece wins over the piece's own progress.
    if (commandGeneration.load() == state.generation)
    {
        holdPhase.store (state.holdPhase, std::memory_order_relaxed);
        heldValue.store (state.heldValue, std::memory_order_relaxed);
        if (mode == TransportMode::recording)
            recordPhase.store (state.recordPhase, std::memory_order_relaxed);
    }
}

template <bool Recording>
void QuillbeckAudioProcessor::runHoldAndRecorder (PieceState& state, const RunBuffers& buffers, int numSamples) noexcept
{
    const double step = state.step;
    const float inGain = state.inGain;
    const float* const left = buffers.left;
    const float* const right = buffers.right;
    float* const heldOut = buffers.held;
    std::atomic<float>* const scope = buffers.scope;

    double phase = state.holdPhase;
    float held = state.heldValue;
    float peak = state.peak;

    double recorderPhase = state.recordPhase;
    bool recorderRunning = Recording && state.recorderRunning;

    for (int i = 0; i < numSamples; ++i)
    {
        phase += step;
        const float mono = (left[i] + right[i]) * 0.5f * inGain;

        if (phase >= 1.0)
        {
            phase -= 1.0;
            held = Quantiser::toLevel (Quantiser::toByte (mono));
            const float magnitude = std::abs (held);
            peak = magnitude > peak ? magnitude : peak;
        }

        heldOut[i] = held;
        scope[i].store (held, std::memory_order_relaxed);

        if constexpr (Recording)
        {
            if (recorderRunning)
            {
                recorderPhase += step;
                if (recorderPhase >= 1.0)
                {
                    recorderPhase -= 1.0;

                    // Acquire: a reset to 0 by startRecording must also hand over the end of the
                    // message thread's last copy out of the buffer before byte 0 is rewritten.
                    int length = captureLength.load (std::memory_order_acquire);
                    if (length >= 0 && length < captureCapacity)
                    {
                        captureBuffer[(size_t) length] = (int8_t) Quantiser::toByte (mono);
                        ++length;
                        captureLength.store (length, std::memory_order_release);
                    }

                    const auto limitMode = recordLimit.load (std::memory_order_relaxed);
                    if (limitMode != RecordLimit::octamed
                        && length >= RecordLimit::maximumLength (limitMode, captureCapacity))
                    {
                        // Only a recording still running stops here; a command that already
                        // changed the mode keeps its own outcome and no stray finish is raised.
                        auto expected = (int32_t) TransportMode::recording;
                        if (transportMode.compare_exchange_strong (expected, TransportMode::idle))
                            recordingFinished.store (true);
                        recorderRunning = false;
                    }
                }
            }
        }
    }

    state.holdPhase = phase;
    state.heldValue = held;
    state.recordPhase = recorderPhase;
    state.recorderRunning = recorderRunning;
    state.peak = peak;
}

void QuillbeckAudioProcessor::writePlayback (juce::AudioBuffer<float>& buffer, int start, int numSamples,
                                             PieceState& state) noexcept
{
    const auto take = recordedSample.claimForPlayback();
    const double step = (double) recordedRate.load (std::memory_order_relaxed) / currentSampleRate;
    const int size = take.size;

    // The read index is taken from the phase itself: the message thread writes the two one after
    // the other, and a pair read across its writes must not give a fraction outside [0, 1).
    double phase = playPhase.load (std::memory_order_relaxed);
    int position = phase < 0.0 ? -1 : (int) phase;
    float* const values = blockBuffer.data(); // the scope has its copy; reuse as scratch
    int produced = 0;
    bool ended = false;

    for (; produced < numSamples; ++produced)
    {
        if ((unsigned) position >= (unsigned) size)
        {
            ended = true;
            break;
        }

        const int next = juce::jmin (position + 1, size - 1);
        // position is phase truncated and the phase is never negative here, so this is
        // phase - floor (phase) without a floor.
        const auto frac = (float) (phase - (double) position);
        values[produced] = Quantiser::toLevel (take.bytes[position]) * (1.0f - frac)
                         + Quantiser::toLevel (take.bytes[next]) * frac;

        phase += step;
        position = (int) phase;
    }

    recordedSample.releasePlaybackClaim();

    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        juce::FloatVectorOperations::copyWithMultiply (buffer.getWritePointer (channel, start), values,
                                                       state.outGain, produced);

    if (commandGeneration.load() == state.generation)
    {
        playPhase.store (phase, std::memory_order_relaxed);
        playPosition.store (position, std::memory_order_relaxed);
        if (ended)
            isPlaying.store (false);
    }
}
