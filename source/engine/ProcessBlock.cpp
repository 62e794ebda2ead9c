// The audio callback: sample-and-hold at the Amiga rate, recorder, scope feed and outputs.
// Runs on the audio thread only. Nothing here allocates, locks or calls into the system.

#include "engine/AmigaEngine.h"
#include "engine/CleanState.h"
#include "engine/DenormalFlush.h"
#include "engine/GainFactor.h"
#include "engine/HoldPhase.h"
#include "engine/MonoMix.h"
#include "engine/PieceState.h"
#include "engine/TakeReader.h"
#include "amiga/Dither.h"
#include "amiga/Quantiser.h"

#include <cmath>

double AmigaEngine::HoldStep::operator() (float rawNote, float rawPal, float rawFineTune, double sampleRate) noexcept
{
    // NaN never equals the cached values, so the first block always computes it.
    if (rawNote != note || rawPal != pal || rawFineTune != fineTune || sampleRate != deviceRate)
    {
        note = rawNote;
        pal = rawPal;
        fineTune = rawFineTune;
        deviceRate = sampleRate;
        step = (double) AmigaRate::rateFor (rawNote, rawPal, rawFineTune) / sampleRate;
    }
    return step;
}

double AmigaEngine::PlaybackStep::operator() (float rate, double sampleRate) noexcept
{
    if (rate != recordedRate || sampleRate != deviceRate)
    {
        recordedRate = rate;
        deviceRate = sampleRate;
        step = (double) rate / sampleRate;
    }
    return step;
}

float AmigaEngine::GainFromDecibels::operator() (float newDecibels) noexcept
{
    // NaN never equals the cached value, so it is converted (to silence) every time.
    if (newDecibels != decibels)
    {
        decibels = newDecibels;
        factor = gainFactorOf (newDecibels);
    }
    return factor;
}

namespace
{
/** dest = source * gain. A plain loop that the compiler vectorises inline: at 32-sample blocks
    the call and alignment dispatch of the library routine cost more than the multiplies. */
void writeScaled (float* dest, const float* source, float gain, int count) noexcept
{
    for (int i = 0; i < count; ++i)
        dest[i] = source[i] * gain;
}
} // namespace

void AmigaEngine::process (juce::AudioBuffer<float>& buffer) noexcept
{
    process (buffer, noMidi);
}

void AmigaEngine::process (juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& midi) noexcept
{
    const ScopedDenormalFlush flushDenormals;
    // Only this thread writes it: a load and a store, no read-modify-write.
    processCalls.store (processCalls.load (std::memory_order_relaxed) + 1, std::memory_order_relaxed);

    const int numSamples = buffer.getNumSamples();
    if (buffer.getNumChannels() <= 0 || blockBuffer.empty())
        return;
    keyNotes.drain ([this] (const MidiNotes::Message& note) { handleNote (note); });
    // (The buffer's bytes are asked directly: MidiBuffer::isEmpty is a call into the library,
    // a tenth of an idle 32-sample block.)
    if (midi.data.isEmpty())
    {
        processRange (buffer, 0, numSamples);
        return;
    }

    // The block is run up to each event, the event takes effect, and so on: a note sounds from
    // its own sample on, as if the host had cut the block there (PlayingNotes.cpp).
    int done = 0;
    for (const auto event : midi)
    {
        const int at = juce::jlimit (done, numSamples, event.samplePosition);
        if (at > done)
            processRange (buffer, done, at - done);
        done = at;
        handleMidiEvent (event.data, event.numBytes);
    }
    if (done < numSamples)
        processRange (buffer, done, numSamples - done);
}

__attribute__ ((always_inline)) inline void AmigaEngine::processRange (juce::AudioBuffer<float>& buffer, int start,
                                                                       int count) noexcept
{
    // A block longer than the host announced is processed as consecutive smaller blocks, which
    // gives exactly the output the host would have had from calling with those blocks.
    // (No channel means no input to read; no block buffer means the host never prepared us:
    // the callers have checked both.)
    const int pieceLimit = (int) blockBuffer.size();
    const int end = start + count;
    do
    {
        const int length = juce::jmin (pieceLimit, end - start);
        processPiece (buffer, start, length);
        start += length;
    } while (start < end);
}

