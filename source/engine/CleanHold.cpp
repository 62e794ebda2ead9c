// CLEAN sampling on the audio thread: the mono input into the ring, the hold that runs behind it
// taking the band-limited value at each Amiga sample's exact instant, the recorder and its
// trigger on those values, and what a stop needs to finish the take. Nothing here allocates,
// locks or calls into the system, except finishCleanTail (message thread).

#include "engine/CleanState.h"
#include "engine/DenormalFlush.h"
#include "engine/MonoMix.h"
#include "engine/PieceState.h"
#include "amiga/Dither.h"
#include "amiga/Quantiser.h"

#include <algorithm>
#include <cmath>
#include <thread>

const KernelHandover::Published* AmigaEngine::beginCleanPiece (int32_t mode, const ArmedPiece& armed) noexcept
{
    auto& c = *clean;
    // No kernel yet, or one too long for the ring (a device far above 384 kHz at the lowest
    // notes): HOLD runs instead.
    const auto* published = cleanKernels.claim();
    if (published == nullptr || published->kernel.windowLength() + published->kernel.halfWidth() > CleanState::ringSize / 2)
    {
        c.running = false;
        return nullptr;
    }

    // Starting afresh (or after HOLD ran): what the ring holds is long past; silence instead.
    const int64_t behind = published->kernel.halfWidth();
    if (! c.running || c.head - c.cursor.position > CleanState::ringSize / 2)
    {
        std::fill (c.ring.begin(), c.ring.end(), 0.0f);
        c.cursor.position = c.head - behind;
    }
    c.running = true;

    // A recording started since the last piece starts at this piece's first sample, as HOLD's
    // does; its bytes are appended from there, or from the trigger's pre-roll.
    if (mode == TransportMode::recording)
    {
        const auto starts = recordingStarts.load();
        if (starts != c.seenStarts)
        {
            c.seenStarts = starts;
            c.cursor.recordFrom = c.head;
            c.cursor.appendFrom = armed.session != 0 ? CleanCursor::never : c.head;
        }
    }
    return published;
}

void AmigaEngine::runClean (PieceState& state, const RunBuffers& buffers, int count, bool recording, bool heard,
                            ArmedPiece& armed, const BandLimitedInterpolator& kernel) noexcept
{
    auto& c = *clean;
    const int64_t head = c.head;

    // The run's mono mix into the ring first, in at most two stretches that do not wrap: plain
    // loops the compiler vectorises.
    const float inGain = state.inGain;
    for (int i = 0; i < count;)
    {
        const auto first = (int) ((head + i) & (CleanState::ringSize - 1));
        const int length = std::min (count - i, CleanState::ringSize - first);
        float* const once = c.ring.data() + first;
        float* const twice = once + CleanState::ringSize;
        const float* const left = buffers.left + i;
        const float* const right = buffers.right + i;
        for (int k = 0; k < length; ++k)
        {
            const float mono = monoMix (left[k], right[k], inGain);
            once[k] = mono;
            twice[k] = mono;
        }
        i += length;
    }
    c.head = head + count;

    // Then the hold behind it, in locals that stay in registers across the kernel's calls.
    const int64_t behind = kernel.halfWidth();
    const double step = state.step;
    const double stepInverse = 1.0 / step;
    CleanCursor cursor = c.cursor;
    float held = state.heldValue;
    float peak = state.peak;
    bool running = state.recorderRunning;

    const auto windowAt = [&c] (int64_t first) { return c.windowAt (first); };
    const auto take = [&] (float level, int64_t sample) {
        const int byte = Quantiser::toByte (level);
        held = Quantiser::toLevel (byte);
        peak = std::max (peak, std::abs (held));
        if (! recording || sample < cursor.recordFrom)
            return;
        if (armed.session != 0)
            preRoll->push ((int8_t) byte, level, sample);
        else if (running && sample >= cursor.appendFrom)
            running = appendToCapture ((int8_t) byte, level);
    };

    for (int from = 0; from < count; from += CleanState::stretch)
    {
        const int to = std::min (count, from + CleanState::stretch);

        // The stretch's instants (a phase reset at a recording's start included): the hold
        // advances over input sample p on the stretch's sample p + behind - head, or on its first
        // when it is further behind ...
        int found = 0;
        const int64_t end = head + to - behind; // the hold advances up to here in this stretch
        while (cursor.position < end && found < CleanState::instantsPerStretch)
            cursor.advance (step, stepInverse, [&] (int64_t below, double fraction, int64_t sample) {
                c.instants[(size_t) found++] = { std::max (from, (int) (sample + behind - head)), below, fraction, sample };
            });

        // ... their values, two by two ...
        int valued = 0;
        for (; valued + 1 < found; valued += 2)
        {
            const auto& first = c.instants[(size_t) valued];
            const auto& second = c.instants[(size_t) valued + 1];
            CleanCursor::valuesAt (kernel, windowAt, first.below, first.fraction, second.below, second.fraction,
                                   c.values[(size_t) valued], c.values[(size_t) valued + 1]);
        }
        if (valued < found)
        {
            const auto& last = c.instants[(size_t) valued];
            c.values[(size_t) valued] = CleanCursor::valueAt (kernel, windowAt, last.below, last.fraction);
        }

        // ... and the bytes, the scope and what is heard: between two instants the held value
        // stays, so it is written in runs ...
        if (armed.session == 0)
        {
            int i = from;
            const auto hold = [&] (int until) {
                if (heard)
                    std::fill (buffers.held + i, buffers.held + until, held);
                for (; i < until; ++i)
                    buffers.scope[i].store (held, std::memory_order_relaxed);
            };
            for (int k = 0; k < found; ++k)
            {
                const auto& instant = c.instants[(size_t) k];
                hold (instant.at);
                take (c.values[(size_t) k], instant.sample);
            }
            hold (to);
            continue;
        }

        // ... or, armed, sample by sample with the trigger, which watches the input itself as
        // HOLD's does; the take then holds the bytes of the pre-roll's samples and goes on from
        // there as the hold behind reaches them.
        int next = 0;
        for (int i = from; i < to; ++i)
        {
            for (; next < found && c.instants[(size_t) next].at == i; ++next)
                take (c.values[(size_t) next], c.instants[(size_t) next].sample);

            buffers.scope[i].store (held, std::memory_order_relaxed);
            if (heard)
                buffers.held[i] = held;

            const int64_t now = head + i;
            if (armed.session != 0 && ! armed.disarmed && now >= cursor.recordFrom)
            {
                const float mono = *c.windowAt (now);
                if (std::abs (mono) >= armed.level && fireTrigger (armed))
                {
                    const int64_t firstKept = now - armed.preRollSamples;
                    preRoll->forEachSince (firstKept, [&] (int8_t byte, float level) {
                        running = running && appendToCapture (byte, level);
                    });
                    // The instants found ahead of this sample are appended from here on too.
                    cursor.appendFrom = std::max (firstKept, next < found ? c.instants[(size_t) next].sample : cursor.position);
                }
            }
        }
    }

    c.cursor = cursor;
    state.heldValue = held;
    state.peak = peak;
    state.recorderRunning = running;
}

