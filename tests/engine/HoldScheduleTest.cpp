// The hold schedule names the samples at which the live recorder takes its bytes: checked against
// the engine itself for every note, both clocks and the device rates a file can have. Each input
// sample carries its own index as its level, so the take's levels say where each byte was taken.

#include "engine/AmigaEngine.h"
#include "support/EngineProbe.h"
#include "engine/HoldSchedule.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
constexpr double levelStep = 1.0 / 16777216.0; // 2^-24: sample i has the exact level (i + 1) * 2^-24

/** Where the engine's recorder takes its bytes from `length` samples at this rate. */
std::vector<int64_t> samplesTheEngineTakes (int note, bool pal, double deviceRate, int length)
{
    std::atomic<float> rawNote { (float) note }, rawPal { pal ? 1.0f : 0.0f }, inGain { 0.0f }, outGain { 0.0f }, fine { 0.0f };
    Settings settings;
    settings.set (Setting::recordLimit, (int) RecordLimit::octamed);
    AmigaEngine engine ({ rawNote, rawPal, inGain, outGain, fine }, settings);
    constexpr int block = 4096;
    engine.prepare (deviceRate, block);
    engine.startRecording();
    juce::AudioBuffer<float> buffer (2, block);
    for (int start = 0; start < length; start += block)
    {
        const int n = std::min (block, length - start);
        buffer.setSize (2, n, false, false, true);
        for (int i = 0; i < n; ++i)
            for (int channel = 0; channel < 2; ++channel)
                buffer.setSample (channel, i, (float) ((start + i + 1) * levelStep));
        engine.process (buffer);
    }
    engine.finishRecording();
    const auto recording = engine.capturedTake().recording;

    std::vector<int64_t> samples;
    for (float level : recording->levels)
        samples.push_back (std::llround (level / levelStep) - 1);
    return samples;
}
} // namespace

TEST (HoldSchedule, TakesTheSamplesTheLiveRecorderTakesAtEveryNoteClockAndRate)
{
    for (double rate : { 8000.0, 11025.0, 22050.0, 44100.0, 48000.0, 96000.0, 192000.0 })
        for (bool pal : { true, false })
            for (int note = 0; note < AmigaRate::numNotes; ++note)
            {
                const int length = (int) rate; // one second
                const auto expected = samplesTheEngineTakes (note, pal, rate, length);
                ASSERT_FALSE (expected.empty());

                HoldSchedule schedule;
                schedule.useStep ((double) AmigaRate::rateFor ((float) note, pal ? 1.0f : 0.0f) / rate);
                // In uneven pieces, as blocks of a file arrive.
                for (int64_t end = 1000; end < length; end += 4093)
                    schedule.scheduleUntil (end, std::numeric_limits<int>::max());
                schedule.scheduleUntil (length, std::numeric_limits<int>::max());
                ASSERT_EQ (schedule.takeSamples(), expected) << "note " << note << (pal ? " PAL " : " NTSC ") << rate << " Hz";
            }
}

TEST (HoldSchedule, StopsAtTheLimitAndGoesOnFromThereAndStartsOverForAnotherStep)
{
    const double step = (double) AmigaRate::rateFor (12.0f, 1.0f) / 44100.0;
    HoldSchedule whole;
    whole.useStep (step);
    whole.scheduleUntil (100000, std::numeric_limits<int>::max());

    HoldSchedule limited;
    limited.useStep (step);
    limited.scheduleUntil (100000, 1000);
    ASSERT_EQ (limited.takeSamples().size(), 1000u);
    limited.scheduleUntil (100000, std::numeric_limits<int>::max());
    EXPECT_EQ (limited.takeSamples(), whole.takeSamples());

    limited.useStep (step); // the same step keeps what is scheduled
    EXPECT_EQ (limited.takeSamples(), whole.takeSamples());
    limited.useStep (step * 2.0);
    EXPECT_TRUE (limited.takeSamples().empty());
    limited.scheduleUntil (100000, std::numeric_limits<int>::max());
    EXPECT_NE (limited.takeSamples(), whole.takeSamples());
    EXPECT_EQ (limited.takeSamples().front(), 2); // a step over 1/3 reaches 1 at the third sample
}
