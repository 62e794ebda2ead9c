/*
 * Plays takes through the real processor and compares the output, mostly by exact float equality,
 * with playbackModel, which works each sample out from the bytes, a start phase and a step in
 * bytes per sample. A test installs a take, may move the start point, calls startPlayback and then
 * runs blocks; the samples written by playback must match the model, and the samples after the end
 * must still be the input. The other tests cover how the engine's playing flag, play phase and
 * play position behave when playback is stopped, paused by monitoring or recording, or left beyond
 * the end of a shorter take.
 */
#include "support/EngineProbe.h"
#include "support/PlaybackModel.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// The values run from -127 to 127 and never reach -128, so divided by 127 they stay within -1 to
// 1. Neighbouring bytes always differ (the first two are -127 and -114), so reading one byte too
// early or too late changes the result.
std::vector<int8_t> ramp (int count)
{
    std::vector<int8_t> bytes ((size_t) count);
    for (int i = 0; i < count; ++i)
        bytes[(size_t) i] = (int8_t) ((i * 13) % 255 - 127);
    return bytes;
}

// About 8287.14 bytes a second, or 0.187917 bytes per output sample. The first division is done in
// float and only then widened; the comparisons below are exact, so doing it in double could shift
// the phase enough to fail them.
constexpr double c2PalStep = (double) (3546895.0f / 428.0f) / 44100.0;
} // namespace

TEST (Playback, InterpolatesAtTheRecordedRateFromTheStartPoint)
{
    ProcessorHarness h;
    const auto bytes = ramp (400);
    h.installRecording (bytes);
    h.setParameter ("noteIdx", 30.0f); // the note selected now does not change the pitch
    h.processor.session().moveStartPoint (100);
    h.processor.startPlayback();

    // The input is a constant 9.0, far outside the range of playback, so a sample that playback
    // failed to overwrite would show at once.
    const auto out = h.run (std::vector<float> (512, 9.0f));
    const auto expected = playbackModel (bytes, 100.0, c2PalStep, 512);
    ASSERT_EQ (expected.size(), 512u);
    // The first sample is read before the phase moves on, so it is the start byte with no
    // blending: bytes[100] is 1300 % 255 - 127 = -102, giving -102/127.
    EXPECT_EQ (out.getSample (0, 0), (float) bytes[100] / 127.0f);
    for (int j = 0; j < 512; ++j)
    {
        ASSERT_EQ (out.getSample (0, j), expected[(size_t) j]) << j;
        ASSERT_EQ (out.getSample (1, j), expected[(size_t) j]) << j;
    }
    // The phase counts bytes from the beginning of the take, not from the start point: 100 + 512 x
    // 0.187917 is about 196.21. The position is its whole part, 196.
    EXPECT_NEAR (inspect (h.processor).playPhase(), 100.0 + 512 * 0.187917, 1e-3);
    EXPECT_EQ (EngineProbe::playPosition (h.processor.engine()), (int) inspect (h.processor).playPhase());
}

TEST (Playback, EachByteSoundsForFiveOrSixSamples)
{
    ProcessorHarness h;
    h.installRecording (ramp (50));
    h.processor.startPlayback();
    const auto out = h.run (std::vector<float> (200, 0.0f));
    (void) out;

    // One byte lasts 1 / 0.187917 = 5.32 samples, hence runs of 5 or 6. The phase is 0.94 after
    // five samples and 1.13 after six, so the first run is 6; it passes 2 at the eleventh sample,
    // so the second is 5. The 200 samples cover about 37 bytes, which stays inside the 50-byte
    // take.
    double phase = 0.0;
    int previousPos = 0, runLength = 0;
    for (int j = 0; j < 200; ++j)
    {
        phase += c2PalStep;
        const int pos = (int) phase;
        ++runLength;
        if (pos != previousPos)
        {
            EXPECT_TRUE (runLength == 5 || runLength == 6) << j;
            runLength = 0;
            previousPos = pos;
        }
    }
}

TEST (Playback, EndsMidBlockAndLeavesTheRestOfTheBlockUntouched)
{
    ProcessorHarness h;
    const auto bytes = ramp (30);
    h.installRecording (bytes);
    h.processor.session().moveStartPoint (20);
    h.processor.startPlayback();

    // Each input sample has its own value, so the check after the end also shows that the rest of
    // the block was not shifted or repeated.
    std::vector<float> input (512);
    for (int i = 0; i < 512; ++i)
        input[(size_t) i] = 0.001f * (float) i;
    const auto out = h.run (input);
    const auto expected = playbackModel (bytes, 20.0, c2PalStep, 512);

    // Ten bytes left at 0.187917 bytes a sample: playback ends after 54 samples.
    ASSERT_EQ (expected.size(), 54u);
    for (size_t j = 0; j < expected.size(); ++j)
        ASSERT_EQ (out.getSample (0, (int) j), expected[j]) << j;
    // The last byte is blended with itself.
    EXPECT_EQ (out.getSample (0, 53), (float) bytes[29] / 127.0f);
    for (int j = 54; j < 512; ++j)
        ASSERT_EQ (out.getSample (1, j), input[(size_t) j]) << j;

    EXPECT_FALSE (h.processor.engine().isPlaying());
}

