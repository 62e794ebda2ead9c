// The Amiga output model: its designs against the analogue circuit, the response measured
// through the real processor, and everything it must leave alone.

#include "dsp/AmigaOutputFilter.h"
#include "support/ProcessorHarness.h"
#include "support/StateBlocks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

namespace
{
// Checks the filter twice, once from the magnitudes its designs report and once from sound run
// through a whole processor, then checks the settings around it. The response tests compare in
// decibels and go through the same table of four switched-on cases, while the off setting serves
// as the reference. Each processor gets its settings before it starts monitoring, except where a
// test switches while sound runs. The measured spectra carry no scaling of their own, so they mean
// something only as the ratio of two runs made alike.
constexpr double pi = 3.14159265358979323846;

/** The XML text inside a state block. */
juce::String xmlTextOf (const juce::MemoryBlock& block)
{
    const auto* bytes = static_cast<const char*> (block.getData());
    // The header takes eight bytes, and its second four hold the text's length, lowest byte first.
    // That length bounds the read. The block must hold at least those eight bytes, since nothing
    // is checked here.
    return juce::String (juce::CharPointer_UTF8 (bytes + 8), juce::ByteOrder::littleEndianInt (bytes + 4));
}

// The factor is 10, not 20, because the argument is already squared: 0.25, half the amplitude,
// gives about -6 dB. Zero gives minus infinity.
double decibels (double squaredMagnitude) { return 10.0 * std::log10 (squaredMagnitude); }

/** Up to where, and how closely, the response must follow the circuit at a device rate. */
struct Band
{
    double edgeHz, toleranceDb;
};
// The limits are tried from the highest rate down, so each rate gets the first band it qualifies
// for. 96 kHz is held to 20 kHz and 48 kHz to 10 kHz, while 32 kHz falls through to 0.3 of its
// rate, 9.6 kHz.
Band checkedBand (double sampleRate)
{
    if (sampleRate >= 88200.0)
        return { 20000.0, 0.5 };
    if (sampleRate >= 44100.0)
        return { 10000.0, 0.5 };
    return { 0.3 * sampleRate, 0.6 }; // 6.6 kHz at 22.05 kHz, where the two low-passes' errors add
}

/** Complex amplitude of one frequency over a Hann window (the window keeps the staircase's
    other components out of the bin). */
std::complex<double> componentAt (const std::vector<float>& signal, double hz, double sampleRate)
{
    // The sum is not divided by the length or the window's gain. Both cancel when two signals of
    // equal length are compared at the same frequency.
    std::complex<double> sum = 0.0;
    const auto n = signal.size();
    for (size_t i = 0; i < n; ++i)
    {
        const double window = 0.5 - 0.5 * std::cos (2.0 * pi * (double) i / (double) n);
        // The phase counts from the vector's first element, so two signals compare correctly only
        // if they begin at the same moment of the tone.
        sum += window * (double) signal[i] * std::polar (1.0, -2.0 * pi * hz * (double) i / sampleRate);
    }
    return sum;
}

/** Monitors a sine through a processor and returns the left output after the filters settled. */
std::vector<float> monitorSine (double sampleRate, int model, bool led, double hz, int blockSize = 512)
{
    ProcessorHarness h (sampleRate, blockSize);
    h.setParameter ("noteIdx", 35.0f); // B3, NTSC: the highest rate, so the held signal is rich up high
    h.setParameter ("palMode", 0.0f);
    h.processor.settings().set (Setting::amigaModel, model);
    h.processor.settings().set (Setting::ledFilter, led);
    h.processor.startMonitoring();

    // Fixed lengths let every run at one rate start and end at the same input sample. The first
    // 0.4 s, 17640 samples at 44.1 kHz, are thrown away with the filters' start-up in them, and
    // 32768 are kept.
    const int settle = (int) (0.4 * sampleRate), measured = 1 << 15;
    std::vector<float> out;
    out.reserve ((size_t) measured);
    long long n = 0;
    while ((int) out.size() < measured)
    {
        std::vector<float> input ((size_t) blockSize);
        // n counts on through all blocks, so the sine has no jump where one block meets the next.
        for (auto& x : input)
            x = (float) (0.8 * std::sin (2.0 * pi * hz * (double) n++ / sampleRate));
        const auto block = h.run (input);
        // By now n stands at the end of the block, so n - blockSize + i is the position of output
        // sample i. At 44.1 kHz with blocks of 512, the block from 17408 is the first to
        // contribute, starting at i = 232.
        for (int i = 0; i < blockSize && (int) out.size() < measured; ++i)
            if (n - blockSize + i >= settle)
                out.push_back (block.getSample (0, i));
    }
    return out;
}

struct ModelCase
{
    int model;
    bool led;
};
// Off is left out on purpose: it is the reference or the state returned to, and has no circuit
// response to compare with.
const ModelCase allModels[] = { { AmigaOutputFilter::a500, false }, { AmigaOutputFilter::a500, true },
                                { AmigaOutputFilter::a1200, false }, { AmigaOutputFilter::a1200, true } };
} // namespace

