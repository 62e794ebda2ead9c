// Triggered recording with a pre-roll, on the real processor: the take must be exactly what a
// recording started earlier would hold from the pre-roll's first sample on.

#include "support/EngineProbe.h"
#include "support/ProcessorHarness.h"
#include "support/StateBlocks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
/** Quiet (about -50 dBFS) until the burst, then loud from its very first sample. */
float input (long long i, long long burstAt)
{
    if (i < burstAt)
        return 0.003f * (float) std::sin ((double) i * 0.05);
    // Counted from the burst, so its first sample is exactly 0.5. It then stays between 0.2 and
    // 0.8, far above the default trigger level of -30 dBFS (about 0.032), while the quiet part
    // peaks at 0.003.
    return 0.5f + 0.3f * (float) std::sin ((double) (i - burstAt) * 0.013);
}

// One recording with its trigger. Rows that leave out the last two fields use B3 on the NTSC
// clock.
struct Case
{
    const char* label;
    int blockSize;
    int preRollMs;
    long long burstAt;   // sample where the input first reaches the level
    int32_t limit;
    long long totalSamples;
    int note = 35;       // B3 NTSC, 31677 Hz: the most bytes per second
    bool pal = false;
};

// Block sizes and burst positions are mixed so that the trigger falls at different places in a
// block. The two tracker cases run long enough to reach their limit: 131070 bytes at 0.718 a
// sample need about 182500 samples, and 220000 are fed.
const Case cases[] = {
    { "one-sample blocks", 1, 50, 30000, RecordLimit::octamed, 40000 },
    { "32-sample blocks", 32, 50, 30011, RecordLimit::octamed, 40000 },
    { "512-sample blocks, longest pre-roll", 512, 500, 30001, RecordLimit::octamed, 60000 },
    { "4096-sample blocks", 4096, 120, 50000, RecordLimit::octamed, 70000 },
    { "no pre-roll", 256, 0, 12345, RecordLimit::octamed, 20000 },
    { "trigger in the first samples: a shorter pre-roll", 64, 500, 3, RecordLimit::octamed, 10000 },
    { "trigger in the first block", 4096, 50, 700, RecordLimit::octamed, 10000 },
    { "low note, PAL", 300, 80, 20000, RecordLimit::octamed, 30000, 0, true },
    { "PROTRACKER limit", 1024, 500, 20000, RecordLimit::protracker, 220000 },
    { "OKTALYZER limit", 777, 300, 9999, RecordLimit::oktalyzer, 200000 },
};

/** Records from the first sample without trigger for count samples; returns the capture. */
std::vector<int8_t> untriggeredCapture (const Case& c, long long count)
{
    ProcessorHarness h (44100.0, 4096);
    h.setParameter ("noteIdx", (float) c.note);
    h.setParameter ("palMode", c.pal ? 1.0f : 0.0f);
    // Always OCTAMED, whatever the case says, so that this reference is not cut at a tracker
    // limit; the caller applies the limit itself.
    h.processor.settings().set (Setting::recordLimit, RecordLimit::octamed);
    h.processor.startRecording();
    // The block size is fixed at 4096 and not taken from the case, so the comparison also shows
    // that the bytes do not depend on the block size.
    h.feed ((int) count, 4096, [&] (long long i) { return input (i, c.burstAt); });
    const int length = h.processor.engine().getCaptureLength();
    // The bytes are copied into the result here, while the harness that owns the capture still
    // exists.
    return { inspect (h.processor).captureBytes(), inspect (h.processor).captureBytes() + length };
}
} // namespace