// Stopping sets phase and position to 0, not to the start point. The start point belongs to the
// session and is applied again by the next startPlayback.
TEST (Playback, StopRewindsButTheNextStartUsesTheStartPoint)
{
    ProcessorHarness h;
    const auto bytes = ramp (1000);
    h.installRecording (bytes);
    h.processor.session().moveStartPoint (250);
    h.processor.startPlayback();
    h.run (std::vector<float> (100, 0.0f));

    h.processor.stopPlayback();
    EXPECT_FALSE (h.processor.engine().isPlaying());
    EXPECT_EQ (EngineProbe::playPosition (h.processor.engine()), 0);
    EXPECT_EQ (inspect (h.processor).playPhase(), 0.0);

    // With playback stopped and no monitoring the block passes through unchanged.
    const auto idle = h.run (std::vector<float> (8, 0.5f));
    EXPECT_EQ (idle.getSample (0, 7), 0.5f);

    h.processor.startPlayback();
    const auto out = h.run (std::vector<float> (8, 0.5f));
    EXPECT_EQ (out.getSample (0, 0), (float) bytes[250] / 127.0f);
}

TEST (Playback, StartWithoutARecordingDoesNothing)
{
    ProcessorHarness h;
    h.processor.startPlayback();
    EXPECT_FALSE (h.processor.engine().isPlaying());
}

TEST (Playback, OutputGainScalesPlayback)
{
    ProcessorHarness h;
    // Three equal bytes of full level make the blend constant at 1.0, so the output is the gain
    // factor alone: 10 to the power of -0.6, about 0.251.
    h.installRecording ({ 127, 127, 127 });
    h.setParameter ("outGain", -12.0f);
    h.processor.startPlayback();
    const auto out = h.run (std::vector<float> (4, 0.0f));
    EXPECT_EQ (out.getSample (0, 0), std::pow (10.0f, -12.0f * 0.05f) * 1.0f);
}

TEST (Playback, PausesWhileMonitoringOrRecordingAndResumesOverTheNewTake)
{
    ProcessorHarness h;
    const auto bytes = ramp (2000);
    h.installRecording (bytes);
    h.processor.startPlayback();
    h.run (std::vector<float> (64, 0.0f));
    // After 64 samples the phase is about 12.03, so the position to be kept is 12.
    const int position = EngineProbe::playPosition (h.processor.engine());

    h.processor.startMonitoring();
    h.run (std::vector<float> (512, 0.0f));
    EXPECT_EQ (EngineProbe::playPosition (h.processor.engine()), position);
    EXPECT_TRUE (h.processor.engine().isPlaying());

    // A new recording made while the flag stays set: playback goes on over it from where it was.
    h.processor.startRecording();
    h.run (std::vector<float> (2048, 0.5f));
    h.processor.finishRecording();
    EXPECT_TRUE (h.processor.engine().isPlaying());
    const int newSize = h.processor.engine().getTake().size();
    // The four samples checked below move on by less than one byte. The margin of 4 keeps them and
    // the following byte they blend with inside the new take, so the end of the take plays no part
    // here.
    ASSERT_GT (newSize, position + 4);
    const std::vector<int8_t> newTake (h.processor.engine().getTake().begin(), h.processor.engine().getTake().end());
    // The phase has to be read before the next run, which moves it on. The model then starts from
    // the same fraction of a byte as the engine does.
    const double phase = inspect (h.processor).playPhase();

    const auto out = h.run (std::vector<float> (4, 0.0f));
    const auto expected = playbackModel (newTake, phase, c2PalStep, 4);
    for (int j = 0; j < 4; ++j)
        EXPECT_EQ (out.getSample (0, j), expected[(size_t) j]) << j;
}

TEST (Playback, EndsAtOnceWhenThePositionIsBeyondAShorterNewTake)
{
    ProcessorHarness h;
    h.installRecording (ramp (3000));
    h.processor.session().moveStartPoint (2500);
    h.processor.startPlayback();
    h.run (std::vector<float> (16, 0.0f));

    // Installing a take does not reset the play phase, which is still about 2503 and so far beyond
    // the new 100 bytes. The very first sample of the next block must already be the untouched
    // input.
    h.installRecording (ramp (100));
    const auto out = h.run (std::vector<float> (16, 0.25f));
    EXPECT_FALSE (h.processor.engine().isPlaying());
    EXPECT_EQ (out.getSample (0, 0), 0.25f);
}

