// Takes as a tracker plays them: the IFF file written by the real processor is put into a small
// ProTracker module (its one sample, the loop taken from the voice header, one note), rendered by
// libopenmpt's openmpt123, and the rendered sound measured. A take recorded at C-2 PAL must sound
// at its recorded pitch when the module plays it at C-2, and its loop must repeat for as long as
// the note lasts.

#include "support/IffReader.h"
#include "support/ProcessorHarness.h"
#include "support/TempFiles.h"
#include "support/TrackerRender.h"

#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>

namespace
{
constexpr int c2Period = 428; // ProTracker's period for C-2; PAL clock / 428 = 8287.14 Hz

/** A ProTracker "M.K." module: one sample (the voice's BODY, loop from its header, the finetune
    given), one pattern that plays it at C-2 on the first row, the rest of the 64 rows empty
    (about 7.7 s). */
std::vector<uint8_t> moduleWith (const IffVoice& voice, int fineTune = 0)
{
    std::vector<uint8_t> m;
    const auto put = [&] (std::initializer_list<uint8_t> bytes) { m.insert (m.end(), bytes); };
    const auto putWord = [&] (int v) { put ({ (uint8_t) (v >> 8), (uint8_t) v }); };
    const auto putText = [&] (const char* text, size_t length) {
        for (size_t i = 0; i < length; ++i)
            m.push_back (i < std::strlen (text) ? (uint8_t) text[i] : 0);
    };

    putText ("quillbeck take", 20);
    const bool looped = voice.repeatHiSamples > 0;
    putText ("take", 22);
    putWord ((int) voice.body.size() / 2);                       // length in words
    put ({ (uint8_t) (fineTune & 0x0F), 64 });                  // finetune (a signed nibble), volume 64
    putWord (looped ? (int) voice.oneShotHiSamples / 2 : 0);    // loop start in words
    putWord (looped ? (int) voice.repeatHiSamples / 2 : 1);     // loop length in words; 1: none
    for (int i = 1; i < 31; ++i)
    {
        putText ("", 22);
        put ({ 0, 0, 0, 0, 0, 0, 0, 1 });
    }
    put ({ 1, 127 }); // one position in the song
    for (int i = 0; i < 128; ++i)
        m.push_back (0);
    putText ("M.K.", 4);

    std::vector<uint8_t> pattern (64 * 4 * 4, 0);
    pattern[0] = (uint8_t) (c2Period >> 8); // sample 1's high nibble is 0
    pattern[1] = (uint8_t) (c2Period & 0xFF);
    pattern[2] = 0x10; // sample 1
    m.insert (m.end(), pattern.begin(), pattern.end());
    for (const auto b : voice.body)
        m.push_back ((uint8_t) b);
    return m;
}

/** A square wave of a period in bytes, as a take's bytes. */
void square (std::vector<int8_t>& bytes, int from, int to, int period, int level)
{
    for (int i = from; i < to; ++i)
        bytes[(size_t) i] = (int8_t) (((i - from) % period) < period / 2 ? level : -level);
}
} // namespace