TEST (AmigaOutputModel, EveryDesignFollowsTheCircuitAcrossTheBandAtEveryDeviceRate)
{
    for (const double fs : { 22050.0, 32000.0, 44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0 })
    {
        AmigaOutputFilter filter;
        filter.prepare (fs);
        const auto band = checkedBand (fs);
        for (const auto& m : allModels)
        {
            double worst = 0.0, worstAt = 0.0;
            // The steps grow by one percent, so low and high octaves are checked equally densely,
            // with about a thousand points up to 20 kHz.
            for (double hz = 1.0; hz <= band.edgeHz; hz *= 1.01)
            {
                const double analogue = AmigaOutputFilter::analogueSquaredMagnitude (m.model, m.led, hz);
                // The absolute difference makes a response that is too loud count as much as one
                // that is too quiet.
                const double error = std::abs (decibels (filter.designedSquaredMagnitude (m.model, m.led, hz, fs)) - decibels (analogue));
                if (error > worst)
                    worst = error, worstAt = hz;
            }
            // Only the largest error is tested, so a bad design gives one message with its worst
            // frequency and not hundreds.
            EXPECT_LT (worst, band.toleranceDb) << fs << " Hz, model " << m.model << " led " << m.led << ": worst at " << worstAt;
        }
    }
}

// The tones stay inside the band that the design test allows at each rate, and the tolerance is
// its 0.5 dB. This adds the processor's own path to what is proved, since a correct design could
// still be applied wrongly.
TEST (AmigaOutputModel, TheMeasuredResponseAgainstTheHeldSignalIsTheCircuits)
{
    // The held signal is the same with the model off and on; the ratio of the two outputs at a
    // tone's frequency is the filter's response there.
    for (const double fs : { 44100.0, 48000.0, 96000.0 })
    {
        std::vector<double> tones { 50.0, 200.0, 1000.0, 2500.0, 4000.0, 6000.0, 8000.0, 10000.0 };
        // 14 and 20 kHz are added only from 88.2 kHz up, because below that the designs are held
        // to the circuit no further than 10 kHz.
        if (fs >= 88200.0)
            tones.insert (tones.end(), { 14000.0, 20000.0 });

        for (const double hz : tones)
        {
            const auto held = monitorSine (fs, AmigaOutputFilter::off, false, hz);
            // One reference serves all four models, as it depends only on the rate and the tone.
            const auto reference = componentAt (held, hz, fs);
            for (const auto& m : allModels)
            {
                const auto heard = componentAt (monitorSine (fs, m.model, m.led, hz), hz, fs);
                // Dividing the complex amplitudes removes the input level, the window's sum and
                // the hold's own loss of treble. std::norm gives the squared magnitude, which is
                // what decibels expects.
                const double measured = decibels (std::norm (heard / reference));
                const double expected = decibels (AmigaOutputFilter::analogueSquaredMagnitude (m.model, m.led, hz));
                EXPECT_NEAR (measured, expected, 0.5)
                    << fs << " Hz, tone " << hz << ", model " << m.model << " led " << m.led;
            }
        }
    }
}

// A constant input separates the two kinds of filter: low-passes let it through once settled,
// whereas a high-pass lets it decay to nothing.
TEST (AmigaOutputModel, DirectCurrentIsBlockedOnlyByTheHighPass)
{
    for (const auto& m : allModels)
    {
        ProcessorHarness h (48000.0, 256);
        h.processor.settings().set (Setting::amigaModel, m.model);
        h.processor.settings().set (Setting::ledFilter, m.led);
        h.processor.startMonitoring();
        h.feed (48000 / 20, 256, [] (long long) { return 0.5f; }); // 50 ms: the low-passes settled
        const auto early = h.run (std::vector<float> (256, 0.5f));
        // After 50 ms the high-pass (time constant about 30 ms) has taken off part, not all.
        EXPECT_GT (early.getSample (0, 0), 0.05f) << m.model;
        // With a time constant of 30 ms, 50 ms leave 0.5 * exp(-50/30), about 0.09, which lies
        // between the two bounds. A missing high-pass would leave the value near 0.5 and fail
        // here.
        EXPECT_LT (early.getSample (0, 0), 0.4f) << m.model;
        // A further second is over thirty time constants, so what remains of the step is far below
        // the 1.0e-4 limit.
        h.feed (48000, 256, [] (long long) { return 0.5f; });
        const auto late = h.run (std::vector<float> (256, 0.5f));
        EXPECT_LT (std::abs (late.getSample (0, 255)), 1.0e-4f) << m.model;
    }
}

