/*
 * Records through the real processor and checks which bytes land in the capture, when the engine
 * stops by itself and what finishRecording turns into a take. Input goes in block by block; the
 * recorder adds rate / 44100 to a phase for each sample and stores one byte each time it passes 1.
 * The capture belongs to the running recording, and finishRecording makes it the take and labels
 * it with the current note and clock. The limit modes decide whether a long recording stops, and
 * at which length.
 */
#include "amiga/Quantiser.h"
#include "support/EngineProbe.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// The index is a running sample number, not a position in the block, so the tone goes on smoothly
// over block borders.
float toneAt (long long i) { return 0.7f * (float) std::sin ((double) i * 0.05); }

// The expected seconds are the length in bytes over the rate: 130560 / 8287.14 is about 15.75 s at
// C2.
struct LimitCase
{
    const char* label;
    int32_t limitMode;
    int expectedLength;
    double expectedSeconds;
    float note;
};

/** Records until the engine stops itself; returns the seconds of input it took. */
double recordUntilAutomaticStop (ProcessorHarness& h, int blockSize, bool& stoppedMidBlock)
{
    h.processor.startRecording();
    long long samples = 0;
    stoppedMidBlock = false;

    // The bound of ten million samples, about 227 s, ends the loop if the recorder never stops.
    while (h.processor.engine().getMode() == TransportMode::recording && samples < 10'000'000)
    {
        // Read before the block runs, since the check after the stop needs the length from the
        // block's start.
        const int before = h.processor.engine().getCaptureLength();
        std::vector<float> input ((size_t) blockSize);
        for (auto& x : input)
            x = toneAt (h.fedSoFar++);
        const auto out = h.run (input);
        // Whole blocks are counted, including the one in which the recorder stopped, so the result
        // can be up to 4096 / 44100 = 0.093 s too long. The callers' tolerance of 0.1 s allows for
        // that.
        samples += blockSize;

        if (h.processor.engine().getMode() != TransportMode::recording)
        {
            // The block would have held more bytes than the limit left room for.
            const double bytesPerSample = h.processor.getAmigaRate() / 44100.0;
            // At C2 a block of 4096 samples brings about 769 bytes. The OKTALYZER case enters its
            // last block with 130080, and 130080 + 769 - 2 is more than 130560, so the stop fell
            // inside the block. The 2 allows for rounding.
            stoppedMidBlock = before + (int) (bytesPerSample * blockSize) - 2 > h.processor.engine().getCaptureLength();

            // The whole block is still monitor output: its last sample is the held value.
            EXPECT_EQ (out.getSample (0, blockSize - 1), inspect (h.processor).heldValue());
        }
    }
    return (double) samples / 44100.0;
}
} // namespace