TEST (Playback, APhaseAndPositionWrittenApartNeverLeaveTheRange)
{
    // What the audio thread can see when it reads the pair between the message thread's two
    // stores: a new position with the old phase.
    ProcessorHarness h;
    const auto bytes = ramp (1000);
    h.installRecording (bytes);
    h.processor.startPlayback();
    inspect (h.processor).setPlayPhase (600.25);
    inspect (h.processor).setPlayPosition (3);

    const auto out = h.run (std::vector<float> (64, 0.0f));
    // The model starts from the phase alone, so equality shows that the phase decides what is read
    // and the position of 3 has no influence on the sound.
    const auto expected = playbackModel (bytes, 600.25, c2PalStep, 64);
    for (int j = 0; j < 64; ++j)
    {
        ASSERT_LE (std::abs (out.getSample (0, j)), 1.0f) << j;
        ASSERT_EQ (out.getSample (0, j), expected[(size_t) j]) << j;
    }

    inspect (h.processor).setPlayPhase (-20.0); // a start point before the take ends playback at once
    inspect (h.processor).setPlayPosition (5);
    const auto ended = h.run (std::vector<float> (8, 0.25f));
    EXPECT_EQ (ended.getSample (0, 0), 0.25f);
    EXPECT_FALSE (h.processor.engine().isPlaying());
}

// The playback loop reads most of a block without end checks, alongside the hold, and keeps the
// read position from sample to sample; whatever the rates, block sizes and start points, every
// sample must still be the one worked out on its own, through the end of the take.
TEST (Playback, MatchesTheSampleBySampleModelAtEveryRateAndBlockSize)
{
    struct Case
    {
        const char* label;
        double deviceRate;
        float recordedNote;
        bool pal;
        int takeSize;
        int startPoint;
        int blockSize;
    };
    const Case cases[] = {
        { "C1 at 44.1 kHz, 512", 44100.0, 0.0f, true, 3000, 0, 512 },
        { "B3 NTSC at 22.05 kHz: more than one byte a sample", 22050.0, 35.0f, false, 5000, 17, 512 },
        { "B3 NTSC at 22.05 kHz, single samples", 22050.0, 35.0f, false, 700, 3, 1 },
        { "C2 at 48 kHz, odd blocks", 48000.0, 12.0f, true, 4001, 2000, 7 },
        { "C2 at 44.1 kHz, 32", 44100.0, 12.0f, true, 2500, 1, 32 },
        { "A3 at 96 kHz, 4096", 96000.0, 33.0f, true, 20000, 19000, 4096 },
        { "two-byte take", 44100.0, 12.0f, true, 2, 0, 64 },
        { "start on the last byte", 44100.0, 12.0f, true, 300, 299, 16 },
        { "start at the second to last byte", 48000.0, 35.0f, false, 300, 298, 3 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        ProcessorHarness h (c.deviceRate, c.blockSize);
        // Note and clock are set before the take is installed, since a note chosen afterwards does
        // not change its pitch.
        h.setParameter ("noteIdx", c.recordedNote);
        h.setParameter ("palMode", c.pal ? 1.0f : 0.0f);

        std::vector<int8_t> bytes ((size_t) c.takeSize);
        // Unlike ramp, this pattern covers the full range of a signed byte, including -128.
        for (int i = 0; i < c.takeSize; ++i)
            bytes[(size_t) i] = (int8_t) ((i * 97 + i / 7) % 256 - 128);
        h.installRecording (bytes);
        h.processor.session().moveStartPoint (c.startPoint);
        h.processor.startPlayback();

        const double step = (double) h.processor.getAmigaRate() / c.deviceRate;
        // The run lasts three blocks longer than the bytes left, so playback must end inside it.
        // For the two-byte take that is 2 / 0.187917 = 10 whole samples plus 192. The model stops
        // at the end of the take too, so expected is shorter than total.
        const int total = (int) ((c.takeSize - c.startPoint) / step) + 3 * c.blockSize;
        const auto expected = playbackModel (bytes, (double) c.startPoint, step, total);

        // A live input beside it: the scope and the rest of the block must not disturb playback.
        int produced = 0;
        for (int done = 0; done < total; done += c.blockSize)
        {
            std::vector<float> input ((size_t) c.blockSize);
            for (int i = 0; i < c.blockSize; ++i)
                input[(size_t) i] = 0.5f * (float) std::sin ((done + i) * 0.02) + 2.0f; // never a playback level
            const auto out = h.run (input);
            for (int i = 0; i < c.blockSize; ++i)
            {
                // Playback stays near -1 to 1 and the input never goes below 1.5, so the level
                // alone tells which of the two a sample is.
                const float value = out.getSample (0, i);
                if (value >= 1.5f)
                    continue; // the input, left alone after the take ended
                // Checked before indexing: a sample too many from playback fails here instead of
                // reading past the model's output.
                ASSERT_LT ((size_t) produced, expected.size()) << "block at " << done;
                ASSERT_EQ (value, expected[(size_t) produced]) << "sample " << produced;
                ASSERT_EQ (out.getSample (1, i), value);
                ++produced;
            }
        }
        // Samples taken for input are skipped above, so a playback that ended too early would go
        // unnoticed without this count.
        EXPECT_EQ ((size_t) produced, expected.size());
        EXPECT_FALSE (h.processor.engine().isPlaying());
    }
}
