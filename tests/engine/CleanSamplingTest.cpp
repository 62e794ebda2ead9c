// CLEAN sampling through the real processor: the take's unquantised levels hold nothing but the
// signal below 0.9 of the Amiga rate's Nyquist (measured as the band-limited interpolator is, on
// whole bins of the take's spectrum), a 1 kHz sine keeps its level, and what is heard while
// recording is the take's bytes held at the Amiga rate, late by half the kernel.

#include "amiga/AmigaRate.h"
#include "amiga/Quantiser.h"
#include "dsp/BandLimitedInterpolator.h"
#include "support/Commands.h"
#include "support/LinuxOnly.h"
#include "support/OffBinEnergy.h"
#include "support/ProcessorHarness.h"
#include "support/SoundFileOpen.h"
#include "support/TempFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

namespace
{
using namespace OffBinEnergy;

constexpr int skippedBytes = 200; // the take's first bytes reach back before RECORD

/** A recording of components at a note, from an input at inputRate: one period of the take's
    levels, past its first bytes. */
std::vector<double> recordedPeriod (Sampling sampling, const std::vector<Component>& components, double inputRate,
                                    int note, bool pal)
{
    ProcessorHarness h (inputRate, 512);
    h.setParameter ("noteIdx", (float) note);
    h.setParameter ("palMode", pal ? 1.0f : 0.0f);
    h.processor.settings().set (Setting::recordLimit, RecordLimit::octamed);
    h.processor.settings().set (Setting::sampling, (int) sampling);
    const double amigaRate = AmigaRate::rateFor ((float) note, pal ? 1.0f : 0.0f);

    h.processor.session().toggleRecording();
    const int needed = (int) std::ceil ((bins + 2 * skippedBytes) * inputRate / amigaRate);
    h.feed (needed, 512, [&] (long long k) { return (float) valueAt (components, amigaRate, (double) k / inputRate); });
    h.processor.session().toggleRecording();

    const auto levels = takeLevelsOf (h.processor);
    EXPECT_GE (levels.size(), (size_t) (bins + skippedBytes));
    if (levels.size() < (size_t) (bins + skippedBytes))
        return std::vector<double> (bins, 0.0);
    return { levels.begin() + skippedBytes, levels.begin() + skippedBytes + bins };
}

/** The same signal resampled by sox's very-high-quality rate to the note's rate: one period of
    its output, past as many samples. The input is written as 32-bit float, so nothing but the
    resampler stands between the two. */
std::vector<double> soxPeriod (const juce::File& folder, const std::vector<Component>& components, double inputRate,
                               double amigaRate)
{
    const auto in = folder.getChildFile ("in.wav"), out = folder.getChildFile ("out.wav");
    const int needed = (int) std::ceil ((bins + 2 * skippedBytes) * inputRate / amigaRate);
    std::vector<float> x ((size_t) needed);
    for (int k = 0; k < needed; ++k)
        x[(size_t) k] = (float) valueAt (components, amigaRate, (double) k / inputRate);
    SF_INFO info {};
    info.samplerate = (int) inputRate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* file = openSoundFile (in, SFM_WRITE, &info);
    EXPECT_NE (file, nullptr);
    if (file == nullptr)
        return std::vector<double> (bins, 0.0);
    sf_writef_float (file, x.data(), needed);
    sf_close (file);

    const auto run = runCommand ({ "sox", in.getFullPathName(), "-e", "floating-point", "-b", "32", out.getFullPathName(),
                                   "rate", "-v", juce::String (amigaRate, 6) });
    EXPECT_EQ (run.exitCode, 0) << run.output;
    SF_INFO outInfo {};
    file = openSoundFile (out, SFM_READ, &outInfo);
    EXPECT_NE (file, nullptr);
    if (file == nullptr)
        return std::vector<double> (bins, 0.0);
    std::vector<float> y ((size_t) outInfo.frames);
    sf_readf_float (file, y.data(), outInfo.frames);
    sf_close (file);
    EXPECT_GE (y.size(), (size_t) (bins + skippedBytes));
    if (y.size() < (size_t) (bins + skippedBytes))
        return std::vector<double> (bins, 0.0);
    return { y.begin() + skippedBytes, y.begin() + skippedBytes + bins };
}
} // namespace

