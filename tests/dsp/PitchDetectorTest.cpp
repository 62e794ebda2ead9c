// The take's tuner: the pitch found in a take's levels (sines, a sawtooth, a decaying note; at
// the rates the notes hold at) within 3 cents; noise and silence have none; and the finetune
// advised for a sound a known number of cents off the chosen note.

#include "amiga/AmigaRate.h"
#include "amiga/TuningAdvice.h"
#include "dsp/PitchDetector.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace
{
constexpr double pi = 3.14159265358979323846;

std::vector<float> levels (int count, const std::function<double (double seconds)>& signal, double rate)
{
    std::vector<float> v ((size_t) count);
    for (int i = 0; i < count; ++i)
        v[(size_t) i] = (float) signal ((double) i / rate);
    return v;
}

double centsBetween (double a, double b) { return 1200.0 * std::log2 (a / b); }
} // namespace

TEST (PitchDetector, FindsTheFundamentalWithinThreeCents)
{
    struct Case
    {
        const char* label;
        double hz;
        int note; // the rate the take is held at: this note at finetune 0, PAL
        std::function<double (double phase)> wave; // one period over phase 0..1
    };
    const auto sine = [] (double p) { return 0.5 * std::sin (2.0 * pi * p); };
    const auto saw = [] (double p) { return 0.8 * (p - std::floor (p) - 0.5); };
    const Case cases[] = {
        { "sine 55 Hz at C2", 55.0, 12, sine },        { "sine 110 Hz at C2", 110.0, 12, sine },
        { "sine 261.63 Hz at C2", 261.63, 12, sine },  { "sine 440 Hz at C1", 440.0, 0, sine },
        { "sine 987.77 Hz at C3", 987.77, 24, sine },  { "sine 1500 Hz at B3", 1500.0, 35, sine },
        { "sawtooth 110 Hz at C2", 110.0, 12, saw },   { "sawtooth 523.25 Hz at G2", 523.25, 19, saw },
        { "sawtooth 73.42 Hz at C3", 73.42, 24, saw },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        const double rate = AmigaRate::rateFor ((float) c.note, 1.0f);
        const auto take = levels ((int) (rate * 1.5), [&] (double t) { return c.wave (c.hz * t); }, rate);
        const auto pitch = PitchDetector::detect (take.data(), (int) take.size(), rate);
        ASSERT_TRUE (pitch.found);
        EXPECT_LT (std::abs (centsBetween (pitch.hz, c.hz)), 3.0) << pitch.hz;
        std::printf ("[ cents   ] %-28s %+.3f\n", c.label, centsBetween (pitch.hz, c.hz));
    }

    // A plucked note: 220 Hz decaying to a fifth of its level over the take, with silence before.
    const double rate = AmigaRate::rateFor (13.0f, 1.0f); // C#2
    auto plucked = levels ((int) (rate * 2.0), [] (double t) {
        return t < 0.2 ? 0.0 : 0.3 * std::exp (-(t - 0.2) * 0.9) * std::sin (2.0 * pi * 220.0 * (t - 0.2));
    }, rate);
    const auto pitch = PitchDetector::detect (plucked.data(), (int) plucked.size(), rate);
    ASSERT_TRUE (pitch.found);
    EXPECT_LT (std::abs (centsBetween (pitch.hz, 220.0)), 3.0) << pitch.hz;
}

TEST (PitchDetector, NoiseAndSilenceHaveNoPitch)
{
    const double rate = AmigaRate::rateFor (12.0f, 1.0f);
    juce::Random random (31);
    const auto noise = levels ((int) rate, [&] (double) { return random.nextDouble() - 0.5; }, rate);
    EXPECT_FALSE (PitchDetector::detect (noise.data(), (int) noise.size(), rate).found);
    const std::vector<float> silence ((size_t) rate, 0.0f);
    EXPECT_FALSE (PitchDetector::detect (silence.data(), (int) silence.size(), rate).found);
    EXPECT_FALSE (PitchDetector::detect (silence.data(), 5, rate).found) << "too short to tell";
    EXPECT_FALSE (PitchDetector::detect (nullptr, 0, rate).found);
}

TEST (TuningAdvice, TheNoteAndCentsOfASound)
{
    struct Case { double hz; int midi; double cents; };
    for (const auto& c : { Case { 440.0, 69, 0.0 }, Case { 261.6256, 60, 0.0 }, Case { 452.0, 69, 46.58 },
                           Case { 27.5, 21, 0.0 }, Case { 430.0, 69, -39.8 } })
    {
        const auto note = TuningAdvice::soundNoteOf (c.hz);
        EXPECT_EQ (note.midiNote, c.midi) << c.hz;
        EXPECT_NEAR (note.cents, c.cents, 0.05) << c.hz;
    }
}

// A sound some cents off the chosen note's pitch class, found in the take and advised: the
// finetune is the nearest eighth of a semitone that mends it (periods being whole numbers, the
// sound then lies within half a step and their rounding), and the pitch found leads there too.
TEST (TuningAdvice, TheFinetuneThatPlaysTheTakeInTune)
{
    struct Take { const char* label; int note; bool pal; double pitchClassHz; };
    const Take takes[] = {
        { "C2 PAL, a C", 12, true, 261.6256 },
        { "A1 NTSC, an A", 9, false, 220.0 },
        { "G3 PAL, a G", 31, true, 783.9909 },
    };
    for (const auto& take : takes)
        for (const double offCents : { -90.0, -50.0, -25.0, 0.0, 35.0, 75.0 })
        {
            SCOPED_TRACE (testing::Message() << take.label << ", " << offCents << " cents");
            const double rate = AmigaRate::rateFor ((float) take.note, take.pal ? 1.0f : 0.0f);
            const double soundHz = take.pitchClassHz * std::pow (2.0, offCents / 1200.0);
            const int expected = juce::jlimit (-8, 7, (int) std::lround (-offCents / 12.5));

            const auto advice = TuningAdvice::bestFineTune (soundHz, rate, take.note, take.pal);
            EXPECT_EQ (advice.note, take.note);
            EXPECT_EQ (advice.fineTune, expected);
            EXPECT_LT (std::abs (advice.centsOff), 8.5);

            const auto sound = levels ((int) rate, [&] (double t) { return 0.4 * std::sin (2.0 * pi * soundHz * t); }, rate);
            const auto pitch = PitchDetector::detect (sound.data(), (int) sound.size(), rate);
            ASSERT_TRUE (pitch.found);
            EXPECT_EQ (TuningAdvice::bestFineTune (pitch.hz, rate, take.note, take.pal).fineTune, expected);
        }
}