TEST (TrackerPlayback, ATakeSoundsAtItsRecordedPitchAndItsLoopRepeatsInOpenmpt)
{
    juce::ChildProcess probe;
    ASSERT_TRUE (probe.start (juce::StringArray { "sh", "-c", "command -v openmpt123" }));
    probe.waitForProcessToFinish (10000);
    ASSERT_EQ (probe.getExitCode(), 0u) << "openmpt123 is missing: run tools/install-deps.sh";

    // Recorded at C-2 PAL: 3000 bytes of a 40-byte square (207.2 Hz at the recorded rate), then
    // 2000 of a 20-byte square (414.4 Hz), then bytes that are never saved.
    ProcessorHarness h;
    h.setParameter ("noteIdx", 12.0f);
    h.setParameter ("palMode", 1.0f);
    std::vector<int8_t> bytes (6000, 0);
    square (bytes, 0, 3000, 40, 60);
    square (bytes, 3000, 5000, 20, 90);
    square (bytes, 5000, 6000, 6, 127);
    h.installRecording (bytes);
    const double rate = (double) h.processor.engine().getTakeRate();
    ASSERT_NEAR (rate, 3546895.0 / c2Period, 0.01);

    struct Case
    {
        const char* label;
        TakeLoop loop;
        bool ptSafe;
    };
    for (const auto& c : { Case { "looped, ProTracker-safe", { 3000, 5000 }, true }, Case { "one-shot", {}, false } })
    {
        SCOPED_TRACE (c.label);
        h.processor.session().moveLoop (c.loop);
        h.processor.settings().set (Setting::ptSafe, c.ptSafe);
        TempFolder temp;
        ASSERT_TRUE (h.processor.writeIffFile (temp / "take.iff"));
        const auto voice = IffVoice::read (readFileBytes (temp / "take.iff"));
        ASSERT_TRUE (voice.ok);
        EXPECT_EQ (voice.samplesPerSec, 8287);

        const auto module = temp / "take.mod";
        const auto image = moduleWith (voice);
        ASSERT_TRUE (module.replaceWithData (image.data(), image.size()));
        const auto rendered = render (module);
        ASSERT_GT (rendered.samples.size(), 48000u * 7) << "openmpt123 rendered nothing";

        // The first part at its recorded pitch: the note plays the take at 8287.14 Hz.
        const auto [firstPitch, firstLevel] = rendered.toneBetween (0.05, 0.3);
        EXPECT_NEAR (firstPitch, rate / 40.0, rate / 40.0 * 0.002);
        EXPECT_GT (firstLevel, 0.05f); // the player mixes four channels with headroom

        const auto [laterPitch, laterLevel] = rendered.toneBetween (1.0, 7.0);
        if (c.loop.isOn())
        {
            // Long after the saved bytes (0.6 s) have played once, the loop still sounds, at its
            // own level (90 against the first part's 60).
            EXPECT_NEAR (laterPitch, rate / 20.0, rate / 20.0 * 0.002);
            EXPECT_NEAR (laterLevel / firstLevel, 1.5f, 0.1f);
        }
        else
        {
            EXPECT_LT (laterLevel, 0.001f) << "a one-shot take ends";
        }
    }
}

TEST (TrackerPlayback, ATakeRecordedAtAFineTuneSoundsAtTheInputsPitchWithThatFineTune)
{
    // A 440 Hz sine recorded live at C-2 +3 (PAL clock over period 419: 8465.14 Hz) and played by
    // the tracker at C-2 with the sample's finetune +3: the input's pitch comes back.
    ProcessorHarness h;
    h.setParameter ("noteIdx", 12.0f);
    h.setParameter ("fineTune", 3.0f);
    h.processor.startRecording();
    long long n = 0;
    for (int block = 0; block < 86 * 2; ++block) // two seconds
    {
        std::vector<float> input (512);
        for (auto& x : input)
            x = 0.7f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 440.0 * (double) n++ / 44100.0);
        h.run (input);
    }
    h.processor.finishRecording();
    ASSERT_EQ (h.processor.engine().getTakeRate(), 3546895.0f / 419.0f);

    TempFolder temp;
    ASSERT_TRUE (h.processor.writeIffFile (temp / "take.iff"));
    const auto voice = IffVoice::read (readFileBytes (temp / "take.iff"));
    ASSERT_TRUE (voice.ok);
    EXPECT_EQ (voice.samplesPerSec, 8465);
    const auto module = temp / "fine.mod";
    const auto image = moduleWith (voice, 3);
    ASSERT_TRUE (module.replaceWithData (image.data(), image.size()));
    const auto rendered = render (module);
    ASSERT_GT (rendered.samples.size(), 48000u) << "openmpt123 rendered nothing";
    const auto [pitch, level] = rendered.toneBetween (0.1, 1.8);
    EXPECT_GT (level, 0.05f);
    EXPECT_NEAR (pitch, 440.0, 440.0 * 0.001);

    // Played at finetune 0 it is 3/8 of a semitone flat: the finetune is what brings it back.
    const auto flat = moduleWith (voice, 0);
    ASSERT_TRUE (module.replaceWithData (flat.data(), flat.size()));
    const auto flatPitch = render (module).toneBetween (0.1, 1.8).first;
    EXPECT_NEAR (flatPitch, 440.0 * 419.0 / 428.0, 440.0 * 0.001);
}


namespace
{
/** The largest change over one byte's time after `from` seconds, in byte steps: the rendered
    level scaled by the known peak of the sine the bytes hold. */
double largestStepPerByte (const Rendered& rendered, double from, double to, double byteRate, double bytePeak)
{
    const auto a = (size_t) (from * rendered.rate), b = std::min (rendered.samples.size(), (size_t) (to * rendered.rate));
    const auto perByte = (size_t) std::lround (rendered.rate / byteRate);
    float peak = 0.0f, largest = 0.0f;
    for (size_t i = a; i + perByte < b; ++i)
    {
        peak = std::max (peak, std::abs (rendered.samples[i]));
        largest = std::max (largest, std::abs (rendered.samples[i + perByte] - rendered.samples[i]));
    }
    return peak > 0.0f ? (double) (largest / peak) * bytePeak : 0.0;
}
} // namespace

