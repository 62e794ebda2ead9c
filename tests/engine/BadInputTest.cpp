/*
 * Feeds the processor samples no host should send and checks what comes out. The first test pushes
 * NaNs, infinities and huge values through recording at many rates and channel counts, and
 * requires finite, bounded output and take bytes within -127 to 127. The second follows NaN
 * through monitoring. The last, built only for Intel with SSE, checks that denormals are flushed
 * during a block and that the thread's floating-point mode is handed back afterwards.
 */
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

namespace
{
constexpr float infinity = std::numeric_limits<float>::infinity();
constexpr float quietNaN = std::numeric_limits<float>::quiet_NaN();

// The payload must fit into the low 22 bits, or it would change the bits that make the value a
// quiet NaN. The bits are copied with memcpy because reading an integer through a float pointer is
// undefined.
float nanWithPayload (uint32_t payload)
{
    const uint32_t bits = 0x7FC00000u | payload;
    float value;
    std::memcpy (&value, &bits, sizeof value);
    return value;
}

// Six of the eight draws are hostile; the other two give ordinary numbers up to four times full
// scale.
float hostileSample (std::mt19937& random)
{
    switch (random() % 8)
    {
        case 0: return quietNaN;
        case 1: return infinity;
        case 2: return -infinity;
        case 3: return 1.0e30f;
        case 4: return -3.0e38f;
        case 5: return nanWithPayload ((uint32_t) random() & 0x3FFFFFu);
        default: return std::uniform_real_distribution<float> (-4.0f, 4.0f) (random);
    }
}
} // namespace

TEST (BadInput, HostileSamplesKeepOutputsFiniteAndBytesInRange)
{
    // A fixed seed gives the same run of samples every time, so a failure can be repeated.
    std::mt19937 random (99);

    // HOLD rounded, and CLEAN dithered: a sample that is not a number reaches every value whose
    // kernel spans it.
    for (const bool clean : { false, true })
    for (double rate : { 8000.0, 11025.0, 22050.0, 44100.0, 48000.0, 96000.0, 192000.0 })
        for (int channels : { 1, 2, 8 })
        {
            SCOPED_TRACE (juce::String (rate) + " Hz, " + juce::String (channels) + " channels" + (clean ? ", CLEAN dithered" : ""));
            ProcessorHarness h (rate, 256, channels);
            h.processor.settings().set (Setting::sampling, (int) (clean ? Sampling::clean : Sampling::hold));
            h.processor.settings().set (Setting::dither, clean);
            h.setParameter ("outGain", 9.5f);
            h.setParameter ("micGain", 64.0f);
            h.setParameter ("noteIdx", (float) (random() % 36));
            h.processor.settings().set (Setting::recordLimit, RecordLimit::octamed);
            h.processor.startRecording();
            // The gain of 9.5 dB as a factor, about 2.99. Samples may reach 1.0 before the gain,
            // so this is the most an output may show.
            const float outGain = std::pow (10.0f, 9.5f * 0.05f);

            for (int block = 0; block < 40; ++block)
            {
                // Sizes run from 0 to 699, although the harness was set up for blocks of 256.
                const int n = (int) (random() % 700); // 0-sample and oversized blocks included
                juce::AudioBuffer<float> buffer (channels, n);
                for (int c = 0; c < channels; ++c)
                    for (int i = 0; i < n; ++i)
                        buffer.setSample (c, i, hostileSample (random));
                juce::MidiBuffer midi;
                h.processor.processBlock (buffer, midi);

                for (int c = 0; c < channels; ++c)
                    for (int i = 0; i < n; ++i)
                    {
                        const float v = buffer.getSample (c, i);
                        ASSERT_TRUE (std::isfinite (v)) << "block " << block << " ch " << c << " i " << i;
                        ASSERT_LE (std::abs (v), outGain);
                    }
                ASSERT_TRUE (std::isfinite (h.processor.engine().peakLevel()));
                ASSERT_LE (h.processor.engine().peakLevel(), 1.0f);
            }

            h.processor.finishRecording();
            // An empty take would let the byte check below pass without looking at anything.
            ASSERT_GT (h.processor.engine().getTake().size(), 0);
            for (auto byte : h.processor.engine().getTake())
                ASSERT_TRUE (byte >= -127 && byte <= 127);
        }
}

TEST (BadInput, NaNInputQuantisesToSilence)
{
    ProcessorHarness h;
    h.processor.startMonitoring();
    // NaN has to come out as exactly 0, not merely as something finite.
    const auto out = h.run (std::vector<float> (64, quietNaN));
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ (out.getSample (0, i), 0.0f);
}

#if JUCE_INTEL && JUCE_USE_SSE_INTRINSICS
 #include "engine/DenormalFlush.h"

TEST (BadInput, DenormalsAreFlushedInsideABlockAndTheHostsModeIsBackAfterIt)
{
    // The mode belongs to the thread, so it is kept here and put back at the end for the tests
    // that follow.
    const unsigned hostMode = _mm_getcsr();
    constexpr unsigned ftz = 0x8000u, daz = 0x0040u;
    // Ordinary arithmetic sets the exception flags, so they are masked out; otherwise the
    // comparisons would fail with the mode itself unchanged.
    const auto controlBits = [] { return _mm_getcsr() & ~0x3Fu; }; // the low six bits are sticky exception flags

    // All four combinations are tried, since a guard that simply cleared both bits on leaving
    // would pass with a preset of 0.
    for (const unsigned preset : { 0u, ftz, daz, ftz | daz })
    {
        _mm_setcsr ((hostMode & ~(ftz | daz)) | preset);
        const unsigned before = controlBits();
        {
            const ScopedDenormalFlush flush;
            EXPECT_EQ (_mm_getcsr() & (ftz | daz), ftz | daz) << "preset " << preset;
            // Volatile keeps the multiplication at run time, under the mode being tested. The
            // product, 1e-40, is below the smallest normal float of about 1.18e-38.
            volatile float tiny = 1.0e-30f;
            EXPECT_EQ (tiny * 1.0e-10f, 0.0f) << "a denormal result is flushed";
        }
        EXPECT_EQ (controlBits(), before) << "preset " << preset;

        // Every mode of the real callback hands the thread back as it found it.
        ProcessorHarness h (44100.0, 64);
        // Gives startPlayback a take to play.
        h.makeRecording (300);
        // These samples are denormal already when they arrive.
        const std::vector<float> input (64, 1.0e-39f);
        for (const auto command : { &QuillbeckAudioProcessor::stopTransport, &QuillbeckAudioProcessor::startMonitoring,
                                    &QuillbeckAudioProcessor::startRecording, &QuillbeckAudioProcessor::startPlayback })
        {
            (h.processor.*command)();
            h.run (input);
            EXPECT_EQ (controlBits(), before) << "preset " << preset;
        }
    }
    _mm_setcsr (hostMode);
}
#endif