TEST (CleanSampling, TheTakeHoldsNothingButTheSignalBelowTheNyquist)
{
    double worst = -1000.0, bestHeld = 0.0;
    for (const double inputRate : { 44100.0, 48000.0, 96000.0 })
        for (const bool pal : { true, false })
            for (const int note : { 0, 12, 24, 35 })
                for (const bool saw : { false, true })
                {
                    const double amigaRate = AmigaRate::rateFor ((float) note, pal ? 1.0f : 0.0f);
                    const auto components = saw ? sawtooth (inputRate, amigaRate) : sinesTo20kHz (inputRate, amigaRate);
                    const auto clean = measure (recordedPeriod (Sampling::clean, components, inputRate, note, pal), components);
                    const auto held = measure (recordedPeriod (Sampling::hold, components, inputRate, note, pal), components);
                    SCOPED_TRACE (testing::Message() << (saw ? "sawtooth" : "sines") << " at " << AmigaRate::NoteNames[(size_t) note]
                                                     << (pal ? " PAL" : " NTSC") << " from " << inputRate);
                    EXPECT_LT (clean.notSignalDb, -70.0);
                    EXPECT_GT (held.notSignalDb, -40.0) << "HOLD's aliasing is what the measure is there to see";
                    worst = std::max (worst, clean.notSignalDb);
                    bestHeld = std::min (bestHeld, held.notSignalDb);
                    std::printf ("[ dB      ] %-8s %-4s %-4s from %6.0f Hz: CLEAN %7.1f, HOLD %6.1f\n", saw ? "sawtooth" : "sines",
                                 AmigaRate::NoteNames[(size_t) note], pal ? "PAL" : "NTSC", inputRate, clean.notSignalDb,
                                 held.notSignalDb);
                }
    std::printf ("[ dB      ] worst CLEAN %.1f, best HOLD %.1f\n", worst, bestHeld);
}

// Beside sox's resampler at its very-high quality, measured the same way on the same input, for
// the guide. sox's offline resampler goes far deeper (its kernel is long and it has the whole
// file); both lie well under the 8-bit bytes' own noise, about 50 dB below full scale.
TEST (CleanSampling, BesideSoxRateVeryHigh)
{
    SKIP_WHERE_WINDOWS_HAS_NO ("sox to measure beside");
    TempFolder temp;
    for (const double inputRate : { 44100.0, 48000.0, 96000.0 })
        for (const int note : { 0, 12, 24, 35 })
            for (const bool saw : { false, true })
            {
                const double amigaRate = AmigaRate::rateFor ((float) note, 1.0f);
                const auto components = saw ? sawtooth (inputRate, amigaRate) : sinesTo20kHz (inputRate, amigaRate);
                const auto ours = measure (recordedPeriod (Sampling::clean, components, inputRate, note, true), components);
                const auto sox = measure (soxPeriod (temp.folder, components, inputRate, amigaRate), components);
                SCOPED_TRACE (testing::Message() << (saw ? "sawtooth" : "sines") << " at " << AmigaRate::NoteNames[(size_t) note]
                                                 << " from " << inputRate);
                EXPECT_LT (ours.notSignalDb, -70.0);
                EXPECT_LT (sox.notSignalDb, -70.0) << "sox's output is not where the measure expects it";
                std::printf ("[ dB      ] %-8s %-4s PAL from %6.0f Hz: CLEAN %7.1f, sox rate -v %7.1f\n", saw ? "sawtooth" : "sines",
                             AmigaRate::NoteNames[(size_t) note], inputRate, ours.notSignalDb, sox.notSignalDb);
            }
}