TEST (TrackerPlayback, TheLoopCrossfadeTakesTheClickOutInOpenmpt)
{
    // A sine of 200 bytes at 0.8 (101 steps); the loop jumps from its trough back to its peak.
    ProcessorHarness h;
    h.setParameter ("noteIdx", 12.0f);
    std::vector<int8_t> bytes (6000);
    for (int i = 0; i < 6000; ++i)
        bytes[(size_t) i] = (int8_t) std::lround (0.8 * 127.0 * std::sin (2.0 * juce::MathConstants<double>::pi * i / 200.0));
    h.installRecording (bytes);
    auto& session = h.processor.session();
    session.moveLoop ({ 2050, 3150 });

    const auto renderTake = [&] (const char* name) {
        TempFolder temp;
        EXPECT_TRUE (h.processor.writeIffFile (temp / "take.iff"));
        const auto voice = IffVoice::read (readFileBytes (temp / "take.iff"));
        EXPECT_TRUE (voice.ok);
        const auto module = temp / name;
        const auto image = moduleWith (voice);
        EXPECT_TRUE (module.replaceWithData (image.data(), image.size()));
        return ::render (module);
    };
    const double rate = (double) h.processor.engine().getTakeRate();
    const auto clicking = renderTake ("click.mod");
    ASSERT_GT (clicking.samples.size(), 48000u) << "openmpt123 rendered nothing";
    ASSERT_EQ (session.useTool (TransportSession::Tool::crossfade), TakeTools::Outcome::done);
    const auto smooth = renderTake ("smooth.mod");

    // After the first pass (0.38 s) every second of sound holds loop points.
    const double before = largestStepPerByte (clicking, 0.4, 3.0, rate, 101.6);
    const double after = largestStepPerByte (smooth, 0.4, 3.0, rate, 101.6);
    std::printf ("openmpt: the largest step over a byte in the loop: %.1f before XFADE, %.1f after\n", before, after);
    EXPECT_GT (before, 40.0);
    EXPECT_LT (after, 8.0);
}

TEST (TrackerPlayback, ATunedTakeSoundsInTuneAtItsNoteInOpenmpt)
{
    // A C-4 sung 30 cents sharp, recorded at C-2: TUNE advises finetune -2 (25 cents down), which
    // the file and the module carry; the tracker then plays it 5 cents from C-4.
    const double c4 = 440.0 * std::pow (2.0, -9.0 / 12.0);
    const double sung = c4 * std::pow (2.0, 30.0 / 1200.0);
    ProcessorHarness h;
    h.setParameter ("noteIdx", 12.0f);
    h.processor.startRecording();
    long long n = 0;
    for (int block = 0; block < 86 * 2; ++block)
    {
        std::vector<float> input (512);
        for (auto& x : input)
            x = 0.6f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * sung * (double) n++ / 44100.0);
        h.run (input);
    }
    h.processor.finishRecording();

    auto& session = h.processor.session();
    const auto reading = session.tunerReading();
    ASSERT_TRUE (reading.found);
    EXPECT_EQ (reading.sound.midiNote, 60);
    EXPECT_NEAR (reading.sound.cents, 30.0, 3.0);
    EXPECT_EQ (reading.advice.fineTune, -2);
    ASSERT_EQ (session.useTool (TransportSession::Tool::tune), TakeTools::Outcome::done);
    EXPECT_EQ (h.processor.engine().getTakeRate(), 3546895.0f / 434.0f) << "C-2 at finetune -2: period 434";

    TempFolder temp;
    ASSERT_TRUE (h.processor.writeIffFile (temp / "take.iff"));
    const auto voice = IffVoice::read (readFileBytes (temp / "take.iff"));
    ASSERT_TRUE (voice.ok);
    EXPECT_EQ (voice.samplesPerSec, 8172);
    EXPECT_EQ (voice.name, "SMPL_C2 -2");
    const auto module = temp / "tuned.mod";
    const auto image = moduleWith (voice, -2);
    ASSERT_TRUE (module.replaceWithData (image.data(), image.size()));
    const auto pitch = render (module).toneBetween (0.1, 1.8).first;
    EXPECT_NEAR (1200.0 * std::log2 (pitch / c4), 30.0 - 25.0, 2.0);
}