TEST (TriggeredRecording, TheTakeIsTheEarlierStartedCaptureFromThePreRollOn)
{
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        ProcessorHarness h (44100.0, c.blockSize);
        h.setParameter ("noteIdx", (float) c.note);
        h.setParameter ("palMode", c.pal ? 1.0f : 0.0f);
        // Limit, trigger and pre-roll are set before startRecording, which arms the recorder with
        // them.
        h.processor.settings().set (Setting::recordLimit, c.limit);
        h.processor.settings().set (Setting::trigger, true);
        h.processor.settings().set (Setting::preRollMs, c.preRollMs);
        h.processor.startRecording();
        EXPECT_TRUE (h.processor.engine().isWaitingForTrigger());

        // Before the burst nothing is taken, and the elapsed time (bytes / rate) stays at zero.
        h.feed ((int) c.burstAt, c.blockSize, [&] (long long i) { return input (i, c.burstAt); });
        EXPECT_TRUE (h.processor.engine().isWaitingForTrigger());
        EXPECT_EQ (h.processor.engine().getCaptureLength(), 0);
        EXPECT_EQ (h.processor.engine().getMode(), TransportMode::recording);

        h.feed ((int) (c.totalSamples - c.burstAt), c.blockSize, [&] (long long i) { return input (i, c.burstAt); });
        EXPECT_FALSE (h.processor.engine().isWaitingForTrigger());
        if (c.limit != RecordLimit::octamed)
        {
            EXPECT_TRUE (h.processor.engine().hasStoppedAtLimit()) << "the limit stops it, pre-roll bytes counted";
        }
        h.processor.finishRecording();

        const auto whole = untriggeredCapture (c, c.totalSamples);
        // Milliseconds to samples at 44.1 kHz: 50 ms are 2205 samples, 500 ms are 22050.
        const long long preRollSamples = std::llround (c.preRollMs * 44.1);
        // The number of bytes an earlier recording would already hold when the pre-roll begins,
        // and so the index of the take's first byte in it. In the first case 30000 - 2205 = 27795
        // samples give 19965 bytes. A burst at sample 3 with 500 ms would begin before the input,
        // so the count is held at 0 and the take has just the samples that exist.
        const auto skipped = untriggeredCapture (c, std::max (0LL, c.burstAt - preRollSamples)).size();
        const auto limit = (size_t) RecordLimit::maximumLength (c.limit, EngineProbe::captureCapacity (h.processor.engine()));
        // The take runs from the pre-roll to the end of the input or to the limit, whichever comes
        // first. The limit counts from the first pre-roll byte, not from the trigger.
        const std::vector<int8_t> expected (whole.begin() + (long) skipped,
                                            whole.begin() + (long) std::min (whole.size(), skipped + limit));

        const std::vector<int8_t> take (h.processor.engine().getTake().begin(), h.processor.engine().getTake().end());
        ASSERT_EQ (take.size(), expected.size());
        EXPECT_TRUE (take == expected);
        if (c.limit != RecordLimit::octamed)
        {
            EXPECT_EQ (take.size(), limit);
        }
    }
}

// Finishing while still waiting leaves the previous take alone. This differs from an untriggered
// recording finished before its first byte, which replaces the take with an empty one.
TEST (TriggeredRecording, ALevelNeverReachedMakesNoTakeAndKeepsThePreviousOne)
{
    ProcessorHarness h (48000.0, 480);
    h.makeRecording (3000);
    const std::vector<int8_t> previous (h.processor.engine().getTake().begin(), h.processor.engine().getTake().end());

    h.processor.settings().set (Setting::trigger, true);
    // -20 dBFS is a level of 0.1, twice the peak of 0.05 fed below.
    h.processor.settings().set (Setting::triggerLevel, -20.0f);
    h.processor.startRecording();
    // -26 dBFS peaks: loud, but never at -20 dBFS.
    h.feed (96000, 480, [] (long long i) { return 0.05f * (float) std::sin ((double) i * 0.02); });
    EXPECT_TRUE (h.processor.engine().isWaitingForTrigger());
    EXPECT_EQ (h.processor.engine().getCaptureLength(), 0);

    // Pressing RECORD again disarms: no take, the previous one as it was.
    h.processor.finishRecording();
    EXPECT_FALSE (h.processor.engine().isWaitingForTrigger());
    EXPECT_EQ (h.processor.engine().getMode(), TransportMode::idle);
    EXPECT_EQ (std::vector<int8_t> (h.processor.engine().getTake().begin(), h.processor.engine().getTake().end()), previous);

    // A disarmed recorder takes nothing more, even when the signal comes.
    h.feed (4800, 480, [] (long long) { return 0.9f; });
    EXPECT_EQ (h.processor.engine().getCaptureLength(), 0);
}

// The default level of -30 dBFS is about 0.032. The mix of 0.01 becomes 0.01 x 3.98 = 0.040 with
// the gain. The level of the left channel alone or the mix before the gain would give a different
// result in one of the two rounds.
TEST (TriggeredRecording, TheLevelIsTheMonoMixAfterTheInputGain)
{
    // 0.02 on one channel only is 0.01 in the mono mix: -40 dBFS. With +12 dB of input gain it
    // is -28 dBFS and fires a -30 dBFS trigger; without, it does not.
    for (const float gain : { 0.0f, 12.0f })
    {
        ProcessorHarness h (44100.0, 128);
        h.setParameter ("micGain", gain);
        h.processor.settings().set (Setting::trigger, true);
        h.processor.startRecording();
        // The buffer is filled by hand because the harness's run takes a single signal, and here
        // the channels must differ.
        juce::AudioBuffer<float> buffer (2, 128);
        buffer.clear();
        for (int i = 0; i < 128; ++i)
            buffer.setSample (0, i, 0.02f);
        juce::MidiBuffer midi;
        h.processor.processBlock (buffer, midi);
        EXPECT_EQ (h.processor.engine().isWaitingForTrigger(), gain == 0.0f) << gain;
    }
}

