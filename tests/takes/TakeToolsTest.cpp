// The take tools as the panel's presses reach them, through the real processor and session: each
// makes the bytes of its own formula on the take's levels, UNDO takes each back exactly, the
// edits live on through stored states and the history, playback and files end at the end point,
// and a tool that cannot act says why.

#include "amiga/Quantiser.h"
#include "support/EngineProbe.h"
#include "support/PlaybackModel.h"
#include "support/ProcessorHarness.h"
#include "support/StateBlocks.h"
#include "support/TempFiles.h"
#include "takes/TakeBlock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace
{
constexpr double pi = 3.14159265358979323846;

/** A take whose levels are these (unquantised), each byte its level quantised, through the real
    finish path. */
void installLevels (ProcessorHarness& h, const std::vector<float>& levels)
{
    // The capture buffers are filled between startRecording and finishRecording, and the length is
    // set before finishing, because finishRecording makes the take from what has been captured by
    // then. No audio is run in between, so these levels are all there is.
    h.processor.startRecording();
    for (size_t i = 0; i < levels.size(); ++i)
    {
        // Byte and level at one index belong together: the tests work out the bytes they expect
        // from the levels.
        inspect (h.processor).captureBytes()[i] = (int8_t) Quantiser::toByte (levels[i]);
        inspect (h.processor).captureLevels()[i] = levels[i];
    }
    inspect (h.processor).setCaptureLength ((int) levels.size());
    h.processor.finishRecording();
}

/** A decaying tone with a DC offset and quiet ends: something for every tool to change. */
std::vector<float> toneLevels (int count)
{
    std::vector<float> v ((size_t) count);
    for (int i = 0; i < count; ++i)
    {
        // The first 500 levels and the last 799 are scaled to a thousandth; between them the
        // envelope falls from nearly 1 towards 1/e. With a count of 12000, level 6000 has an
        // envelope of exp (-0.5), about 0.61. The offset of 0.05 is inside the bracket, so it
        // shrinks along with the tone.
        const double envelope = i < 500 || i > count - 800 ? 0.001 : std::exp (-(double) i / count);
        v[(size_t) i] = (float) (envelope * (0.7 * std::sin (2.0 * pi * i / 63.0) + 0.05));
    }
    return v;
}

std::vector<int8_t> takeBytes (QuillbeckAudioProcessor& p)
{
    // Copies the bytes, so a snapshot stays as it was when a later tool changes the take.
    return { p.engine().getTake().begin(), p.engine().getTake().end() };
}

std::vector<int8_t> quantised (const std::vector<double>& levels)
{
    std::vector<int8_t> bytes (levels.size());
    // Expected levels are worked out in double and narrowed to float here, so they go through the
    // same call that installLevels makes on its levels.
    for (size_t i = 0; i < levels.size(); ++i)
        bytes[i] = (int8_t) Quantiser::toByte ((float) levels[i]);
    return bytes;
}

/** What the user sees of the take: enough to tell any two steps of an edit apart. */
struct TakeNow
{
    std::vector<int8_t> bytes;
    int start, end;
    TakeLoop loop;
    float rate;
    int fineTune;
    bool operator== (const TakeNow& o) const
    {
        // The rate is compared exactly, so an undo that only comes close to the old rate counts as
        // different. Points, loop and tuning are compared besides the bytes, so a tool that leaves
        // the bytes alone still shows as a change.
        return bytes == o.bytes && start == o.start && end == o.end && loop == o.loop && rate == o.rate && fineTune == o.fineTune;
    }
};

TakeNow takeNow (QuillbeckAudioProcessor& p)
{
    const auto& take = p.session().take();
    // START and the tuning are read from the engine, END and the loop from the session's take, so
    // comparing two snapshots checks both places.
    return { takeBytes (p), p.engine().getStartPoint(), take.endPoint(), take.loop(), p.engine().getTakeRate(),
             p.engine().getTakeTuning().fineTune };
}

juce::AudioBuffer<float> playAll (ProcessorHarness& h, int samples)
{
    // Playback must be stopped on entry, since this toggle would otherwise stop it.
    h.processor.session().togglePlayback();
    juce::AudioBuffer<float> all (2, samples);
    all.clear();
    for (int at = 0; at < samples; at += 512)
    {
        const auto out = h.run (std::vector<float> (512, 0.0f));
        // The last block is cut to fit: for 44100 samples, 86 full blocks give 44032 and the last
        // one copies 68.
        for (int c = 0; c < 2; ++c)
            all.copyFrom (c, at, out, c, 0, std::min (512, samples - at));
    }
    // A take without a loop may have ended by itself, and a toggle would then start it again. A
    // looped one is stopped here, so the next call can start from the beginning.
    if (h.processor.engine().isPlaying())
        h.processor.session().togglePlayback();
    return all;
}

using Tool = TransportSession::Tool;
using Outcome = TakeTools::Outcome;
} // namespace

