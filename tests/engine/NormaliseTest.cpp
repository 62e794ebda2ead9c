// Normalising a take: quantised again from the levels kept while recording, it must be the take
// a recording at the right gain would have made, and undoing it must give the bytes back.

#include "amiga/Quantiser.h"
#include "support/EngineProbe.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace
{
/** An input of steady runs of 16 samples at random levels, so every run is taken by the hold
    at C2 (a value about every 5.3 samples); one run sits at exactly full scale. */
std::function<float (long long)> steadyRuns (unsigned seed, float scale)
{
    auto levels = std::make_shared<std::vector<float>> (4096);
    std::mt19937 random (seed);
    std::uniform_real_distribution<float> level (-1.0f, 1.0f);
    for (auto& v : *levels)
        v = level (random);
    (*levels)[300] = 1.0f;
    return [levels, scale] (long long i) { return scale * (*levels)[(size_t) (i / 16) % levels->size()]; };
}

std::vector<int8_t> record (ProcessorHarness& h, int numSamples, const std::function<float (long long)>& input)
{
    h.fedSoFar = 0;
    h.processor.startRecording();
    h.feed (numSamples, 256, input);
    h.processor.finishRecording();
    return { h.processor.engine().getTake().begin(), h.processor.engine().getTake().end() };
}

/** NORM pressed on a take that is not normalised: the gain it applied, or nothing. */
std::optional<float> normalise (QuillbeckAudioProcessor& p)
{
    const auto result = p.session().toggleNormalise();
    if (result.outcome != TransportSession::NormaliseOutcome::normalised)
        return {};
    return result.gainDecibels;
}
} // namespace

TEST (Normalise, EqualsARecordingAtTheGainThatBringsThePeakToFullScale)
{
    // Recorded 12 dB low, the peak is 10^(-0.6); normalised it must give what a recording at
    // 0 dB of the same input gives, but where the two products round from either side of a tie.
    ProcessorHarness quiet, loud;
    quiet.setParameter ("micGain", -12.0f);
    const auto input = steadyRuns (11, 1.0f);
    const auto asRecorded = record (quiet, 100000, input);
    const auto reference = record (loud, 100000, input);
    ASSERT_EQ (asRecorded.size(), reference.size());
    ASSERT_GT (asRecorded.size(), 18000u);

    const auto gainDb = normalise (quiet.processor);
    ASSERT_TRUE (gainDb.has_value());
    EXPECT_NEAR (*gainDb, 12.0f, 1e-4f);
    EXPECT_TRUE (quiet.processor.session().take().isNormalised());

    const auto& levels = takeLevelsOf (quiet.processor);
    const std::vector<int8_t> normalised (quiet.processor.engine().getTake().begin(), quiet.processor.engine().getTake().end());
    int exact = 0, atTies = 0;
    for (size_t i = 0; i < normalised.size(); ++i)
    {
        if (normalised[i] == reference[i])
        {
            ++exact;
            continue;
        }
        const double product = (double) levels[i] / std::pow (10.0, -0.6) * 127.0;
        ASSERT_LT (std::abs (std::abs (product - std::floor (product)) - 0.5), 1e-3) << "byte " << i;
        ASSERT_EQ (std::abs (normalised[i] - reference[i]), 1) << "byte " << i;
        ++atTies;
    }
    EXPECT_GT (exact, (int) normalised.size() - 20);
    EXPECT_EQ (*std::max_element (normalised.begin(), normalised.end()), 127);

    // Undone, the take is the bytes as recorded again; normalising twice gives the same take.
    quiet.processor.session().toggleNormalise(); // back as recorded
    EXPECT_FALSE (quiet.processor.session().take().isNormalised());
    EXPECT_EQ (std::vector<int8_t> (quiet.processor.engine().getTake().begin(), quiet.processor.engine().getTake().end()), asRecorded);
    normalise (quiet.processor);
    EXPECT_EQ (std::vector<int8_t> (quiet.processor.engine().getTake().begin(), quiet.processor.engine().getTake().end()), normalised);
}

TEST (Normalise, ATakeThatClippedIsScaledDownAndASilentOneIsLeftAlone)
{
    // 6 dB over full scale: the clipped levels come back, the peak lands on full scale.
    ProcessorHarness h;
    h.setParameter ("micGain", 6.0f);
    record (h, 50000, steadyRuns (5, 1.0f));
    const auto gainDb = normalise (h.processor);
    ASSERT_TRUE (gainDb.has_value());
    EXPECT_NEAR (*gainDb, -6.0f, 1e-4f);
    const auto levels = takeLevelsOf (h.processor);
    for (size_t i = 0; i < levels.size(); ++i)
        ASSERT_EQ (h.processor.engine().getTake()[(int) i],
                   (int8_t) Quantiser::toByte (levels[i] * std::pow (10.0f, -6.0f * 0.05f)))
            << i;

    // Levels below half a step quantise to silence: every byte zero, nothing to scale.
    ProcessorHarness silent;
    const auto bytes = record (silent, 20000, [] (long long i) { return 0.003f * (float) std::sin ((double) i * 0.1); });
    ASSERT_FALSE (bytes.empty());
    EXPECT_FALSE (normalise (silent.processor).has_value());
    EXPECT_FALSE (silent.processor.session().take().isNormalised());
    EXPECT_EQ (std::vector<int8_t> (silent.processor.engine().getTake().begin(), silent.processor.engine().getTake().end()), bytes);

    ProcessorHarness empty;
    EXPECT_FALSE (normalise (empty.processor).has_value());
}

// Every way a byte reaches the capture keeps the level it was quantised from beside it: with
// the hold, on the recorder's own phase, and from a trigger's pre-roll.
TEST (Normalise, EveryByteOfATakeIsItsKeptLevelQuantised)
{
    struct Case
    {
        const char* label;
        bool trigger;
        bool resetDuringBlock;
    };
    for (const auto c : { Case { "with the hold", false, false }, Case { "triggered, with its pre-roll", true, false },
                          Case { "on the recorder's own phase", false, true } })
    {
        SCOPED_TRACE (c.label);
        ProcessorHarness h;
        h.processor.settings().set (Setting::trigger, c.trigger);
        h.processor.settings().set (Setting::triggerLevel, -6.0f);
        h.processor.settings().set (Setting::preRollMs, 200);
        const auto input = [] (long long i) {
            const float envelope = i < 30000 ? 0.05f : 0.9f; // the trigger fires at the swell
            return envelope * (float) std::sin ((double) i * 0.013) * (float) std::cos ((double) i * 0.0007);
        };
        h.fedSoFar = 0;
        h.processor.startRecording();
        h.feed (10000, 256, input);
        if (c.resetDuringBlock)
            inspect (h.processor).setHoldPhase (0.37); // the hold and the recorder part ways
        h.feed (50000, 256, input);
        h.processor.finishRecording();

        const auto& levels = takeLevelsOf (h.processor);
        ASSERT_EQ ((int) levels.size(), h.processor.engine().getTake().size());
        ASSERT_GT (levels.size(), 1000u);
        for (size_t i = 0; i < levels.size(); ++i)
            ASSERT_EQ (h.processor.engine().getTake()[(int) i], (int8_t) Quantiser::toByte (levels[i])) << i;
    }
}
