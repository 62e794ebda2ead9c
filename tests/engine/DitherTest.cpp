// DITHER: a quiet tone's quantising distortion becomes hiss, and the noise belongs to each
// byte's place in the take, so normalising, undoing it and a stored state give the same bytes.

#include "amiga/AmigaRate.h"
#include "amiga/Dither.h"
#include "amiga/Quantiser.h"
#include "support/OffBinEnergy.h"
#include "support/ProcessorHarness.h"
#include "support/StateBlocks.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace
{
using namespace OffBinEnergy;

constexpr int periods = 4; // averaged, so a harmonic's bin shows the hiss's mean, not one draw of it

/** A take of a -40 dBFS tone near 523 Hz (on a whole bin) at C-2 from 44.1 kHz. */
std::vector<int8_t> recordQuietTone (bool dither, Sampling sampling, int fundamentalBin)
{
    ProcessorHarness h (44100.0, 512);
    h.setParameter ("noteIdx", 12.0f);
    h.processor.settings().set (Setting::recordLimit, RecordLimit::octamed);
    h.processor.settings().set (Setting::dither, dither);
    h.processor.settings().set (Setting::sampling, (int) sampling);
    const double amigaRate = AmigaRate::rateFor (12.0f, 1.0f);
    const std::vector<Component> tone { { fundamentalBin, 0.01 } };
    h.processor.session().toggleRecording();
    h.feed ((int) std::ceil ((periods * bins + 400) * 44100.0 / amigaRate), 512,
            [&] (long long k) { return (float) valueAt (tone, amigaRate, (double) k / 44100.0); });
    h.processor.session().toggleRecording();
    return { h.processor.engine().getTake().begin(), h.processor.engine().getTake().end() };
}

/** The loudest of harmonics 2 to 7 against the fundamental, in dB, from the bytes' spectrum. */
double loudestHarmonicDb (const std::vector<int8_t>& take, int fundamentalBin)
{
    std::vector<double> power (bins / 2 + 1, 0.0);
    for (int p = 0; p < periods; ++p)
    {
        std::vector<double> y;
        for (int i = 0; i < bins; ++i)
            y.push_back (Quantiser::toLevel (take[(size_t) (200 + p * bins + i)]));
        const auto periodPower = powerSpectrum (y);
        for (size_t b = 0; b < power.size(); ++b)
            power[b] += periodPower[b];
    }
    double loudest = -1000.0;
    for (int k = 2; k <= 7; ++k)
        loudest = std::max (loudest, 10.0 * std::log10 (power[(size_t) (k * fundamentalBin)] / power[(size_t) fundamentalBin]));
    return loudest;
}
} // namespace

TEST (Dither, AQuietTonesHarmonicsBecomeHiss)
{
    const double amigaRate = AmigaRate::rateFor (12.0f, 1.0f);
    const int fundamentalBin = (int) std::lround (523.0 * bins / amigaRate);
    for (const auto sampling : { Sampling::hold, Sampling::clean })
    {
        SCOPED_TRACE (sampling == Sampling::clean ? "CLEAN" : "HOLD");
        const auto rounded = loudestHarmonicDb (recordQuietTone (false, sampling, fundamentalBin), fundamentalBin);
        const auto dithered = loudestHarmonicDb (recordQuietTone (true, sampling, fundamentalBin), fundamentalBin);
        EXPECT_GT (rounded, -20.0) << "rounding a -40 dBFS tone to 8 bits distorts it";
        EXPECT_LT (dithered, -30.0);
        std::printf ("[ dBc     ] %s, -40 dBFS %.0f Hz at C-2: loudest of harmonics 2 to 7 rounded %.1f, dithered %.1f\n",
                     sampling == Sampling::clean ? "CLEAN" : "HOLD", fundamentalBin * amigaRate / bins, rounded, dithered);
    }
}

// Normalised and put back, stored and restored: every byte is its level (times the gain) with
// its own place's noise, so the way back gives the bytes as recorded.
TEST (Dither, NormalisingAndUndoingAndAStoredStateKeepTheNoise)
{
    ProcessorHarness h;
    h.processor.settings().set (Setting::dither, true);
    h.setParameter ("micGain", -30.0f);
    h.processor.session().toggleRecording();
    h.feed (30000, 512, [] (long long k) { return 0.5f * (float) std::sin ((double) k * 0.02); });
    h.processor.session().toggleRecording();
    const std::vector<int8_t> recorded (h.processor.engine().getTake().begin(), h.processor.engine().getTake().end());
    const auto levels = takeLevelsOf (h.processor);
    const auto seed = h.processor.session().take().recording()->ditherSeed;
    ASSERT_EQ (seed, Dither::takeSeed);
    for (size_t i = 0; i < recorded.size(); ++i)
        ASSERT_EQ (recorded[i], Dither::toByte (levels[i], seed, (uint32_t) i)) << i;

    ASSERT_EQ (h.processor.session().toggleNormalise().outcome, TransportSession::NormaliseOutcome::normalised);
    const std::vector<int8_t> normalised (h.processor.engine().getTake().begin(), h.processor.engine().getTake().end());
    EXPECT_NE (normalised, recorded);

    // Stored and restored normalised: the same bytes.
    QuillbeckAudioProcessor restored;
    restore (restored, stateOf (h.processor));
    EXPECT_EQ (std::vector<int8_t> (restored.engine().getTake().begin(), restored.engine().getTake().end()), normalised);
    EXPECT_EQ (restored.session().take().recording()->ditherSeed, seed);

    // Put back as recorded: the recorded bytes, here and in the restored copy.
    h.processor.session().toggleNormalise();
    EXPECT_EQ (std::vector<int8_t> (h.processor.engine().getTake().begin(), h.processor.engine().getTake().end()), recorded);
    restored.session().toggleNormalise();
    EXPECT_EQ (std::vector<int8_t> (restored.engine().getTake().begin(), restored.engine().getTake().end()), recorded);
}