void AmigaEngine::writeCleanTail (const PieceState& state, const KernelHandover::Published& published) noexcept
{
    auto& c = *clean;
    cleanTailBeingWritten.store (c.tailSlot);
    if (cleanTailBeingRead.load() == c.tailSlot)
    {
        cleanTailBeingWritten.store (-1, std::memory_order_release);
        return; // the message thread is finishing the take from this slot: it stays as it is
    }
    auto& tail = cleanTails[(size_t) c.tailSlot];
    tail.recording = c.seenStarts;
    tail.running = state.recorderRunning;
    tail.length = captureLength.load (std::memory_order_relaxed); // written by this thread only
    tail.limit = std::min (recorderStopLength, captureCapacity);
    tail.step = state.step;
    tail.kernelNumber = published.number;
    tail.cursor = c.cursor;
    tail.end = c.head;
    // The values still to come reach back halfWidth() samples before the hold's position.
    tail.first = c.cursor.position - published.kernel.halfWidth();
    const int64_t span = tail.end - tail.first;
    tail.complete = span >= 0 && span <= CleanTail::maximumSpan && span < CleanState::ringSize;
    tail.span = tail.complete ? (int) span : 0;
    std::copy_n (c.windowAt (tail.first), tail.span, tail.samples.begin());
    cleanTailIndex.store (c.tailSlot, std::memory_order_release);
    cleanTailBeingWritten.store (-1, std::memory_order_release);
    c.tailSlot ^= 1;
}

int AmigaEngine::finishCleanTail()
{
    // Without a piece of this recording (none ran yet, or only one still under way from the
    // last), or with a capture emptied since the last piece (a command that cleared it while a
    // piece ran), the take is what the capture holds now, as after HOLD.
    const int index = cleanTailIndex.load (std::memory_order_acquire);
    if (index < 0)
        return captureLength.load (std::memory_order_acquire);
    // The slot is this thread's until the take is finished: no piece writes it meanwhile, and one
    // writing it now is waited for (a piece's copy of a few thousand samples).
    cleanTailBeingRead.store (index);
    const struct Release
    {
        std::atomic<int32_t>& slot;
        ~Release() { slot.store (-1, std::memory_order_release); }
    } release { cleanTailBeingRead };
    while (cleanTailBeingWritten.load() == index)
        std::this_thread::yield();

    const int captured = captureLength.load (std::memory_order_acquire);
    if (cleanTails[(size_t) index].recording != recordingStarts.load()
        || captured < cleanTails[(size_t) index].length)
        return captured;
    const auto& tail = cleanTails[(size_t) index];
    const auto* const tailKernel = cleanKernels.find (tail.kernelNumber);
    if (! tail.complete || ! tail.running || tailKernel == nullptr)
        return tail.length;

    // The samples the hold's remaining instants reach, then silence.
    const auto& kernel = *tailKernel;
    std::vector<float> samples ((size_t) tail.span + (size_t) (2 * kernel.windowLength()) + 2, 0.0f);
    std::copy (tail.samples.begin(), tail.samples.begin() + tail.span, samples.begin());
    const auto windowAt = [&] (int64_t first) { return samples.data() + (first - tail.first); };

    auto cursor = tail.cursor;
    const uint32_t seed = getRecordingDither();
    bool running = true;
    const auto take = [&] (float level, int64_t sample) {
        if (! running || sample < cursor.appendFrom || sample < cursor.recordFrom)
            return;
        finishedTailBytes.push_back ((int8_t) Dither::toByte (level, seed, (uint32_t) (tail.length + (int) finishedTailBytes.size())));
        finishedTailLevels.push_back (level);
        running = tail.length + (int) finishedTailBytes.size() < tail.limit;
    };
    const ScopedDenormalFlush flushDenormals; // the audio thread's arithmetic, in its mode
    while (running && cursor.position < tail.end)
        cursor.advance (tail.step, 1.0 / tail.step, [&] (int64_t below, double fraction, int64_t sample) {
            take (CleanCursor::valueAt (kernel, windowAt, below, fraction), sample);
        });
    return tail.length;
}