TEST (Recorder, StopsAtTheTrackerLimitInTheMiddleOfABlock)
{
    const LimitCase cases[] = {
        { "OKTALYZER at C2", RecordLimit::oktalyzer, 130560, 15.75, 12.0f },
        { "PROTRACKER at C2", RecordLimit::protracker, 131070, 15.82, 12.0f },
        { "OKTALYZER at B3", RecordLimit::oktalyzer, 130560, 4.16, 35.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        ProcessorHarness h (44100.0, 4096);
        h.setParameter ("noteIdx", c.note);
        h.processor.settings().set (Setting::recordLimit, c.limitMode);

        bool midBlock = false;
        const double seconds = recordUntilAutomaticStop (h, 4096, midBlock);

        EXPECT_TRUE (midBlock);
        EXPECT_EQ (h.processor.engine().getCaptureLength(), c.expectedLength);
        EXPECT_EQ (h.processor.engine().getMode(), TransportMode::idle);
        EXPECT_TRUE (h.processor.engine().hasStoppedAtLimit());
        EXPECT_NEAR (seconds, c.expectedSeconds, 0.1);

        (void) h.processor.engine().takeStopAtLimit();
        // The engine is already idle, but the capture becomes the take only through this call.
        h.processor.finishRecording();
        EXPECT_EQ (h.processor.engine().getTake().size(), c.expectedLength);
    }
}

TEST (Recorder, RecordedBytesAreTheMonitoredStaircase)
{
    ProcessorHarness h (44100.0, 512);
    h.processor.startRecording();

    std::vector<float> monitored;
    for (int block = 0; block < 20; ++block)
    {
        // Blocks of 333 samples are shorter than the prepared 512 and no multiple of the byte
        // period, so the phase has to carry over from block to block.
        std::vector<float> input (333);
        for (auto& x : input)
            x = toneAt (h.fedSoFar++);
        const auto out = h.run (input);
        for (int i = 0; i < 333; ++i)
            monitored.push_back (out.getSample (0, i));
    }
    h.processor.finishRecording();

    // Each byte is 127 x the held value at the sample the hold took it.
    std::vector<int8_t> steps;
    double phase = 0.0;
    for (size_t i = 0; i < monitored.size(); ++i)
    {
        // The same count as in the recorder: the first byte falls on the sixth sample, where the
        // phase reaches 1.13 and goes on from 0.13. All 6660 samples give 1251 bytes.
        phase += (3546895.0f / 428.0f) / 44100.0;
        if (phase >= 1.0)
        {
            phase -= 1.0;
            // The monitor output is a byte divided by 127. Multiplying back can miss the whole
            // number by a float error, so it is rounded and not cut off.
            steps.push_back ((int8_t) juce::roundToInt (monitored[i] * 127.0f));
        }
    }

    ASSERT_EQ (h.processor.engine().getTake().size(), (int) steps.size());
    for (int i = 0; i < (int) steps.size(); ++i)
        ASSERT_EQ (h.processor.engine().getTake()[i], steps[(size_t) i]) << i;
}

TEST (Recorder, SwitchingFromOctamedStopsAtTheNextTickWithoutCutting)
{
    ProcessorHarness h (44100.0, 4096);
    h.processor.settings().set (Setting::recordLimit, RecordLimit::octamed);
    h.processor.startRecording();
    // Single samples, because each adds at most one byte; the loop therefore stops at exactly
    // 200000.
    while (h.processor.engine().getCaptureLength() < 200000)
        h.run (std::vector<float> (1, 0.1f));
    ASSERT_EQ (h.processor.engine().getCaptureLength(), 200000);

    h.processor.settings().set (Setting::recordLimit, RecordLimit::protracker);
    h.run (std::vector<float> (4096, 0.1f));
    // The length is already beyond the 131070 of the new mode. The recorder stores the byte of the
    // next tick, then sees the limit and stops, and the bytes recorded so far all stay.
    EXPECT_EQ (h.processor.engine().getCaptureLength(), 200001);
    EXPECT_EQ (h.processor.engine().getMode(), TransportMode::idle);
    EXPECT_TRUE (h.processor.engine().hasStoppedAtLimit());
}

TEST (Recorder, OctamedFillsTheCaptureAndKeepsRecording)
{
    ProcessorHarness h (44100.0, 8192);
    h.processor.settings().set (Setting::recordLimit, RecordLimit::octamed);
    h.processor.startRecording();
    long long samples = 0;
    while (h.processor.engine().getCaptureLength() < 960000)
    {
        h.run (std::vector<float> (8192, -0.2f));
        samples += 8192;
    }
    // 960000 bytes at 8287.14 a second take 115.84 s, rounded up to a whole block of 0.19 s.
    EXPECT_NEAR ((double) samples / 44100.0, 115.8, 0.2);
    h.run (std::vector<float> (8192, -0.2f));
    EXPECT_EQ (h.processor.engine().getCaptureLength(), 960000);
    EXPECT_EQ (h.processor.engine().getMode(), TransportMode::recording);
    EXPECT_FALSE (h.processor.engine().hasStoppedAtLimit());
}

// A mode with no limit of its own gets the capture's capacity as its limit. Unlike OCTAMED, which
// stays in recording mode with a full capture, it stops and reports it.
TEST (Recorder, AnUnknownLimitModeStopsWhenTheCaptureIsFull)
{
    ProcessorHarness h (44100.0, 8192);
    h.processor.settings().set (Setting::recordLimit, 7);
    h.processor.startRecording();
    while (h.processor.engine().getMode() == TransportMode::recording)
        h.run (std::vector<float> (8192, 0.4f));
    EXPECT_EQ (h.processor.engine().getCaptureLength(), 960000);
    EXPECT_TRUE (h.processor.engine().hasStoppedAtLimit());
}

// The tuning is read when recording finishes, not when it starts: the bytes were taken at the old
// rate, yet the take carries note 13 and NTSC.
TEST (Recorder, FinishLabelsTheTakeWithTheNoteAndClockCurrentThen)
{
    ProcessorHarness h;
    h.processor.startRecording();
    h.run (std::vector<float> (2000, 0.25f));
    h.setParameter ("noteIdx", 13.0f);
    h.setParameter ("palMode", 0.0f);
    h.processor.finishRecording();

    EXPECT_EQ (h.processor.engine().getMode(), TransportMode::idle);
    EXPECT_EQ (h.processor.engine().getTakeTuning().note, 13);
    EXPECT_FALSE (h.processor.engine().isTakePal());
    EXPECT_EQ (h.processor.engine().getTakeRate(), 3579545.0f / 404.0f);
    EXPECT_EQ (h.processor.engine().getTake().size(), h.processor.engine().getCaptureLength());
    EXPECT_EQ (h.processor.engine().getTake()[0], (int8_t) juce::roundToInt (0.25f * 127.0f));
}

// Note 0 moves the phase by only 0.094 a sample, so the first byte would come at the eleventh
// sample. After three there is none, and the empty take still replaces the earlier one of 100
// bytes.
TEST (Recorder, FinishBeforeTheFirstTickGivesAnEmptyTake)
{
    ProcessorHarness h;
    h.makeRecording (100);
    h.setParameter ("noteIdx", 0.0f);
    h.processor.startRecording();
    h.run (std::vector<float> (3, 0.5f));
    h.processor.finishRecording();
    EXPECT_TRUE (h.processor.engine().getTake().empty());
    EXPECT_EQ (h.processor.engine().getTakeTuning().note, 0);
    EXPECT_EQ (h.processor.engine().getTakeRate(), 3546895.0f / 856.0f);
}

// Clearing sets the length of take and capture to 0 without giving up the memory.
TEST (Recorder, ClearKeepsTheReservedStorage)
{
    ProcessorHarness h;
    h.makeRecording (5000);
    const auto capacity = h.processor.engine().getTake().capacity();
    h.processor.clearRecording();
    EXPECT_TRUE (h.processor.engine().getTake().empty());
    EXPECT_EQ (h.processor.engine().getTake().capacity(), capacity);
    EXPECT_EQ (h.processor.engine().getCaptureLength(), 0);
}

// The recorder normally takes its bytes where the hold takes its values (both phases start at 0
// together). If a reset was overtaken by a running block the two phases differ; the recorder
// then keeps its own phase, and the bytes are those of a recorder counting on its own.
TEST (Recorder, APhaseApartFromTheHoldStillTakesItsOwnTicks)
{
    for (const double recorderStart : { 0.0, 0.31, 0.999 })
    {
        SCOPED_TRACE (recorderStart);
        ProcessorHarness h;
        h.processor.settings().set (Setting::recordLimit, RecordLimit::octamed);
        h.processor.startRecording();
        // Set after startRecording, which puts both phases at 0. From 0.31 the first byte comes at
        // the fourth sample, from 0.999 at the first, while the hold still takes its own at the
        // sixth.
        inspect (h.processor).setRecordPhase (recorderStart);

        const double step = (double) h.processor.getAmigaRate() / 44100.0;
        std::vector<int8_t> expected;
        double phase = recorderStart;
        for (long long i = 0; i < 5000; ++i)
        {
            phase += step;
            if (phase >= 1.0)
            {
                phase -= 1.0;
                // The same arithmetic as the mono mix of two equal channels, so that the bytes can
                // be compared exactly.
                const float sample = toneAt (i);
                expected.push_back ((int8_t) Quantiser::toByte ((sample + sample) * 0.5f));
            }
        }

        h.feed (5000, 333, toneAt);
        ASSERT_EQ (h.processor.engine().getCaptureLength(), (int) expected.size());
        for (size_t k = 0; k < expected.size(); ++k)
            ASSERT_EQ (inspect (h.processor).captureBytes()[k], expected[k]) << k;
        // Exact equality holds because the test adds and subtracts in the same order as the
        // recorder, which gives the same rounding errors.
        EXPECT_EQ (inspect (h.processor).recordPhase(), phase);
    }
}