TEST (CleanSampling, AOneKilohertzSineAtC2KeepsItsLevel)
{
    const double amigaRate = AmigaRate::rateFor (12.0f, 1.0f);
    const std::vector<Component> sine { { (int) std::lround (1000.0 * bins / amigaRate), 0.5 } };
    for (const double inputRate : { 44100.0, 48000.0, 96000.0 })
        EXPECT_NEAR (measure (recordedPeriod (Sampling::clean, sine, inputRate, 12, true), sine).sineLevelDb (0.5), 0.0, 0.1)
            << inputRate;
}

// Heard while recording: the take's own bytes, each held for its Amiga sample, half the kernel
// after the input they stand for.
TEST (CleanSampling, WhatIsHeardWhileRecordingIsTheTake)
{
    struct Case
    {
        double inputRate;
        int note;
    };
    for (const auto c : { Case { 44100.0, 0 }, Case { 48000.0, 12 }, Case { 96000.0, 24 }, Case { 32000.0, 35 } })
    {
        SCOPED_TRACE (testing::Message() << AmigaRate::NoteNames[(size_t) c.note] << " from " << c.inputRate);
        ProcessorHarness h (c.inputRate, 256);
        h.setParameter ("noteIdx", (float) c.note);
        h.processor.settings().set (Setting::sampling, (int) Sampling::clean);
        h.processor.settings().set (Setting::recordLimit, RecordLimit::octamed);

        h.processor.session().toggleRecording();
        std::vector<float> heard;
        const auto tone = [&] (long long k) { return (float) (0.6 * std::sin (2.0 * pi * 523.0 * (double) k / c.inputRate)); };
        for (int block = 0; block < 60; ++block)
        {
            std::vector<float> input (256);
            for (auto& x : input)
                x = tone (h.fedSoFar++);
            const auto out = h.run (input);
            heard.insert (heard.end(), out.getReadPointer (0), out.getReadPointer (0) + 256);
        }
        h.processor.session().toggleRecording();

        // The bytes as heard, one per change of the held level, against the take's.
        const auto& take = h.processor.engine().getTake();
        ASSERT_GT (take.size(), 1000);
        std::vector<float> takeRuns, heardRuns;
        for (int i = 0; i < take.size(); ++i)
            if (takeRuns.empty() || Quantiser::toLevel (take[i]) != takeRuns.back())
                takeRuns.push_back (Quantiser::toLevel (take[i]));
        for (const float level : heard)
            if (heardRuns.empty() || level != heardRuns.back())
                heardRuns.push_back (level);
        // Heard before the take's first byte: the held values of the instants before RECORD.
        // From there on the take as it goes, up to half a kernel before the stop.
        ASSERT_GT (takeRuns.size(), 900u);
        const auto first = std::search (heardRuns.begin(), heardRuns.end(), takeRuns.begin(), takeRuns.begin() + 20);
        ASSERT_TRUE (first != heardRuns.end()) << "the take's first bytes are never heard";
        EXPECT_LT (first - heardRuns.begin(), 40);
        const auto heardCount = heardRuns.end() - first;
        ASSERT_LE (heardCount, (std::ptrdiff_t) takeRuns.size());
        EXPECT_GT (heardCount, (std::ptrdiff_t) takeRuns.size() - 40);
        const auto differ = std::mismatch (first, heardRuns.end(), takeRuns.begin());
        EXPECT_TRUE (differ.first == heardRuns.end())
            << heardCount << " levels heard, " << takeRuns.size() << " in the take; the first that differs: "
            << (differ.second - takeRuns.begin()) << ", " << *differ.first << " against " << *differ.second;

        // The delay: the first sound is heard half the kernel after the input's first sample.
        const BandLimitedInterpolator kernel (c.inputRate, AmigaRate::rateFor ((float) c.note, 1.0f));
        std::printf ("[ delay   ] %-4s from %6.0f Hz: %d samples, %.2f ms\n", AmigaRate::NoteNames[(size_t) c.note],
                     c.inputRate, kernel.halfWidth(), 1000.0 * kernel.halfWidth() / c.inputRate);
    }
}