// Two processors get the same input, one armed and one recording. The peak of 0.01 is -40 dBFS,
// below the default level, so the armed one waits through all ten blocks and its output must still
// match sample for sample.
TEST (TriggeredRecording, WhileWaitingTheMonitorSoundsAsWhileRecording)
{
    ProcessorHarness armed (44100.0, 256), plain (44100.0, 256);
    armed.processor.settings().set (Setting::trigger, true);
    armed.processor.startRecording();
    plain.processor.startRecording();
    std::vector<float> quiet (256);
    for (size_t i = 0; i < quiet.size(); ++i)
        quiet[i] = 0.01f * (float) std::sin ((double) i * 0.3);
    for (int block = 0; block < 10; ++block)
    {
        const auto a = armed.run (quiet), b = plain.run (quiet);
        for (int i = 0; i < 256; ++i)
            ASSERT_EQ (a.getSample (0, i), b.getSample (0, i));
    }
    EXPECT_TRUE (armed.processor.engine().isWaitingForTrigger());
}

TEST (TriggeredRecording, SettingsAreStoredAfterTheOthersOnlyWhenChangedAndReadSafely)
{
    QuillbeckAudioProcessor fresh;
    // Settings at their defaults are left out of the stored state, so the state of a fresh
    // processor has none of the three names.
    for (const char* name : { "trigger=", "triggerLevel=", "preRollMs=" })
        EXPECT_FALSE (stateXmlTextOf (fresh).contains (name)) << name;

    QuillbeckAudioProcessor source;
    source.settings().set (Setting::trigger, true);
    source.settings().set (Setting::triggerLevel, -42.5f);
    source.settings().set (Setting::preRollMs, 250);
    // Compares the order as well: the three follow recLimit and close the tag.
    EXPECT_TRUE (stateXmlTextOf (source).contains ("recLimit=\"1\" trigger=\"1\" triggerLevel=\"-42.5\" preRollMs=\"250\">"))
        << stateXmlTextOf (source);

    juce::MemoryBlock block;
    source.getStateInformation (block);
    QuillbeckAudioProcessor restored;
    restored.setStateInformation (block.getData(), (int) block.getSize());
    EXPECT_TRUE (restored.settings().isOn (Setting::trigger));
    EXPECT_EQ (restored.settings().level (Setting::triggerLevel), -42.5f);
    EXPECT_EQ (restored.settings().integer (Setting::preRollMs), 250);

    // Attribute texts as they might stand in a damaged state, with the settings they must lead to.
    struct Bad
    {
        const char *trigger, *level, *ms;
        bool expectTrigger;
        float expectLevel;
        int expectMs;
    };
    // Numbers out of range are clamped, the level to -60..0 and the pre-roll to 0..500, so -90
    // becomes -60 and 9999 becomes 500. Text that is no number gives the defaults of -30 and 50.
    // The trigger is on for \"1\" but not for \"2\", \"true\" or an empty text.
    for (const auto& bad : { Bad { "2", "-90", "9999", false, -60.0f, 500 }, Bad { "true", "12", "-5", false, 0.0f, 0 },
                             Bad { "", "nan", "abc", false, -30.0f, 50 }, Bad { "1", "-7", "0", true, -7.0f, 0 } })
    {
        auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
        xml->setAttribute ("trigger", bad.trigger);
        xml->setAttribute ("triggerLevel", bad.level);
        xml->setAttribute ("preRollMs", bad.ms);
        juce::MemoryBlock edited;
        juce::AudioProcessor::copyXmlToBinary (*xml, edited);
        // The same processor is used for each row, so it still holds the values of the row before.
        // In the third row level and pre-roll were both 0, and getting -30 and 50 shows that
        // unreadable text leads to the default and not to the old value.
        restored.setStateInformation (edited.getData(), (int) edited.getSize());
        EXPECT_EQ (restored.settings().isOn (Setting::trigger), bad.expectTrigger) << bad.trigger;
        EXPECT_EQ (restored.settings().level (Setting::triggerLevel), bad.expectLevel) << bad.level;
        EXPECT_EQ (restored.settings().integer (Setting::preRollMs), bad.expectMs) << bad.ms;
    }

    // An older block brings the defaults back.
    juce::MemoryBlock old;
    fresh.getStateInformation (old);
    // The fresh state has none of the three attributes, while the processor still holds trigger
    // on, -7 and 0 from the last row. A missing attribute must therefore reset its setting;
    // otherwise a stored default could not be told from no change.
    restored.setStateInformation (old.getData(), (int) old.getSize());
    EXPECT_FALSE (restored.settings().isOn (Setting::trigger));
    EXPECT_EQ (restored.settings().level (Setting::triggerLevel), -30.0f);
    EXPECT_EQ (restored.settings().integer (Setting::preRollMs), 50);
}
