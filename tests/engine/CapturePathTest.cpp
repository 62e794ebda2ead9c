#include "amiga/Quantiser.h"
#include "support/EngineProbe.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace
{
// The sampling instants, worked out independently: the phase grows by rate / device rate and a
// value is taken whenever it reaches 1.
std::vector<bool> takesAt (double rate, double deviceRate, int numSamples)
{
    std::vector<bool> takes ((size_t) numSamples);
    double phase = 0.0;
    for (int i = 0; i < numSamples; ++i)
    {
        phase += rate / deviceRate;
        takes[(size_t) i] = phase >= 1.0;
        if (phase >= 1.0)
            phase -= 1.0;
    }
    return takes;
}

float sineAt (long long i) { return 0.8f * (float) std::sin ((double) i * 0.0123); }

/** A float x for which x * 127 in single precision is exactly the target. */
float inputWithProduct (float target)
{
    float x = target / 127.0f;
    for (int step = 0; step < 64 && x * 127.0f != target; ++step)
        x = std::nextafter (x, x * 127.0f < target ? 10.0f : -10.0f);
    return x;
}
} // namespace

TEST (CapturePath, FirstValueIsTakenAtTheSixthSampleThenEveryFifthOrSixth)
{
    ProcessorHarness h;
    h.processor.startMonitoring();
    const auto out = h.run (std::vector<float> (64, 0.5f));

    for (int i = 0; i < 5; ++i)
        EXPECT_EQ (out.getSample (0, i), 0.0f) << i;
    EXPECT_EQ (out.getSample (0, 5), 64.0f / 127.0f);

    const auto expected = takesAt (3546895.0f / 428.0f, 44100.0, 64);
    int previous = -1;
    for (int i = 0; i < 64; ++i)
        if (expected[(size_t) i])
        {
            if (previous >= 0)
            {
                EXPECT_TRUE (i - previous == 5 || i - previous == 6) << i;
            }
            previous = i;
        }
}

TEST (CapturePath, MonitorOutputIsTheStaircaseWhateverTheBlockSize)
{
    constexpr int total = 5000;
    const auto takes = takesAt (3546895.0f / 428.0f, 44100.0, total);

    // 1 and 7 are smaller than announced; 3000 is longer than twice the announced 512.
    for (int blockSize : { 1, 7, 512, 1024, 3000 })
    {
        SCOPED_TRACE (blockSize);
        ProcessorHarness h (44100.0, 512);
        h.processor.startMonitoring();

        std::vector<float> output;
        for (int start = 0; start < total; start += blockSize)
        {
            const int n = std::min (blockSize, total - start);
            std::vector<float> input ((size_t) n);
            for (int i = 0; i < n; ++i)
                input[(size_t) i] = sineAt (start + i);
            const auto block = h.run (input);
            for (int i = 0; i < n; ++i)
            {
                EXPECT_EQ (block.getSample (0, i), block.getSample (1, i));
                output.push_back (block.getSample (0, i));
            }
        }

        float held = 0.0f;
        for (int i = 0; i < total; ++i)
        {
            if (takes[(size_t) i])
                held = (float) juce::roundToInt (sineAt (i) * 127.0f) / 127.0f;
            ASSERT_EQ (output[(size_t) i], held) << "sample " << i;
        }
        EXPECT_LE (inspect (h.processor).blockBufferSize(), 1024u);
    }
}