void AmigaEngine::processPiece (juce::AudioBuffer<float>& buffer, int start, int numSamples) noexcept
{
    PieceState state;
    state.generation = commandGeneration.load();
    state.inGain = inputGainFactor (parameters.micGain.load());
    state.outGain = outputGainFactor (parameters.outGain.load());
    state.step = holdStep (parameters.noteIdx.load(), parameters.palMode.load(), parameters.fineTune.load(), currentSampleRate);

    const auto mode = transportMode.load();
    if (mode == TransportMode::recording)
    {
        // The tracker limit, taken once for the piece: a change the message thread makes meanwhile
        // counts from the next piece, as if it had been made just after this one started.
        const auto limitMode = settings.integer (Setting::recordLimit, std::memory_order_relaxed);
        recorderStopLength = limitMode == RecordLimit::octamed ? std::numeric_limits<int>::max()
                                                               : RecordLimit::maximumLength (limitMode, captureCapacity);
        captureDither = recordingDither.load (std::memory_order_relaxed);
    }
    const bool monitored = mode == TransportMode::monitoring
                        || (mode == TransportMode::recording && heardWhileRecording.load (std::memory_order_relaxed));
    const bool playing = mode == TransportMode::idle && playbackRunning.load();
    // A note played (MIDI) while monitoring sounds over the monitored signal; PLAY pauses instead.
    // The voice is read once for the piece: its rate, note and velocity belong together.
    const auto voice = playbackVoice.load (std::memory_order_relaxed);
    const bool noteOverMonitor = mode == TransportMode::monitoring && playbackRunning.load() && PlayingVoice::noteOf (voice) >= 0;

    const int numChannels = buffer.getNumChannels();
    const float* left = buffer.getReadPointer (0, start);
    const float* right = numChannels >= 2 ? buffer.getReadPointer (1, start) : left;

    // With the Amiga output model on, what is heard goes through its filter before the output
    // gain: the hold and playback loops then fill the block buffer, and the filter writes the
    // output channels from it (writeFiltered).
    outputFilter.select (settings.integer (Setting::amigaModel, std::memory_order_relaxed),
                         settings.isOn (Setting::ledFilter, std::memory_order_relaxed));
    if (outputFilterReset.load (std::memory_order_relaxed) && outputFilterReset.exchange (false))
        outputFilter.reset();
    const bool filtered = outputFilter.isActive() && (monitored || playing);

    // Unfiltered playback writes the first two channels from inside the loop (each sample is read
    // from the input before it is overwritten); the buffer is only asked for write access when
    // it is written.
    float* playbackLeft = nullptr;
    float* playbackRight = nullptr;
    if (playing)
    {
        playbackLeft = filtered ? blockBuffer.data() : buffer.getWritePointer (0, start);
        playbackRight = ! filtered && numChannels >= 2 ? buffer.getWritePointer (1, start) : playbackLeft;
        const float velocity = PlayingVoice::velocityOf (voice);
        state.playbackGain = filtered ? velocity : state.outGain * velocity;
    }

    state.holdPhase = holdPhase.load (std::memory_order_relaxed);
    state.heldValue = heldValue.load (std::memory_order_relaxed);
    state.recordPhase = recordPhase.load (std::memory_order_relaxed);

    // The peak only changes where a new value is taken, plus the held value carried in when the
    // first sample takes none.
    state.peak = numSamples > 0 && ! (state.holdPhase + state.step >= 1.0) ? std::abs (state.heldValue) : 0.0f;

    // A triggered recording still waiting for its signal takes no bytes yet.
    ArmedPiece armed;
    if (mode == TransportMode::recording)
        armed = beginArmedPiece();

    // CLEAN takes its levels band-limited, at the exact instants (CleanHold.cpp); a recording
    // keeps the sampling it started with.
    const auto sampling = mode == TransportMode::recording ? recordingSampling.load (std::memory_order_relaxed)
                                                           : settings.integer (Setting::sampling, std::memory_order_relaxed);
    const KernelHandover::Published* const cleanKernel = sampling == (int32_t) Sampling::clean ? beginCleanPiece (mode, armed)
                                                                                              : nullptr;
    if (cleanKernel == nullptr)
        clean->running = false;

    PlaybackCursor playback;
    if (playing)
        playback = startPlaybackPiece (numSamples, PlayingVoice::rateOf (voice));
    if (cleanKernel != nullptr)
        playback.unchecked = 0; // the playback is all written after the hold

    // The held values go straight into the scope ring, in runs that end where the ring wraps,
    // and to the block buffer when they are heard. During playback the outputs take the
    // interpolated take instead, computed in the same loop while the take's next byte is
    // certainly inside it (the two phases then advance side by side).
    int scopePos = scopeWritePos.load (std::memory_order_relaxed);
    for (int done = 0; done < numSamples;)
    {
        const int run = juce::jmin (numSamples - done, scopeSize - scopePos);
        const RunBuffers buffers { left + done, right + done, blockBuffer.data() + done, &scopeBuffer[(size_t) scopePos],
                                   playing ? playbackLeft + done : nullptr, playing ? playbackRight + done : nullptr };

        if (cleanKernel != nullptr)
        {
            runClean (state, buffers, run, mode == TransportMode::recording, monitored, armed, cleanKernel->kernel);
        }
        else if (mode == TransportMode::recording)
        {
            const int recordFrom = armed.session != 0 ? runArmed (state, buffers, run, armed) : 0;

            // startRecording sets both phases to 0 and both then advance by the same step, so
            // the recorder takes its bytes exactly where the hold takes its values and one phase
            // serves both. Only a reset that a running block overtook can leave them apart; then
            // the recorder keeps counting its own phase.
            // Unheard (a file made into a take) the same recorder runs without writing the output.
            if (recordFrom < run && state.recordPhase == state.holdPhase)
            {
                if (monitored)
                    runHold<RecorderTicks::withTheHold, HoldOutput::held> (state, buffers, recordFrom, run, playback);
                else
                    runHold<RecorderTicks::withTheHold, HoldOutput::none> (state, buffers, recordFrom, run, playback);
            }
            else if (recordFrom < run)
            {
                if (monitored)
                    runHold<RecorderTicks::ownPhase, HoldOutput::held> (state, buffers, recordFrom, run, playback);
                else
                    runHold<RecorderTicks::ownPhase, HoldOutput::none> (state, buffers, recordFrom, run, playback);
            }
        }
        else if (monitored)
        {
            runHold<RecorderTicks::none, HoldOutput::held> (state, buffers, 0, run, playback);
        }
        else
        {
            const int withPlayback = playing ? juce::jlimit (0, run, playback.unchecked - done) : 0;
            if (withPlayback > 0)
                runHold<RecorderTicks::none, HoldOutput::playback> (state, buffers, 0, withPlayback, playback);
            if (withPlayback < run)
                runHold<RecorderTicks::none, HoldOutput::none> (state, buffers, withPlayback, run, playback);
        }

        done += run;
        scopePos = (scopePos + run) & (scopeSize - 1);
    }
    scopeWritePos.store (scopePos, std::memory_order_relaxed);
    peakHeld.store (state.peak, std::memory_order_relaxed);
    if (cleanKernel != nullptr && mode == TransportMode::recording)
        writeCleanTail (state, *cleanKernel);

    if (noteOverMonitor)
    {
        // Added to the held values before the output model and the output gain, as Paula mixes
        // its voices before the filter.
        auto cursor = startPlaybackPiece (numSamples, PlayingVoice::rateOf (voice));
        cursor.unchecked = 0;
        state.playbackGain = PlayingVoice::velocityOf (voice);
        finishPlaybackPiece<true> (numSamples, state, cursor, blockBuffer.data(), blockBuffer.data());
    }

    if (monitored && filtered)
    {
        writeFiltered (buffer, start, numSamples, state.outGain);
    }
    else if (monitored)
    {
        for (int channel = 0; channel < numChannels; ++channel)
            writeScaled (buffer.getWritePointer (channel, start), blockBuffer.data(), state.outGain, numSamples);
    }
    else if (playing)
    {
        const int produced = finishPlaybackPiece<false> (numSamples, state, playback, playbackLeft, playbackRight);
        if (filtered)
        {
            writeFiltered (buffer, start, produced, state.outGain);
        }
        else
        {
            // Channels past the first two get the same samples.
            for (int channel = 2; channel < numChannels; ++channel)
                juce::FloatVectorOperations::copy (buffer.getWritePointer (channel, start), playbackLeft, produced);
        }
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

void AmigaEngine::writeFiltered (juce::AudioBuffer<float>& buffer, int start, int count, float gain) noexcept
{
    // The filter writes the first two channels itself, times the gain; any others copy the first.
    float* const left = buffer.getWritePointer (0, start);
    float* const right = buffer.getNumChannels() >= 2 ? buffer.getWritePointer (1, start) : left;
    outputFilter.process (blockBuffer.data(), count, gain, left, right);
    for (int channel = 2; channel < buffer.getNumChannels(); ++channel)
        juce::FloatVectorOperations::copy (buffer.getWritePointer (channel, start), left, count);
}

template <AmigaEngine::RecorderTicks Recorder, AmigaEngine::HoldOutput Output>
void AmigaEngine::runHold (PieceState& state, const RunBuffers& buffers, int from, int to, PlaybackCursor& playback) noexcept
{
    if (state.step >= 1.0)
        runHoldLoop<Recorder, Output, true> (state, buffers, from, to, playback);
    else
        runHoldLoop<Recorder, Output, false> (state, buffers, from, to, playback);
}

template <AmigaEngine::RecorderTicks Recorder, AmigaEngine::HoldOutput Output, bool SlowerInput>
void AmigaEngine::runHoldLoop (PieceState& state, const RunBuffers& buffers, int from, int to,
                               PlaybackCursor& playback) noexcept
{
    const double step = state.step;
    const float inGain = state.inGain;
    const float* const left = buffers.left;
    const float* const right = buffers.right;
    float* const out = buffers.held;
    float* const outLeft = buffers.outLeft;
    float* const outRight = buffers.outRight;
    [[maybe_unused]] const float outGain = state.playbackGain;
    std::atomic<float>* const scope = buffers.scope;

    double phase = state.holdPhase;
    float held = state.heldValue;
    float peak = state.peak;

    double recorderPhase = state.recordPhase;
    bool recorderRunning = Recorder != RecorderTicks::none && state.recorderRunning;

    [[maybe_unused]] TakeReader reader;
    if constexpr (Output == HoldOutput::playback)
        reader = TakeReader (playback.bytes, playback.phase, playback.step); // from < to: a phase inside the take

    for (int i = from; i < to; ++i)
    {
        phase += step;

        // The mono mix is only needed where a value is taken, about one sample in five.
        if (phase >= 1.0)
        {
            phase -= 1.0;
            [[maybe_unused]] int copies = 0;
            if constexpr (SlowerInput)
                copies = extraBytesDue (phase);
            const float mono = monoMix (left[i], right[i], inGain);
            const int byte = Quantiser::toByte (mono);
            held = Quantiser::toLevel (byte);
            const float magnitude = std::abs (held);
            peak = magnitude > peak ? magnitude : peak;

            if constexpr (Recorder == RecorderTicks::withTheHold)
            {
                if (recorderRunning && ! appendToCapture ((int8_t) byte, mono))
                {
                    recorderRunning = false;
                    recorderPhase = phase; // a stopped recorder's phase stays where it stopped
                }
                if constexpr (SlowerInput)
                {
                    for (int copy = 0; copy < copies && recorderRunning; ++copy)
                    {
                        if (! appendToCapture ((int8_t) byte, mono))
                        {
                            recorderRunning = false;
                            recorderPhase = phase;
                        }
                    }
                }
            }
        }

        scope[i].store (held, std::memory_order_relaxed);

        if constexpr (Output == HoldOutput::held)
            out[i] = held;

        if constexpr (Output == HoldOutput::playback)
        {
            const float value = reader.read() * outGain;
            outLeft[i] = value;
            outRight[i] = value;
        }

        if constexpr (Recorder == RecorderTicks::ownPhase)
        {
            if (recorderRunning)
            {
                recorderPhase += step;
                if (recorderPhase >= 1.0)
                {
                    recorderPhase -= 1.0;
                    const float mono = monoMix (left[i], right[i], inGain);
                    const auto byte = (int8_t) Quantiser::toByte (mono);
                    recorderRunning = appendToCapture (byte, mono);
                    if constexpr (SlowerInput)
                        for (int copies = extraBytesDue (recorderPhase); copies > 0 && recorderRunning; --copies)
                            recorderRunning = appendToCapture (byte, mono);
                }
            }
        }
    }

    state.holdPhase = phase;
    state.heldValue = held;
    state.recordPhase = Recorder == RecorderTicks::withTheHold && recorderRunning ? phase : recorderPhase;
    state.recorderRunning = recorderRunning;
    state.peak = peak;
    if constexpr (Output == HoldOutput::playback)
        playback.phase = reader.getPhase();
}

bool AmigaEngine::appendToCapture (int8_t byte, float level) noexcept
{
    // Acquire: a reset to 0 by startRecording must also hand over the end of the message
    // thread's last copy out of the buffer before byte 0 is rewritten.
    int length = captureLength.load (std::memory_order_acquire);
    if (length >= 0 && length < captureCapacity)
    {
        // Dithered, the byte is its level quantised with the noise of its place in the take.
        if (captureDither != 0)
            byte = (int8_t) Dither::toByte (level, captureDither, (uint32_t) length);
        captureBuffer[(size_t) length] = byte;
        captureLevels[(size_t) length] = level;
        ++length;
        captureLength.store (length, std::memory_order_release);
    }

    if (length >= recorderStopLength)
    {
        // Only a recording still running stops here; a command that already changed the mode
        // keeps its own outcome and no stray finish is raised.
        auto expected = (int32_t) TransportMode::recording;
        if (transportMode.compare_exchange_strong (expected, TransportMode::idle))
            recordingFinished.store (true);
        return false;
    }
    return true;
}

// The two playback helpers are inlined into processPiece: as calls they made the compiler keep
// the piece's values on the stack around them and pass the cursor through memory, about a fifth
// of the cost of a 32-sample playback block.
__attribute__ ((always_inline)) inline AmigaEngine::PlaybackCursor
    AmigaEngine::startPlaybackPiece (int numSamples, float rate) noexcept
{
    PlaybackCursor playback;
    const auto take = recordedSample.claimForPlayback();
    playback.bytes = take.bytes;
    // Playback ends at the end point, which the message thread keeps inside the take; a take
    // published since may be shorter, so the two are compared here all the same.
    const int end = endPoint.load (std::memory_order_relaxed);
    playback.size = end > 0 && end < take.size ? end : take.size;
    playback.step = playbackStep (rate, currentSampleRate);

    // The read index is taken from the phase itself: the message thread writes the two one after
    // the other, and a pair read across its writes must not give a fraction outside [0, 1).
    playback.phase = playPhase.load (std::memory_order_relaxed);

    // The loop is read after the take is claimed: a new take is published after its old loop
    // was cleared, so a loop seen here never belongs to an older take. It is checked all the
    // same, as it is used to index the take.
    const auto loop = TakeLoop::unpacked (playbackLoop.load (std::memory_order_relaxed));
    if (loop.isOn() && loop.start >= 0 && loop.end <= playback.size)
    {
        playback.loopStart = loop.start;
        playback.loopEnd = loop.end;
    }

    // The samples whose read index certainly has a next byte inside the take (and before the
    // loop's end) need neither the end check nor the clamp of the next index. Two steps of
    // margin cover the rounding that adding the step a few thousand times can gather.
    if (playback.phase >= 0.0 && playback.step > 0.0 && playback.size >= 2)
    {
        const double lastSafePhase = (double) ((playback.loopEnd > 0 ? playback.loopEnd : playback.size) - 1);
        if (playback.phase + playback.step * (numSamples + 2) < lastSafePhase)
        {
            playback.unchecked = numSamples; // the usual case, without a division
        }
        else
        {
            const double stepsLeft = (lastSafePhase - playback.phase) / playback.step - 2.0;
            playback.unchecked = stepsLeft > 0.0 ? (int) juce::jmin (stepsLeft, (double) numSamples) : 0;
        }
    }
    return playback;
}

template <bool mixIn>
__attribute__ ((always_inline)) inline int
    AmigaEngine::finishPlaybackPiece (int numSamples, const PieceState& state, const PlaybackCursor& playback,
                                                  float* outLeft, float* outRight) noexcept
{
    const int size = playback.size;
    const int8_t* const bytes = playback.bytes;
    const float* const levels = Quantiser::levelsOfSignedBytes();
    const double step = playback.step;
    double phase = playback.phase;
    const float gain = state.playbackGain;

    // The rest of the piece, sample by sample up to the end of the take; with a loop, the phase
    // goes back by the loop's length each time it reaches the loop's end, and the loop's last
    // byte is blended into its first, so the repeat is seamless.
    const int loopStart = playback.loopStart;
    const int loopEnd = playback.loopEnd;
    const bool looped = loopEnd > 0;
    int produced = juce::jmin (playback.unchecked, numSamples);
    int position = phase < 0.0 ? -1 : (int) phase;
    bool ended = false;

    for (; produced < numSamples; ++produced)
    {
        if (looped && phase >= (double) loopEnd)
        {
            // Exact: phase - loopStart, its remainder and the sum are all representable.
            phase = (double) loopStart + std::fmod (phase - (double) loopStart, (double) (loopEnd - loopStart));
            position = (int) phase;
        }

        if ((unsigned) position >= (unsigned) size)
        {
            ended = true;
            break;
        }

        const int next = looped && position + 1 == loopEnd ? loopStart : juce::jmin (position + 1, size - 1);
        const auto frac = (float) (phase - (double) position);
        const float value = (levels[bytes[position]] * (1.0f - frac) + levels[bytes[next]] * frac) * gain;
        if constexpr (mixIn)
        {
            outLeft[produced] += value;
        }
        else
        {
            outLeft[produced] = value;
            outRight[produced] = value;
        }

        phase += step;
        position = (int) phase;
    }

    // The take stays claimed after the block: the next one finds it claimed already, at the cost
    // of a load instead of a full claim.
    if (commandGeneration.load() == state.generation)
    {
        playPhase.store (phase, std::memory_order_relaxed);
        playPosition.store (position, std::memory_order_relaxed);
        if (ended)
            playbackRunning.store (false);
    }
    return produced;
}