TEST (TakeTools, EachToolMakesTheBytesOfItsFormulaOnTheLevels)
{
    // END is exclusive, so 8001 bytes are kept. The bytes on either side of them show that a tool
    // leaves the rest of the take alone.
    const int size = 12000, start = 1000, end = 9001;
    const auto original = toneLevels (size);
    // Reads the levels from before the tool, so a formula that looks at a neighbour gets its old
    // value and not one the tool has already changed.
    const auto x = [&] (int i) { return (double) original[(size_t) i]; };
    const int fadeBytes = (int) std::ceil (0.010 * 3546895.0 / 428.0); // 10 ms at C-2 PAL: 83
    // The mean is taken over START to END alone, the same bytes that FIX DC shifts.
    double mean = 0.0;
    for (int i = start; i < end; ++i)
        mean += x (i);
    mean /= end - start;

    struct Case
    {
        const char* label;
        Tool tool;
        std::function<double (int i)> expected; // the level of byte i afterwards
    };
    // The fades include both the silent and the full end: over 83 bytes the gain of FADE IN runs
    // from 0/82 at byte 1000 to 82/82 at 1082, that of FADE OUT from 82/82 at 8918 to 0/82 at
    // 9000. BOOST adds a quarter of the step from the byte before, so 0.2 followed by 0.4 gives
    // 0.45; at START this reads byte 999, outside the kept part.
    const Case cases[] = {
        { "FADE IN over 10 ms from START", Tool::fadeIn,
          [&] (int i) { return i < start || i >= start + fadeBytes ? x (i) : x (i) * (i - start) / (fadeBytes - 1.0); } },
        { "FADE OUT over 10 ms before END", Tool::fadeOut,
          [&] (int i) { return i < end - fadeBytes || i >= end ? x (i) : x (i) * (end - 1 - i) / (fadeBytes - 1.0); } },
        { "BOOST", Tool::boost,
          [&] (int i) { return i < start || i >= end ? x (i) : std::clamp (x (i) + (x (i) - x (i - 1)) / 4.0, -1.0, 1.0); } },
        { "FIX DC", Tool::fixDc, [&] (int i) { return i < start || i >= end ? x (i) : x (i) - mean; } },
        { "XFADE over 10 ms into the loop 3000..7000", Tool::crossfade,
          [&] (int i) {
              if (i < 7000 - fadeBytes || i >= 7000)
                  return x (i);
              // t runs from 1/83 at byte 6917 to 1 at byte 6999. The sound mixed in lies one loop
              // length, 4000 bytes, earlier, so byte 6999 ends up as byte 2999 and the jump back
              // to 3000 carries on as the sound did there. The squares of the two gains add up to
              // 1 throughout.
              const double t = (i - (7000 - fadeBytes) + 1.0) / fadeBytes;
              return std::cos (pi / 2 * t) * x (i) + std::sin (pi / 2 * t) * x (i - 4000);
          } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        // Each tool gets a fresh processor, so no case works on bytes another has changed.
        ProcessorHarness h;
        installLevels (h, original);
        auto& session = h.processor.session();
        session.moveStartPoint (start);
        session.moveEndPoint (end);
        session.moveLoop ({ 3000, 7000 });
        ASSERT_EQ (session.useTool (c.tool), Outcome::done);

        std::vector<double> expected ((size_t) size);
        for (int i = 0; i < size; ++i)
            expected[(size_t) i] = c.expected (i);
        EXPECT_EQ (takeBytes (h.processor), quantised (expected));
        // These tools change levels only; a moved point would be a failure even with the right
        // bytes.
        EXPECT_EQ (h.processor.engine().getStartPoint(), start);
        EXPECT_EQ (session.take().endPoint(), end);
    }
}

TEST (TakeTools, TrimMovesStartAndEndInToTheSoundWithAMargin)
{
    // Silence, then a tone from byte 2000 to 6999 whose last loud byte is its last, then silence.
    std::vector<float> levels (10000, 0.0f);
    for (int i = 2000; i < 7000; ++i)
        levels[(size_t) i] = (float) (0.5 * std::sin (2.0 * pi * (i - 2000) / 40.0 + 0.3));
    levels[1500] = 0.5f * 0.003f; // below -48 dB of the peak: not sound

    ProcessorHarness h;
    installLevels (h, levels);
    auto& session = h.processor.session();
    const int margin = (int) std::ceil (0.005 * 3546895.0 / 428.0); // 5 ms: 42 bytes
    // The phase of 0.3 makes the tone loud from its first byte to its last: about 0.15 at byte
    // 2000 and 0.07 at byte 6999. Neither search moves, so the trim is expected to give START 1958
    // and END 7042.
    int firstLoud = 2000, lastLoud = 6999;
    // The threshold is relative to the peak: 48 dB below 0.5 is about 0.002, and the 0.0015 at
    // byte 1500 stays under it.
    const float level = 0.5f * std::pow (10.0f, -48.0f / 20.0f);
    while (std::abs (levels[(size_t) firstLoud]) < level)
        ++firstLoud;
    while (std::abs (levels[(size_t) lastLoud]) < level)
        --lastLoud;

    ASSERT_EQ (session.useTool (Tool::trim), Outcome::done);
    EXPECT_EQ (h.processor.engine().getStartPoint(), firstLoud - margin);
    // One is added because END is the first byte that is not kept.
    EXPECT_EQ (session.take().endPoint(), lastLoud + 1 + margin);
    EXPECT_EQ (h.processor.engine().getEndPoint(), lastLoud + 1 + margin);
    EXPECT_EQ (session.useTool (Tool::trim), Outcome::nothingToDo) << "trimmed already";

    // A higher level from the options trims tighter.
    h.processor.settings().set (Setting::trimLevel, -6.0);
    // 6 dB below the peak is about 0.25, which the tone first reaches at byte 2002. By the same
    // rule START then goes from 1958 to 1960, a small but certain move.
    ASSERT_EQ (session.useTool (Tool::trim), Outcome::done);
    EXPECT_GT (h.processor.engine().getStartPoint(), firstLoud - margin);
}

TEST (TakeTools, UndoTakesEachToolBackExactlyAndLeavesTheTakeAsItWas)
{
    ProcessorHarness h;
    installLevels (h, toneLevels (20000));
    auto& session = h.processor.session();
    session.moveStartPoint (300);
    session.moveLoop ({ 8000, 16000 });
    // START, the loop and the normalising are in place before the block is stored, so undoing the
    // edits has to lead back to this state and no further. The loop starts at 8000, which leaves
    // XFADE sound before it to mix in.
    ASSERT_EQ (session.toggleNormalise().outcome, TransportSession::NormaliseOutcome::normalised);
    const auto blockBefore = stateOf (h.processor);

    std::vector<TakeNow> before;
    for (const auto tool : { Tool::trim, Tool::fadeIn, Tool::boost, Tool::tune, Tool::crossfade, Tool::fixDc, Tool::fadeOut })
    {
        // Taken before the tool runs, so the last entry is what a single UNDO must bring back. The
        // loop below works through the list from the end.
        before.push_back (takeNow (h.processor));
        ASSERT_EQ (session.useTool (tool), Outcome::done) << (int) tool;
        // Without this check a tool that reported done and changed nothing would pass the undo
        // test for free.
        EXPECT_FALSE (takeNow (h.processor) == before.back()) << "tool " << (int) tool << " changed nothing";
    }
    EXPECT_EQ (session.take().edits().size(), before.size());

    while (! before.empty())
    {
        ASSERT_TRUE (session.undoEdit().has_value());
        EXPECT_TRUE (takeNow (h.processor) == before.back()) << "after undoing " << before.size();
        before.pop_back();
    }
    EXPECT_FALSE (session.undoEdit().has_value());
    // The block also covers what TakeNow leaves out, such as edits still kept in the stored state.
    EXPECT_EQ (stateOf (h.processor), blockBefore) << "with every edit undone the stored block is the one before";
}

TEST (TakeTools, EditsAndTheirUndoLiveThroughRestoreChangeStoreRestoreAndTheHistory)
{
    ProcessorHarness first;
    installLevels (first, toneLevels (20000));
    auto& session = first.processor.session();
    // The loop is switched before the first snapshot, so it belongs to the untouched take that the
    // undos must reach in the end.
    session.toggleLoop();
    const auto untouched = takeNow (first.processor);
    ASSERT_EQ (session.useTool (Tool::trim), Outcome::done);
    ASSERT_EQ (session.useTool (Tool::fadeOut), Outcome::done);
    const auto trimmedAndFaded = takeNow (first.processor);
    const auto stored = stateOf (first.processor);

    // Restored elsewhere: the same take, and the same undo history.
    ProcessorHarness second;
    restore (second.processor, stored);
    EXPECT_TRUE (takeNow (second.processor) == trimmedAndFaded);
    // Editing goes on after the restore, so the third processor receives one history made in two
    // different sessions.
    ASSERT_EQ (second.processor.session().useTool (Tool::boost), Outcome::done);
    const auto boosted = takeNow (second.processor);
    const auto changed = stateOf (second.processor);

    ProcessorHarness third;
    restore (third.processor, changed);
    EXPECT_TRUE (takeNow (third.processor) == boosted);
    EXPECT_EQ (stateOf (third.processor), changed);
    ASSERT_TRUE (third.processor.session().undoEdit().has_value());
    EXPECT_TRUE (takeNow (third.processor) == trimmedAndFaded);

    // A new take, then back to this one: its edits and their undo are still there.
    third.makeRecording (3000);
    ASSERT_TRUE (third.processor.session().stepTake (-1));
    EXPECT_TRUE (takeNow (third.processor) == trimmedAndFaded);
    // BOOST was undone before the new recording, so two edits are left: the first undo takes off
    // the fade, the second the trim.
    ASSERT_TRUE (third.processor.session().undoEdit().has_value());
    ASSERT_TRUE (third.processor.session().undoEdit().has_value());
    EXPECT_TRUE (takeNow (third.processor) == untouched);
}

TEST (TakeTools, PlaybackAndFilesEndAtTheEndPoint)
{
    // The values run from -100 to 99 and neighbours differ by 37 or more, so playing from a wrong
    // position shows up at once.
    std::vector<int8_t> bytes (5000);
    for (int i = 0; i < 5000; ++i)
        bytes[(size_t) i] = (int8_t) ((i * 37) % 200 - 100);

    ProcessorHarness h;
    h.installRecording (bytes);
    auto& session = h.processor.session();
    session.moveStartPoint (100);
    EXPECT_EQ (session.moveEndPoint (3001), 3001);
    EXPECT_EQ (session.moveStartPoint (4000), 3000) << "START stays before END";
    // The check above left START at 3000. It has to go back to 100 first, or END would be held at
    // 3001 instead of 101.
    session.moveStartPoint (100);
    EXPECT_EQ (session.moveEndPoint (50), 101) << "END stays after START";
    session.moveEndPoint (3001);

    // PLAY gives what the bytes up to the end point alone give.
    const double step = (double) h.processor.engine().getTakeRate() / 44100.0;
    // The bytes before START stay in, so position 100 means the same place in the model as in the
    // take.
    const std::vector<int8_t> kept (bytes.begin(), bytes.begin() + 3001);
    const auto expected = playbackModel (kept, 100.0, step, 44100);
    const auto heard = playAll (h, 44100);
    // The sound has to end within the second played, or the loop below would never compare the
    // silence after END.
    ASSERT_LT (expected.size(), 44100u);
    for (int i = 0; i < 44100; ++i)
        ASSERT_EQ (heard.getSample (0, i), i < (int) expected.size() ? expected[(size_t) i] : 0.0f) << "sample " << i;

    // A loop lies inside the saved part; the files hold the saved part, ProTracker-safe evenly.
    EXPECT_EQ (session.moveLoop ({ 2000, 4800 }), (TakeLoop { 2000, 3000 }));
    TempFolder temp;
    ASSERT_TRUE (h.processor.writeRawFile (temp / "a.raw"));
    // The loop asked for ended at 4800 and was brought back to 3000, just inside END at 3001. From
    // START at 100 that makes 2900 bytes.
    EXPECT_EQ (readFileBytes (temp / "a.raw").size(), 2900u) << "the file ends where the loop ends";
    session.moveLoop ({});
    ASSERT_TRUE (h.processor.writeRawFile (temp / "b.raw"));
    // Turning int8_t into uint8_t keeps the bit pattern, so this compares the file with the take's
    // signed bytes, 2901 of them.
    EXPECT_EQ (readFileBytes (temp / "b.raw"), std::vector<uint8_t> (bytes.begin() + 100, bytes.begin() + 3001));
    h.processor.settings().set (Setting::ptSafe, true);
    ASSERT_TRUE (h.processor.writeRawFile (temp / "c.raw"));
    // 2901 is odd; with ptSafe on, the same part gives a file of an even 2902 bytes.
    EXPECT_EQ (readFileBytes (temp / "c.raw").size(), 2902u);
}

TEST (TakeTools, AToolThatCannotActSaysWhyAndChangesNothing)
{
    ProcessorHarness h;
    auto& session = h.processor.session();
    EXPECT_EQ (session.useTool (Tool::boost), Outcome::noTake);

    installLevels (h, std::vector<float> (4000, 0.0f));
    EXPECT_EQ (session.useTool (Tool::trim), Outcome::silent);

    std::vector<float> noise (20000);
    uint32_t seed = 12345;
    for (auto& v : noise)
    {
        // The fixed seed gives the same noise on every run. The product wraps at 32 bits, as
        // unsigned arithmetic does, and the top 24 bits divided by 2^24 lie from 0 to just under
        // 1, so the levels lie from -0.5 to just under 0.5.
        seed = seed * 1664525u + 1013904223u;
        v = (float) ((double) (seed >> 8) / (1 << 24) - 0.5);
    }
    installLevels (h, noise);
    const auto before = takeNow (h.processor);
    EXPECT_EQ (session.useTool (Tool::tune), Outcome::noPitch);
    EXPECT_FALSE (session.tunerReading().found);
    EXPECT_EQ (session.useTool (Tool::crossfade), Outcome::noLoop);
    session.moveLoop ({ 0, 10000 });
    // XFADE mixes in the sound before the loop start, and a loop from byte 0 has none.
    EXPECT_EQ (session.useTool (Tool::crossfade), Outcome::noRoomBeforeLoop);
    // The loop is taken off again because TakeNow compares it too.
    session.moveLoop ({});
    EXPECT_TRUE (takeNow (h.processor) == before);
    EXPECT_TRUE (session.take().edits().empty());
}

TEST (TakeTools, ZeroCrossingSnapPutsPointsOnCrossingsTheWayTheyAreDragged)
{
    // A sine of 50 bytes: rising crossings at 0, 50, 100 ..., falling ones at 25, 75 ...
    std::vector<float> levels (5000);
    // The half byte of offset keeps the levels off exact zero: byte 49 is just below it and byte
    // 50 just above, which puts the crossing at 50.
    for (int i = 0; i < 5000; ++i)
        levels[(size_t) i] = (float) (0.6 * std::sin (2.0 * pi * (i + 0.5) / 50.0));
    ProcessorHarness h;
    installLevels (h, levels);
    auto& session = h.processor.session();
    session.setSnapMode (TransportSession::SnapMode::zeroCrossings);

    struct Case
    {
        const char* label;
        std::function<int()> move;
        int expected;
    };
    // The moves share one session and run in this order when the loop below calls them, not when
    // the table is built. START takes rising crossings only, so from 1010 it passes the falling
    // one at 1025 and lands on 1050. END takes either kind, so from 4090 it goes back to the
    // falling one at 4075.
    const Case cases[] = {
        { "START dragged right lands on the next rising crossing", [&] { return session.moveStartPoint (1010, 1); }, 1050 },
        { "START dragged left lands on the one before", [&] { return session.moveStartPoint (1010, -1); }, 1000 },
        { "START set without a direction: the nearest", [&] { return session.moveStartPoint (1040, 0); }, 1050 },
        { "END dragged left: a crossing either way", [&] { return session.moveEndPoint (4090, -1); }, 4075 },
        { "END dragged right", [&] { return session.moveEndPoint (4080, 1); }, 4100 },
        { "END at the take's end stays there", [&] { return session.moveEndPoint (5000, 1); }, 5000 },
        { "a loop end rises as its start does", [&] { return session.loopPointFor (2030, 1); }, 2050 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (c.move(), c.expected) << c.label;

    session.setSnapMode (TransportSession::SnapMode::steps);
    // 2816 is 11 times 256, the last such multiple below 3000. Rounding to the nearest would have
    // given 3072.
    EXPECT_EQ (session.moveEndPoint (3000), 2816);
    EXPECT_EQ (session.loopPointFor (2030, 1), 2030) << "steps are for the start and end points";
}

TEST (TakeTools, TheCrossfadeTakesTheClickOutOfTheLoopAsPlayPlaysIt)
{
    // A sine of 200 bytes, amplitude 101 steps; the loop jumps from its trough back to its peak.
    std::vector<float> levels (6000);
    for (int i = 0; i < 6000; ++i)
        levels[(size_t) i] = (float) (0.8 * std::sin (2.0 * pi * i / 200.0));
    ProcessorHarness h;
    installLevels (h, levels);
    auto& session = h.processor.session();
    // Byte 2050 is a quarter into its period, at the peak, and byte 3150 three quarters in, at the
    // trough. The loop is five and a half periods long, so the jump back spans about 203 byte
    // steps.
    session.moveLoop ({ 2050, 3150 });

    // The largest change over one byte's time in PLAY's output, in byte steps, after the first
    // pass (so every one measured is at or after a loop point).
    const auto largestStep = [&] {
        const double rate = (double) h.processor.engine().getTakeRate();
        // The number of output samples one byte lasts, rounded. At a rate of 8287, for example, it
        // is 5.
        const int perByte = (int) std::lround (44100.0 / rate);
        const auto heard = playAll (h, 44100 * 2);
        const int from = (int) (3150.0 / rate * 44100.0);
        double largest = 0.0;
        for (int i = from; i + perByte < heard.getNumSamples(); ++i)
            largest = std::max (largest, (double) std::abs (heard.getSample (0, i + perByte) - heard.getSample (0, i)) * 127.0);
        return largest;
    };
    const double clicking = largestStep();
    ASSERT_EQ (session.useTool (Tool::crossfade), Outcome::done);
    const double smooth = largestStep();
    std::printf ("largest step over a byte at the loop point: %.1f before XFADE, %.1f after\n", clicking, smooth);
    // The sine by itself changes by at most 101.6 * 2 pi / 200, about 3.2 steps a byte. A limit of
    // 8 leaves room for that and for rounding but not for a jump, while more than 40 can only come
    // from the loop point.
    EXPECT_GT (clicking, 40.0);
    EXPECT_LT (smooth, 8.0);
}

TEST (TakeTools, ATakeKeepsAtMostItsEditsAndSaysSoAndTheyAllLiveThroughTheState)
{
    ProcessorHarness h;
    installLevels (h, toneLevels (3000));
    auto& session = h.processor.session();
    h.processor.settings().set (Setting::fadeMs, 1.0);
    // Each press has to be accepted as an edit of its own, or the take would not be full when the
    // loop ends.
    for (int i = 0; i < TakeEdit::maximumPerTake; ++i)
        ASSERT_EQ (session.useTool (i % 2 == 0 ? Tool::fadeIn : Tool::fixDc), Outcome::done) << i;
    // BOOST changes bytes and TRIM moves points; the limit holds for both.
    EXPECT_EQ (session.useTool (Tool::boost), Outcome::tooManyEdits);
    EXPECT_EQ (session.useTool (Tool::trim), Outcome::tooManyEdits);
    const auto full = takeNow (h.processor);

    // Every edit is stored and comes back; one more than a take keeps is no take.
    const auto state = stateOf (h.processor);
    ProcessorHarness restored;
    restore (restored.processor, state);
    EXPECT_TRUE (takeNow (restored.processor) == full);
    EXPECT_EQ (restored.processor.session().take().edits().size(), (size_t) TakeEdit::maximumPerTake);

    auto tooMany = session.takeForState();
    // The list already holds maximumPerTake edits, so this is one too many. read has to refuse the
    // block as a whole and not just drop the extra edit.
    tooMany.edits.push_back ({ TakeEdit::Kind::boost, 0, 100 });
    juce::MemoryBlock block;
    TakeBlock::appendTo (block, tooMany);
    EXPECT_FALSE (TakeBlock::read (block.getData(), block.getSize()).has_value());

    // UNDO makes room again.
    ASSERT_TRUE (session.undoEdit().has_value());
    // One undo frees one place, which the tool refused above can now take.
    EXPECT_EQ (session.useTool (Tool::boost), Outcome::done);
}