TEST (CapturePath, QuantiserRoundsToNearestEvenAndClips)
{
    struct Case { float product; int expected; };
    const Case cases[] = { { 0.5f, 0 }, { 1.5f, 2 }, { 2.5f, 2 }, { -0.5f, 0 }, { -1.5f, -2 } };
    for (const auto& c : cases)
    {
        const float x = inputWithProduct (c.product);
        ASSERT_EQ (x * 127.0f, c.product);
        EXPECT_EQ (Quantiser::toByte (x), c.expected) << c.product;
    }

    EXPECT_EQ (Quantiser::toByte (2.0f), 127);
    EXPECT_EQ (Quantiser::toLevel (Quantiser::toByte (2.0f)), 1.0f);
    EXPECT_EQ (Quantiser::toByte (-1.0f), -127);
    EXPECT_EQ (Quantiser::toByte (-7.0f), -127);
    EXPECT_EQ (Quantiser::toByte (std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ (Quantiser::toByte (-std::numeric_limits<float>::infinity()), -127);
}

namespace
{
/** Round to nearest, ties to even, of a value well inside 2^51: adding 1.5 * 2^52 leaves no bits
    below the unit, which the default rounding mode rounds away ties to even. (std::nearbyint says
    the same, but MinGW's saves and restores the floating-point state at each call: hours for the
    two billion values here.) */
double roundedTiesToEven (double value)
{
    constexpr double shifter = 6755399441055744.0;
    volatile double shifted = value + shifter; // kept as a double, not folded by the compiler
    return shifted - shifter;
}
} // namespace

TEST (CapturePath, QuantiserGivesTheRoundedProductForEveryFloatInRange)
{
    // Every float from 0 to 1 and its negative, against rounding the product in double, ties to
    // even: whichever instruction does the rounding, no value may come out otherwise.
    int mismatches = 0;
    for (uint32_t bits = 0; bits <= 0x3F800000u; ++bits)
    {
        float x;
        std::memcpy (&x, &bits, sizeof x);
        for (const float v : { x, -x })
        {
            const double product = (double) (v * 127.0f);
            const int expected = (int) roundedTiesToEven (product);
            if (Quantiser::toByte (v) != expected && ++mismatches <= 5)
                ADD_FAILURE() << "toByte (" << v << ") = " << Quantiser::toByte (v) << ", expected " << expected;
        }
    }
    EXPECT_EQ (mismatches, 0);
}

TEST (CapturePath, InputGainDrivesTheClipOutputGainOnlyScalesTheOutputs)
{
    ProcessorHarness h;
    h.setParameter ("micGain", 20.0f); // x10: 0.2 becomes 2.0 and clips
    h.setParameter ("outGain", -6.0f);
    h.processor.startMonitoring();
    const auto out = h.run (std::vector<float> (32, 0.2f));

    const float outGain = std::pow (10.0f, -6.0f * 0.05f);
    EXPECT_EQ (out.getSample (0, 31), outGain);
    EXPECT_EQ (h.processor.engine().peakLevel(), 1.0f);
    const int newest = (h.processor.engine().scopeWritePosition() + 4095) % 4096;
    EXPECT_EQ (h.processor.engine().scopeValue (newest), 1.0f);
}

TEST (CapturePath, ChannelCountsAndMixing)
{
    // One channel: mono is channel 0 times the gain exactly.
    {
        ProcessorHarness h (44100.0, 512, 1);
        h.processor.startMonitoring();
        const auto out = h.run (std::vector<float> (16, 0.25f));
        EXPECT_EQ (out.getSample (0, 15), (float) juce::roundToInt (0.25f * 127.0f) / 127.0f);
    }

    // Four channels: only 0 and 1 are mixed, every channel receives the monitor signal.
    {
        QuillbeckAudioProcessor p;
        p.prepareToPlay (44100.0, 64);
        p.startMonitoring();
        juce::AudioBuffer<float> buffer (4, 16);
        for (int i = 0; i < 16; ++i)
        {
            buffer.setSample (0, i, 0.5f);
            buffer.setSample (1, i, -0.1f);
            buffer.setSample (2, i, 1.0f);
            buffer.setSample (3, i, -1.0f);
        }
        juce::MidiBuffer midi;
        p.processBlock (buffer, midi);
        const float expected = (float) juce::roundToInt ((0.5f + -0.1f) * 0.5f * 127.0f) / 127.0f;
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ (buffer.getSample (c, 15), expected) << c;
    }
}

TEST (CapturePath, IdleLeavesTheBufferButTheScopeStillShowsTheHeldSignal)
{
    ProcessorHarness h;
    std::vector<float> input (256);
    for (int i = 0; i < 256; ++i)
        input[(size_t) i] = sineAt (i);
    const auto out = h.run (input);

    for (int i = 0; i < 256; ++i)
        ASSERT_EQ (out.getSample (1, i), input[(size_t) i]);

    EXPECT_EQ (h.processor.engine().scopeWritePosition(), 256);
    const auto takes = takesAt (3546895.0f / 428.0f, 44100.0, 256);
    float held = 0.0f, peak = 0.0f;
    for (int i = 0; i < 256; ++i)
    {
        if (takes[(size_t) i])
            held = (float) juce::roundToInt (input[(size_t) i] * 127.0f) / 127.0f;
        peak = std::max (peak, std::abs (held));
        ASSERT_EQ (h.processor.engine().scopeValue (i), held);
    }
    EXPECT_EQ (h.processor.engine().peakLevel(), peak);
}

TEST (CapturePath, ScopeRingWraps)
{
    ProcessorHarness h (44100.0, 4096);
    h.run (std::vector<float> (4000, 0.0f));
    h.run (std::vector<float> (200, 0.0f));
    EXPECT_EQ (h.processor.engine().scopeWritePosition(), (4000 + 200) % 4096);
}

TEST (CapturePath, DeviceRateBelowTheAmigaRateTakesEverySample)
{
    ProcessorHarness h (22050.0, 512);
    h.setParameter ("noteIdx", 35.0f);
    h.processor.startMonitoring();
    std::vector<float> input (50);
    for (int i = 0; i < 50; ++i)
        input[(size_t) i] = sineAt (i * 37);
    const auto out = h.run (input);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ (out.getSample (0, i), (float) juce::roundToInt (input[(size_t) i] * 127.0f) / 127.0f) << i;
    // The phase keeps only its fraction: the bytes an input sample owes are taken with it (a
    // recording gets them all), so it never grows past one.
    const double step = 31388.4512 / 22050.0;
    EXPECT_NEAR (inspect (h.processor).holdPhase(), 50 * step - std::floor (50 * step), 1e-6);
}

TEST (CapturePath, EmptyBlockZeroesThePeakAndNothingElse)
{
    ProcessorHarness h;
    h.processor.startMonitoring();
    h.run (std::vector<float> (100, 0.9f));
    ASSERT_GT (h.processor.engine().peakLevel(), 0.0f);
    const auto phase = inspect (h.processor).holdPhase();
    const auto pos = h.processor.engine().scopeWritePosition();

    h.run ({});
    EXPECT_EQ (h.processor.engine().peakLevel(), 0.0f);
    EXPECT_EQ (inspect (h.processor).holdPhase(), phase);
    EXPECT_EQ (h.processor.engine().scopeWritePosition(), pos);
}

TEST (CapturePath, BlockWithoutChannelsIsNotRead)
{
    ProcessorHarness h;
    h.processor.startMonitoring();
    juce::AudioBuffer<float> none (0, 512);
    juce::MidiBuffer midi;
    h.processor.processBlock (none, midi);
    EXPECT_EQ (h.processor.engine().scopeWritePosition(), 0);
    EXPECT_EQ (inspect (h.processor).holdPhase(), 0.0);
}

TEST (CapturePath, PrepareDuringRecordingEmptiesTheCapture)
{
    ProcessorHarness h;
    h.processor.startRecording();
    h.run (std::vector<float> (4096, 0.3f));
    ASSERT_GT (h.processor.engine().getCaptureLength(), 0);
    h.processor.prepareToPlay (48000.0, 256);
    EXPECT_EQ (h.processor.engine().getCaptureLength(), 0);
    EXPECT_EQ (h.processor.engine().getMode(), TransportMode::recording);
    EXPECT_EQ (inspect (h.processor).blockBufferSize(), 512u);
    EXPECT_EQ (EngineProbe::captureCapacity (h.processor.engine()), 960000);
}
