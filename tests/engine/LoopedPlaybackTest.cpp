// The take's loop: where a requested loop may lie, and playback repeating it as a tracker does,
// sample for sample against a model worked out on its own.

#include "support/EngineProbe.h"
#include "support/PlaybackModel.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
std::vector<int8_t> pattern (int count)
{
    std::vector<int8_t> bytes ((size_t) count);
    for (int i = 0; i < count; ++i)
        bytes[(size_t) i] = (int8_t) ((i * 97 + i / 7) % 256 - 128);
    return bytes;
}
} // namespace

TEST (TakeLoop, LiesEvenlyInTheSavedPartAndIsAtLeastTwoBytes)
{
    struct Case
    {
        const char* label;
        TakeLoop requested;
        int startPoint, size;
        TakeLoop expected;
    };
    const Case cases[] = {
        { "already usable", { 100, 300 }, 0, 1000, { 100, 300 } },
        { "odd offsets move to the next even one", { 101, 299 }, 0, 1000, { 102, 300 } },
        { "offsets count from the start point", { 101, 299 }, 1, 1000, { 101, 299 } },
        { "before the start point", { 0, 50 }, 20, 1000, { 20, 50 } },
        { "past the end of an even saved part", { 900, 5000 }, 0, 1000, { 900, 1000 } },
        { "past the end of an odd saved part", { 900, 5000 }, 0, 1001, { 900, 1000 } },
        { "empty loop grows to two bytes", { 400, 400 }, 0, 1000, {} }, // off stays off
        { "one byte long grows to two", { 400, 401 }, 0, 1000, { 400, 402 } },
        { "start at the very end leaves two bytes", { 999, 1200 }, 0, 1000, { 998, 1000 } },
        { "saved part of two bytes", { 0, 2 }, 8, 10, { 8, 10 } },
        { "saved part of one byte: no loop", { 0, 2 }, 9, 10, {} },
        { "no take: no loop", { 0, 2 }, 0, 0, {} },
        { "off stays off", {}, 0, 1000, {} },
    };
    for (const auto& c : cases)
    {
        const auto got = c.requested.constrainedTo (c.startPoint, c.size);
        EXPECT_EQ (got.start, c.expected.start) << c.label;
        EXPECT_EQ (got.end, c.expected.end) << c.label;
        EXPECT_EQ (TakeLoop::unpacked (got.packed()), got) << c.label;
    }
}

// Most samples are read by the fast loop without end checks; the wrap is taken sample by sample.
// Whatever the rates, block sizes and loops, every sample must be the one worked out on its own,
// and playback never ends by itself.
TEST (LoopedPlayback, RepeatsTheLoopUntilStoppedAtEveryRateAndBlockSize)
{
    struct Case
    {
        const char* label;
        double deviceRate;
        float note;
        bool pal;
        int takeSize, startPoint, loopStart, loopEnd, blockSize;
    };
    const Case cases[] = {
        { "C2 at 44.1 kHz, loop in the middle", 44100.0, 12.0f, true, 3000, 0, 1000, 2000, 512 },
        { "whole take, 32", 44100.0, 12.0f, true, 600, 0, 0, 600, 32 },
        { "two-byte loop, single samples", 48000.0, 24.0f, true, 400, 10, 100, 102, 1 },
        { "two-byte loop at the end, B3 at 22.05 kHz (more than a byte a sample)", 22050.0, 35.0f, false, 401, 1, 397, 399, 7 },
        { "loop from the start point, A3 at 96 kHz, 4096", 96000.0, 33.0f, true, 9000, 200, 200, 8200, 4096 },
        { "C1, odd blocks, short loop", 44100.0, 0.0f, true, 5000, 3, 4001, 4011, 333 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        ProcessorHarness h (c.deviceRate, c.blockSize);
        h.setParameter ("noteIdx", c.note);
        h.setParameter ("palMode", c.pal ? 1.0f : 0.0f);
        const auto bytes = pattern (c.takeSize);
        h.installRecording (bytes);
        h.processor.session().moveStartPoint (c.startPoint);
        h.processor.session().moveLoop ({ c.loopStart, c.loopEnd });
        ASSERT_EQ (h.processor.session().take().loop(), (TakeLoop { c.loopStart, c.loopEnd }));
        h.processor.startPlayback();

        const double step = (double) h.processor.getAmigaRate() / c.deviceRate;
        // Through the first pass and then ten times round the loop at least.
        const int total = (int) ((c.loopEnd - c.startPoint + 10 * (c.loopEnd - c.loopStart)) / step) + 2 * c.blockSize;
        const auto expected = playbackModel (bytes, (double) c.startPoint, step, total, { c.loopStart, c.loopEnd });

        int produced = 0;
        while (produced < total)
        {
            const auto out = h.run (std::vector<float> ((size_t) c.blockSize, 3.0f)); // 3: never a playback level
            for (int i = 0; i < c.blockSize && produced < total; ++i, ++produced)
            {
                ASSERT_EQ (out.getSample (0, i), expected[(size_t) produced]) << "sample " << produced;
                ASSERT_EQ (out.getSample (1, i), expected[(size_t) produced]);
            }
        }
        EXPECT_TRUE (h.processor.engine().isPlaying());
        EXPECT_LT (EngineProbe::playPosition (h.processor.engine()), c.loopEnd + 2);
    }
}

TEST (LoopedPlayback, ALoopSetDuringPlaybackBehindThePositionTakesItBackIntoTheLoop)
{
    ProcessorHarness h (44100.0, 256);
    const auto bytes = pattern (2000);
    h.installRecording (bytes);
    h.processor.startPlayback();
    h.run (std::vector<float> (256 * 20, 0.0f)); // about 960 bytes in
    ASSERT_GT (inspect (h.processor).playPhase(), 600.0);

    h.processor.session().moveLoop ({ 100, 200 });
    for (int block = 0; block < 50; ++block)
    {
        const auto out = h.run (std::vector<float> (256, 3.0f));
        for (int i = 0; i < 256; ++i)
            ASSERT_LE (std::abs (out.getSample (0, i)), 1.0f) << "block " << block << ", sample " << i;
        const double phase = inspect (h.processor).playPhase();
        ASSERT_GE (phase, 100.0);
        ASSERT_LT (phase, 201.0);
    }
    EXPECT_TRUE (h.processor.engine().isPlaying());
}

TEST (LoopedPlayback, TheLoopBelongsToTheTakeAndGoesWithIt)
{
    ProcessorHarness h;
    h.installRecording (pattern (1000));
    h.processor.session().moveLoop ({ 100, 500 });
    ASSERT_TRUE (h.processor.session().take().loop().isOn());

    h.installRecording (pattern (1000)); // a new take, same length
    EXPECT_FALSE (h.processor.session().take().loop().isOn());

    h.processor.session().moveLoop ({ 100, 500 });
    h.processor.clearRecording();
    EXPECT_FALSE (h.processor.session().take().loop().isOn());

    // Without a loop, playback ends at the take's end as always.
    h.installRecording (pattern (100));
    h.processor.startPlayback();
    h.run (std::vector<float> (4096, 0.0f));
    EXPECT_FALSE (h.processor.engine().isPlaying());

    // A start point moved past the loop's start takes the loop along.
    h.processor.session().moveLoop ({ 10, 60 });
    h.processor.session().moveStartPoint (31);
    EXPECT_EQ (h.processor.session().take().loop(), (TakeLoop { 31, 61 }));
}