TEST (AmigaOutputModel, SwitchingWhileSoundingStaysFiniteAndWithinTheOutputGain)
{
    for (const int blockSize : { 1, 64, 512 })
    {
        ProcessorHarness h (44100.0, blockSize);
        h.setParameter ("outGain", -6.0f);
        const float outGain = std::pow (10.0f, -6.0f / 20.0f);
        h.processor.startMonitoring();
        long long n = 0;
        float largest = 0.0f;
        for (int step = 0; step < 200; ++step)
        {
            // The model changes at each step and the LED filter after every third, so six steps
            // pass through all six pairs of settings.
            h.processor.settings().set (Setting::amigaModel, step % 3);
            h.processor.settings().set (Setting::ledFilter, (step / 3) % 2 == 1);
            // Small blocks are repeated to give 256 samples between switches: 256 runs of 1 or 4
            // runs of 64. For 512 the division gives 0, and jmax keeps one run.
            for (int b = 0; b < juce::jmax (1, 256 / blockSize); ++b)
            {
                std::vector<float> input ((size_t) blockSize);
                // The sine continues across the switches, so any jump in the output comes from the
                // switching and not from the input.
                for (auto& x : input)
                    x = (float) (0.9 * std::sin (2.0 * pi * 440.0 * (double) n++ / 44100.0));
                const auto out = h.run (input);
                for (int i = 0; i < blockSize; ++i)
                {
                    // This must come before the maximum, because std::max (largest, NaN) returns
                    // largest and would hide the NaN.
                    ASSERT_TRUE (std::isfinite (out.getSample (0, i)));
                    largest = std::max (largest, std::abs (out.getSample (0, i)));
                }
            }
        }
        EXPECT_LE (largest, outGain) << blockSize;
        // The lower bound keeps a silent output from passing the test.
        EXPECT_GT (largest, 0.5f * outGain) << blockSize;
    }
}

TEST (AmigaOutputModel, ItShapesWhatIsHeardButNeverTheTakeTheScopeOrThePassThrough)
{
    // Two processors with the same input, one with the model on: the take, the scope and the
    // idle pass-through are identical; only the monitor and the playback differ.
    ProcessorHarness plain (44100.0, 300), modelled (44100.0, 300);
    modelled.processor.settings().set (Setting::amigaModel, AmigaOutputFilter::a500);
    modelled.processor.settings().set (Setting::ledFilter, true);
    const auto signal = [] (long long i) { return (float) (0.7 * std::sin ((double) i * 0.05) + 0.2 * std::sin ((double) i * 0.9)); };

    for (auto* h : { &plain, &modelled })
    {
        h->processor.startRecording();
        h->feed (20000, 300, signal);
        h->processor.finishRecording();
    }
    // The sizes must match first, since std::equal with three iterators reads as many elements
    // from the second take as the first one has.
    ASSERT_EQ (plain.processor.engine().getTake().size(), modelled.processor.engine().getTake().size());
    EXPECT_TRUE (std::equal (plain.processor.engine().getTake().begin(), plain.processor.engine().getTake().end(),
                             modelled.processor.engine().getTake().begin()));
    for (int i = 0; i < AmigaEngine::scopeSize; ++i)
        ASSERT_EQ (plain.processor.engine().scopeValue (i), modelled.processor.engine().scopeValue (i));

    std::vector<float> input (300);
    for (size_t i = 0; i < input.size(); ++i)
        input[i] = signal ((long long) i);
    const auto idlePlain = plain.run (input), idleModelled = modelled.run (input);
    for (int i = 0; i < 300; ++i)
        ASSERT_EQ (idlePlain.getSample (0, i), idleModelled.getSample (0, i)) << "idle passes the input untouched";

    plain.processor.startPlayback();
    modelled.processor.startPlayback();
    const auto playedPlain = plain.run (input), playedModelled = modelled.run (input);
    int differing = 0;
    for (int i = 0; i < 300; ++i)
        differing += playedPlain.getSample (0, i) != playedModelled.getSample (0, i) ? 1 : 0;
    // The takes were shown to be equal above, so the differences come from the model. The limit of
    // 250 in 300 leaves room for samples that happen to agree.
    EXPECT_GT (differing, 250) << "playback is heard through the model";
}

TEST (AmigaOutputModel, TurnedOffAgainTheOutputIsBitIdenticalToAProcessorThatNeverHadIt)
{
    ProcessorHarness untouched (48000.0, 128), switched (48000.0, 128);
    switched.processor.settings().set (Setting::amigaModel, AmigaOutputFilter::a1200);
    switched.processor.settings().set (Setting::ledFilter, true);
    const auto signal = [] (long long i) { return (float) std::sin ((double) i * 0.031); };
    switched.processor.startMonitoring();
    switched.feed (5000, 128, signal);
    // The model has filtered 5000 samples by now, so its filters hold state that must not reach
    // the output once it is off.
    switched.processor.settings().set (Setting::amigaModel, AmigaOutputFilter::off);

    for (auto* h : { &untouched, &switched })
    {
        h->processor.startMonitoring();
        h->fedSoFar = 0;
    }
    for (int block = 0; block < 50; ++block)
    {
        std::vector<float> input (128);
        for (int i = 0; i < 128; ++i)
            input[(size_t) i] = signal (block * 128 + i);
        const auto a = untouched.run (input), b = switched.run (input);
        // Equality is exact, as even a filter set to do nothing could change the last bits. The
        // right channel is read here, where the other tests read the left.
        for (int i = 0; i < 128; ++i)
            ASSERT_EQ (a.getSample (1, i), b.getSample (1, i));
    }
}

TEST (AmigaOutputModel, StoredAfterTheOlderSettingsAndOnlyWhenNotAtTheDefault)
{
    QuillbeckAudioProcessor fresh;
    const auto freshText = xmlTextOf (stateOf (fresh));
    EXPECT_FALSE (freshText.contains ("amigaModel"));
    EXPECT_FALSE (freshText.contains ("ledFilter"));

    QuillbeckAudioProcessor source;
    source.settings().set (Setting::amigaModel, AmigaOutputFilter::a1200);
    source.settings().set (Setting::ledFilter, true);
    const auto block = stateOf (source);
    // The match includes the neighbouring attribute and the closing bracket, so it fixes the order
    // and shows that nothing follows ledFilter in that tag.
    EXPECT_TRUE (xmlTextOf (block).contains ("recLimit=\"1\" amigaModel=\"2\" ledFilter=\"1\">")) << xmlTextOf (block);

    QuillbeckAudioProcessor restored;
    restored.setStateInformation (block.getData(), (int) block.getSize());
    EXPECT_EQ (restored.settings().integer (Setting::amigaModel), AmigaOutputFilter::a1200);
    EXPECT_TRUE (restored.settings().isOn (Setting::ledFilter));

    // An older block brings the defaults back; nonsense values mean off.
    restored.setStateInformation (stateOf (fresh).getData(), (int) stateOf (fresh).getSize());
    // The fresh block has neither attribute, and restored held a1200 with the LED filter on. A
    // load that merely skipped absent attributes would keep those and fail.
    EXPECT_EQ (restored.settings().integer (Setting::amigaModel), AmigaOutputFilter::off);
    EXPECT_FALSE (restored.settings().isOn (Setting::ledFilter));
    for (const char* bad : { "7", "-1", "A500", "" })
    {
        // The text is parsed anew for each value, so every case starts from the same valid state.
        auto xml = juce::parseXML (xmlTextOf (block));
        ASSERT_NE (xml, nullptr);
        xml->setAttribute ("amigaModel", bad);
        xml->setAttribute ("ledFilter", bad);
        juce::MemoryBlock edited;
        juce::AudioProcessor::copyXmlToBinary (*xml, edited);
        // Both settings are moved off their defaults first; otherwise a load that ignored the bad
        // values would pass too.
        restored.settings().set (Setting::amigaModel, AmigaOutputFilter::a500);
        restored.settings().set (Setting::ledFilter, true);
        restored.setStateInformation (edited.getData(), (int) edited.getSize());
        EXPECT_EQ (restored.settings().integer (Setting::amigaModel), AmigaOutputFilter::off) << bad;
        EXPECT_FALSE (restored.settings().isOn (Setting::ledFilter)) << bad;
    }
}
