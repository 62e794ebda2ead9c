// The take in the host's stored state: everything about it survives the trip, a state without a
// take is the block it always was, and a damaged take restores the parameters and no take.

#include "support/EngineProbe.h"
#include "support/ProcessorHarness.h"
#include "support/StateBlocks.h"
#include "support/TempFiles.h"
#include "takes/TakeBlock.h"
#include "amiga/Dither.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Copies the bytes out into a vector, so two processors' takes can be compared by value.
std::vector<int8_t> takeBytes (QuillbeckAudioProcessor& p)
{
    return { p.engine().getTake().begin(), p.engine().getTake().end() };
}

/** A real recording of a quiet sine with a little noise, so normalising changes every byte. */
void recordQuietSine (ProcessorHarness& h, int numSamples)
{
    // The gain is set before the recording starts, so the whole take is made with it.
    h.setParameter ("micGain", -9.0f);
    h.processor.startRecording();
    // The noise is plain arithmetic on the sample index, from -0.06 to 0.06 in a cycle of 13, so
    // each run feeds the same signal. Its peak stays under 0.66.
    h.feed (numSamples, 512, [] (long long i) {
        return 0.6f * (float) std::sin ((double) i * 0.031) + 0.01f * (float) ((i * 7919) % 13 - 6);
    });
    h.processor.finishRecording();
}

/** Where the take's block starts in a state block: after the XML block. */
size_t takeBlockOffset (const juce::MemoryBlock& state)
{
    // The XML block is a magic number and a length of four bytes each, the text, then a closing
    // zero. With 500 bytes of text the take's block starts at 8 + 500 + 1 = 509.
    return 8 + (size_t) juce::ByteOrder::littleEndianInt (static_cast<const char*> (state.getData()) + 4) + 1;
}

// Starts playback and returns what is heard, with silence at the input. It leaves the transport
// playing, so the caller has to toggle playback again before going on.
juce::AudioBuffer<float> playAll (ProcessorHarness& h, int samples)
{
    h.processor.session().togglePlayback();
    juce::AudioBuffer<float> all (2, samples);
    // The last block is copied only in part when samples is no multiple of 512: of 120000, the
    // 235th block gives 192.
    for (int at = 0; at < samples; at += 512)
    {
        const auto out = h.run (std::vector<float> (512, 0.0f));
        for (int c = 0; c < 2; ++c)
            all.copyFrom (c, at, out, c, 0, std::min (512, samples - at));
    }
    return all;
}
} // namespace

// Takes one state from source to target and compares the two by their fields, stored bytes,
// written files, sound and later edits. Expected values mostly come from the source, so the test
// does not depend on what the recording made of the signal.
TEST (TakeState, ALoopedNormalisedTakeSurvivesTheTripExactly)
{
    ProcessorHarness source;
    recordQuietSine (source, 60000);
    auto& session = source.processor.session();
    session.moveStartPoint (1000);
    ASSERT_EQ (session.toggleNormalise().outcome, TransportSession::NormaliseOutcome::normalised);
    // The loop is compared with the source's own further down, not with these numbers, so any
    // adjustment moveLoop makes to them does not matter.
    session.moveLoop ({ 3000, 9001 });
    source.processor.settings().set (Setting::ptSafe, true);
    // Changed after the recording, so a restore that took the take's note from the parameter
    // instead of from the take would be caught.
    source.setParameter ("noteIdx", 3.0f); // the note now is not the take's
    const auto state = stateOf (source.processor);

    ProcessorHarness target;
    restore (target.processor, state);
    auto& restored = target.processor.engine();
    const auto& original = source.processor.engine();

    EXPECT_EQ (takeBytes (target.processor), takeBytes (source.processor));
    EXPECT_EQ (takeLevelsOf (target.processor), takeLevelsOf (source.processor));
    EXPECT_EQ (restored.getStartPoint(), 1000);
    EXPECT_EQ (target.processor.session().take().loop(), source.processor.session().take().loop());
    EXPECT_TRUE (target.processor.session().take().isNormalised());
    EXPECT_EQ (restored.getTakeRate(), original.getTakeRate());
    EXPECT_EQ (restored.getTakeTuning().note, original.getTakeTuning().note);
    EXPECT_EQ (restored.isTakePal(), original.isTakePal());
    // Storing what was just restored gives the same block, so repeated saving neither loses nor
    // adds anything.
    EXPECT_EQ (stateOf (target.processor), state);

    // The saved files are the same to the byte.
    TempFolder folder;
    ASSERT_TRUE (source.processor.writeIffFile (folder / "a.iff"));
    ASSERT_TRUE (target.processor.writeIffFile (folder / "b.iff"));
    ASSERT_TRUE (source.processor.writeRawFile (folder / "a.raw"));
    ASSERT_TRUE (target.processor.writeRawFile (folder / "b.raw"));
    EXPECT_EQ (readFileBytes (folder / "a.iff"), readFileBytes (folder / "b.iff"));
    EXPECT_EQ (readFileBytes (folder / "a.raw"), readFileBytes (folder / "b.raw"));

    // PLAY gives the same samples, the loop included.
    const auto heardBefore = playAll (source, 120000);
    const auto heardAfter = playAll (target, 120000);
    // ASSERT stops at the first sample that differs, where EXPECT could report up to 120000 of
    // them.
    for (int i = 0; i < heardBefore.getNumSamples(); ++i)
        ASSERT_EQ (heardBefore.getSample (0, i), heardAfter.getSample (0, i)) << "sample " << i;
    // playAll left both sides playing; they are stopped before the take is edited.
    source.processor.session().togglePlayback();
    target.processor.session().togglePlayback();

    // Undo and normalise again give the same bytes on both sides.
    source.processor.session().toggleNormalise();
    // The take was stored normalised, so this toggle undoes it. The target can match the source
    // only if the state carried enough to get back the bytes from before.
    target.processor.session().toggleNormalise();
    EXPECT_FALSE (target.processor.session().take().isNormalised());
    EXPECT_EQ (takeBytes (target.processor), takeBytes (source.processor));
    source.processor.session().toggleNormalise();
    target.processor.session().toggleNormalise();
    EXPECT_EQ (takeBytes (target.processor), takeBytes (source.processor));
}

TEST (TakeState, WithoutATakeTheBlockIsTheXmlBlockAlone)
{
    ProcessorHarness h;
    const auto before = stateOf (h.processor);
    // The state ends exactly where a take's block would start, which also checks the arithmetic of
    // takeBlockOffset.
    EXPECT_EQ (before.getSize(), takeBlockOffset (before));

    // Recorded, then cleared: the same bytes as before.
    h.makeRecording (1000);
    // Shows that the take really was in the state, so the equality after clearing means something.
    EXPECT_GT (stateOf (h.processor).getSize(), before.getSize());
    h.processor.clearRecording();
    EXPECT_EQ (stateOf (h.processor), before);
}

// The second processor edits a take it restored and did not record, and the third has to receive
// those edits. This catches a restore that looks right but leaves behind something that cannot be
// edited or stored again.
TEST (TakeState, LivesThroughRestoreChangeStoreRestore)
{
    ProcessorHarness first;
    recordQuietSine (first, 30000);
    first.processor.session().toggleLoop();

    ProcessorHarness second;
    restore (second.processor, stateOf (first.processor));
    second.processor.session().moveStartPoint (2048);
    // The first processor never normalised its take, so this toggle turns it on.
    second.processor.session().toggleNormalise();
    const auto changed = stateOf (second.processor);

    ProcessorHarness third;
    restore (third.processor, changed);
    EXPECT_EQ (third.processor.engine().getStartPoint(), 2048);
    EXPECT_TRUE (third.processor.session().take().isNormalised());
    EXPECT_EQ (third.processor.session().take().loop(), second.processor.session().take().loop());
    EXPECT_EQ (takeBytes (third.processor), takeBytes (second.processor));
    EXPECT_EQ (stateOf (third.processor), changed);
}

// One way to spoil a stored state. The label becomes part of the test's name, so it may hold only
// letters and digits. The offset handed to damage is the start of the take's block for
// DamagedTake, and the start of the section after the levels for the edited and CLEAN takes.
struct DamageCase
{
    const char* label;
    std::function<void (juce::MemoryBlock& state, size_t takeAt)> damage;
};

// Empty on purpose: it only ties the parameter type to a suite name. The edited and CLEAN takes
// have classes of their own because their cases count offsets from another place.
class DamagedTake : public testing::TestWithParam<DamageCase>
{
};

namespace
{
void putLittleEndian32 (juce::MemoryBlock& block, size_t at, uint32_t value)
{
    // The lowest byte goes first, whatever the machine's own order: 5001 is 0x1389 and is written
    // 89 13 00 00.
    for (int i = 0; i < 4; ++i)
        block[at + (size_t) i] = (char) (value >> (8 * i));
}
} // namespace

// Spoils a state whose parameters are away from the take's block, then expects those parameters to
// arrive while the take, its loop and the target's earlier take are all gone.
TEST_P (DamagedTake, RestoresTheParametersAndNoTake)
{
    ProcessorHarness source;
    source.makeRecording (5000);
    source.processor.session().moveLoop ({ 100, 900 });
    // Values to look for after the restore: they show that a refused take does not stop the
    // parameters from being read.
    source.setParameter ("noteIdx", 30.0f);
    source.setParameter ("outGain", -7.0f);
    auto state = stateOf (source.processor);
    GetParam().damage (state, takeBlockOffset (state));

    ProcessorHarness target;
    target.makeRecording (333); // a take of its own, which the restored state replaces
    restore (target.processor, state);
    EXPECT_FLOAT_EQ (target.rawParameter ("noteIdx"), 30.0f);
    EXPECT_NEAR (target.rawParameter ("outGain"), -7.0f, 1e-5);
    EXPECT_TRUE (target.processor.engine().getTake().empty());
    EXPECT_FALSE (target.processor.session().take().loop().isOn());

    // The engine goes on: a new take is recorded and stored whole.
    target.makeRecording (64);
    EXPECT_EQ (target.processor.engine().getTake().size(), 64);
}

// Offsets count from the block's start: version at 4, count at 12, rate at 16, note at 20,
// finetune at 26, start point at 28, loop from 32, checksum at 44. After the header come 5000
// bytes, then four bytes a level, so 5000 + 401 lies inside level 100. Many values sit just over a
// limit: a count of 5001 for 5000 bytes, a start point of 5000 where 4999 is the last byte, a
// finetune of 8 where 7 is the highest.
INSTANTIATE_TEST_SUITE_P (
    TakeState, DamagedTake,
    testing::Values (
        DamageCase { "TruncatedInTheHeader", [] (auto& s, size_t at) { s.setSize (at + 20); } },
        DamageCase { "TruncatedInTheLevels", [] (auto& s, size_t) { s.setSize (s.getSize() - 3); } },
        DamageCase { "ABytePastTheEnd", [] (auto& s, size_t) { s.append ("", 1); } },
        DamageCase { "CountLargerThanTheBlock", [] (auto& s, size_t at) { putLittleEndian32 (s, at + 12, 5001); } },
        DamageCase { "CountBeyondTheCapture", [] (auto& s, size_t at) { putLittleEndian32 (s, at + 12, 0x7fffffff); } },
        DamageCase { "WrongMagic", [] (auto& s, size_t at) { s[at] = 'X'; } },
        DamageCase { "UnknownVersion", [] (auto& s, size_t at) { putLittleEndian32 (s, at + 4, 3); } },
        DamageCase { "VersionTwoWithoutItsEdits", [] (auto& s, size_t at) { putLittleEndian32 (s, at + 4, 2); } },
        DamageCase { "RateZero", [] (auto& s, size_t at) { putLittleEndian32 (s, at + 16, 0); } },
        DamageCase { "RateNotANumber", [] (auto& s, size_t at) { putLittleEndian32 (s, at + 16, 0x7fc00000); } },
        DamageCase { "NoteOutsideTheTable", [] (auto& s, size_t at) { putLittleEndian32 (s, at + 20, 36); } },
        DamageCase { "FineTuneOutsideItsRange", [] (auto& s, size_t at) { s[at + 26] = 8; } },
        DamageCase { "StartPointPastTheEnd", [] (auto& s, size_t at) { putLittleEndian32 (s, at + 28, 5000); } },
        DamageCase { "LoopPastTheEnd", [] (auto& s, size_t at) { putLittleEndian32 (s, at + 36, 6000); } },
        DamageCase { "LoopOnAnOddByte", [] (auto& s, size_t at) { putLittleEndian32 (s, at + 32, 101); } },
        DamageCase { "AFlippedByte", [] (auto& s, size_t at) { s[at + TakeBlock::headerBytes + 17] ^= 1; } },
        DamageCase { "AFlippedLevel", [] (auto& s, size_t at) { s[at + TakeBlock::headerBytes + 5000 + 401] ^= 4; } },
        DamageCase { "ChecksumOff", [] (auto& s, size_t at) { s[at + 44] ^= 1; } },
        DamageCase { "ABlockOfText", [] (auto& s, size_t at) {
            // Cuts the whole block away and puts 11 characters of text in its place, fewer than a
            // header holds.
            s.setSize (at);
            s.append ("take=\"lost\"", 11);
        } }),
    [] (const testing::TestParamInfo<DamageCase>& param) { return std::string (param.param.label); });

// A take with an end point and edits is a version 2 block: the same checks, and its own.
class DamagedEditedTake : public testing::TestWithParam<DamageCase>
{
};

// The same promise as DamagedTake, for the section that an edited take adds after its levels. The
// damage is aimed at that section, while the header, bytes and levels before it stay as stored.
TEST_P (DamagedEditedTake, RestoresTheParametersAndNoTake)
{
    ProcessorHarness source;
    source.makeRecording (5000);
    auto& session = source.processor.session();
    session.moveLoop ({ 100, 900 });
    session.moveEndPoint (4000);
    // The order of the tools fixes where each edit lies in the section: the fade is the first
    // edit, at 8, and the crossfade the second, at 8 + 28 = 36. Swapping them would aim the cases
    // at the wrong fields.
    ASSERT_EQ (session.useTool (TransportSession::Tool::fadeIn), TakeTools::Outcome::done);
    ASSERT_EQ (session.useTool (TransportSession::Tool::crossfade), TakeTools::Outcome::done);
    source.setParameter ("noteIdx", 30.0f);
    auto state = stateOf (source.processor);
    const size_t at = takeBlockOffset (state);
    // The offsets below hold only for this version, so the test stops here if the take was stored
    // as another.
    ASSERT_EQ (state[at + 4], 2) << "an edited take is a version 2 block";
    // Each sample takes five bytes after the header, one for itself and four for its level.
    GetParam().damage (state, at + TakeBlock::headerBytes + 5 * 5000); // where its edits section starts

    ProcessorHarness target;
    restore (target.processor, state);
    EXPECT_FLOAT_EQ (target.rawParameter ("noteIdx"), 30.0f);
    EXPECT_TRUE (target.processor.engine().getTake().empty());
}

// Two edits are stored, so a count of 3 asks for one that is not there, and 0xffffffff asks for
// far more than any size can hold. The crossfade's length is at 36 + 12; 500 is over half of a
// loop that is at most 900 long. The flipped bit moves the fade's start by two bytes.
INSTANTIATE_TEST_SUITE_P (
    TakeState, DamagedEditedTake,
    testing::Values (
        // The section: end point, edit count, then 28 bytes an edit (kind, start, end, length, ...).
        DamageCase { "EndPointAtTheStart", [] (auto& s, size_t at) { putLittleEndian32 (s, at, 0x7fffffff); } },
        DamageCase { "EndPointPastTheTake", [] (auto& s, size_t at) { putLittleEndian32 (s, at, 5001); } },
        DamageCase { "MoreEditsThanThereAre", [] (auto& s, size_t at) { putLittleEndian32 (s, at + 4, 3); } },
        DamageCase { "EditCountBeyondAnyBlock", [] (auto& s, size_t at) { putLittleEndian32 (s, at + 4, 0xffffffff); } },
        DamageCase { "AnUnknownTool", [] (auto& s, size_t at) { putLittleEndian32 (s, at + 8, 99); } },
        DamageCase { "AFadePastTheTake", [] (auto& s, size_t at) { putLittleEndian32 (s, at + 8 + 8, 6000); } },
        DamageCase { "ACrossfadeLongerThanHalfItsLoop", [] (auto& s, size_t at) { putLittleEndian32 (s, at + 36 + 12, 500); } },
        DamageCase { "AnEditCutShort", [] (auto& s, size_t) { s.setSize (s.getSize() - 5); } },
        DamageCase { "AFlippedEditBit", [] (auto& s, size_t at) { s[at + 8 + 4] ^= 2; } }),
    [] (const testing::TestParamInfo<DamageCase>& param) { return std::string (param.param.label); });

TEST (TakeState, AnEditedBlockWithAFieldThatDoesNotFitIsNoTake)
{
    // Written whole, with a checksum that matches: only the checks of the fields can tell.
    ProcessorHarness h;
    h.makeRecording (1000);
    // The starting point for every case. Each pass copies it and changes only the end point and
    // the edits, so one case cannot affect the next.
    const KeptTake plain = h.processor.session().takeForState();
    using Kind = TakeEdit::Kind;
    struct Case
    {
        const char* label;
        int endPoint;
        std::vector<TakeEdit> edits;
        bool reads;
    };
    // An edit reads kind, start, end, length, finetune. Most refused values are one step over a
    // limit: a fade to 1001 in 1000 bytes, a crossfade of 101 in a loop of 200 whose half is 100,
    // a crossfade of 11 with only 10 bytes before the loop, a finetune of 8. The sound case holds
    // -8, the lowest finetune.
    const Case cases[] = {
        { "a sound one", 900, { { Kind::fadeIn, 0, 100 }, { Kind::trim, 0, 0 }, { Kind::tune, 0, 0, 0, -8 } }, true },
        { "an end point a byte after the start point", 1, {}, true },
        { "end point past the take", 1000, {}, false },
        { "end point not after the start point", -5, {}, false },
        { "a fade past the take", 0, { { Kind::fadeOut, 900, 1001 } }, false },
        { "a fade that spans nothing", 0, { { Kind::boost, 500, 500 } }, false },
        { "a crossfade longer than half its loop", 0, { { Kind::loopCrossfade, 400, 600, 101 } }, false },
        { "a crossfade with no bytes before its loop", 0, { { Kind::loopCrossfade, 10, 600, 11 } }, false },
        { "a finetune out of range", 0, { { Kind::tune, 0, 0, 0, 8 } }, false },
        { "a trim from past the take", 0, { { Kind::trim, 1000, 0 } }, false },
    };
    for (const auto& c : cases)
    {
        KeptTake take = plain;
        // Set directly on the kept take and not through the session's tools, which may refuse or
        // adjust such values before they could be written.
        take.endPoint = c.endPoint;
        take.edits = c.edits;
        juce::MemoryBlock block;
        TakeBlock::appendTo (block, take);
        const auto read = TakeBlock::read (block.getData(), block.getSize());
        EXPECT_EQ (read.has_value(), c.reads) << c.label;
        if (read.has_value())
        {
            // Being accepted is not enough: the edits must also come back as they were written.
            EXPECT_TRUE (read->sameEditsAs (take)) << c.label;
        }
    }
}

TEST (TakeState, AByteThatIsNotItsLevelQuantisedIsNoTake)
{
    // The checksum is made again, so only the pairing of bytes and levels can tell.
    ProcessorHarness h;
    h.makeRecording (100);
    KeptTake take = h.processor.session().takeForState();
    // The recording is shared through a pointer, so a copy is changed and the session's own take
    // stays as it was.
    auto recording = std::make_shared<TakeAsRecorded> (*take.recording);
    // One step off is the smallest mismatch there can be between a byte and its level. The sum is
    // made in int and cast back, so it does not overflow on the way.
    recording->bytes[50] = (int8_t) (recording->bytes[50] + 1);
    take.recording = recording;
    juce::MemoryBlock block;
    TakeBlock::appendTo (block, take);
    EXPECT_FALSE (TakeBlock::read (block.getData(), block.getSize()).has_value());
}

TEST (TakeState, SizeAtTheTrackerLimitsStaysWithinItsBudget)
{
    struct Case
    {
        int bytes;
        size_t budget;
    };
    // A sample costs five bytes, one and its four-byte level: 131070 come to 655350 and 960000 to
    // 4800000. The rest of each budget is room for the header and the XML. 131070 is ProTracker's
    // longest sample, 65535 words.
    for (const auto& c : { Case { 131070, 1000000 }, Case { 960000, 7000000 } })
    {
        ProcessorHarness h;
        h.makeRecording (c.bytes);
        const auto state = stateOf (h.processor);
        EXPECT_LE (state.getSize(), c.budget) << c.bytes << " bytes";

        ProcessorHarness target;
        restore (target.processor, state);
        // A state within its budget must also come back with every byte, so the size cannot be met
        // by cutting the take.
        EXPECT_EQ (target.processor.engine().getTake().size(), c.bytes);
    }
}

namespace
{
/** A real CLEAN recording of a quiet sine. */
void recordCleanSine (ProcessorHarness& h, int numSamples)
{
    // Set before the recording, since the take keeps the sampling it was made with, and set back
    // after it, so a test that finds CLEAN has found it in the take and not in the setting.
    h.processor.settings().set (Setting::sampling, (int) Sampling::clean);
    recordQuietSine (h, numSamples);
    h.processor.settings().set (Setting::sampling, (int) Sampling::hold); // the take keeps how it was made
}
} // namespace

// A CLEAN take says so in a version 3 block, with or without edits; it lives through restore,
// change, store, restore, and comes back CLEAN with the same bytes and levels.
TEST (TakeState, ACleanTakeStaysCleanThroughStoreAndRestore)
{
    for (const bool edited : { false, true })
    {
        SCOPED_TRACE (edited ? "edited" : "as recorded");
        ProcessorHarness source;
        recordCleanSine (source, 30000);
        auto& session = source.processor.session();
        // Checks the recording itself first; otherwise a take that was never CLEAN would fail
        // later as if the state had lost it.
        ASSERT_EQ (session.take().recording()->sampling, Sampling::clean);
        if (edited)
        {
            session.moveEndPoint (4000);
            ASSERT_EQ (session.useTool (TransportSession::Tool::fadeIn), TakeTools::Outcome::done);
        }
        const auto state = stateOf (source.processor);
        const size_t at = takeBlockOffset (state);
        // The version is 3 on both passes, so the sampling decides it and not the presence of
        // edits.
        EXPECT_EQ (state[at + 4], 3);

        ProcessorHarness reopened;
        restore (reopened.processor, state);
        // The next line reads through this pointer, so a take that was not restored has to end the
        // test here.
        ASSERT_NE (reopened.processor.session().take().recording(), nullptr);
        EXPECT_EQ (reopened.processor.session().take().recording()->sampling, Sampling::clean);
        EXPECT_EQ (takeBytes (reopened.processor), takeBytes (source.processor));
        EXPECT_EQ (takeLevelsOf (reopened.processor), takeLevelsOf (source.processor));

        // Changed and stored again: still CLEAN, with the change.
        reopened.processor.session().moveStartPoint (100);
        ProcessorHarness last;
        restore (last.processor, stateOf (reopened.processor));
        EXPECT_EQ (last.processor.session().take().recording()->sampling, Sampling::clean);
        EXPECT_EQ (last.processor.engine().getStartPoint(), 100);
        // The last processor stores just what it was given, so a second trip changes nothing
        // either.
        EXPECT_EQ (stateOf (last.processor), stateOf (reopened.processor));
    }
}

class DamagedCleanTake : public testing::TestWithParam<DamageCase>
{
};

// Damages the section that holds how the take was made. The parameters must still arrive, and no
// take may be left, not even one that falls back to another sampling.
TEST_P (DamagedCleanTake, RestoresTheParametersAndNoTake)
{
    ProcessorHarness source;
    recordCleanSine (source, 30000);
    // Read from the engine because the number of samples fed in is not the number of bytes in the
    // take, and the section's place depends on the latter.
    const int size = source.processor.engine().getTake().size();
    source.setParameter ("noteIdx", 30.0f);
    auto state = stateOf (source.processor);
    const size_t at = takeBlockOffset (state);
    ASSERT_EQ (state[at + 4], 3) << "a CLEAN take is a version 3 block";
    // Past the header, the take's bytes and their four-byte levels: five bytes for each of size.
    GetParam().damage (state, at + TakeBlock::headerBytes + 5 * (size_t) size); // where its making section starts

    ProcessorHarness target;
    restore (target.processor, state);
    EXPECT_FLOAT_EQ (target.rawParameter ("noteIdx"), 30.0f);
    EXPECT_TRUE (target.processor.engine().getTake().empty());
}

// The sampling is at 0 and the seed at 4, so a cut at 6 leaves the sampling whole and half of the
// seed. CLEAN is stored as 1, which the flipped bit turns into 3, a value that names no sampling.
INSTANTIATE_TEST_SUITE_P (
    TakeState, DamagedCleanTake,
    testing::Values (
        // The section: the sampling, the dither seed, then the end point and the edits as version 2's.
        DamageCase { "ASamplingThatIsNone", [] (auto& s, size_t at) { putLittleEndian32 (s, at, 7); } },
        DamageCase { "HoldWrittenAsVersion3", [] (auto& s, size_t at) { putLittleEndian32 (s, at, 0); } },
        DamageCase { "ADitherSeedTheBytesWereNotMadeWith", [] (auto& s, size_t at) { putLittleEndian32 (s, at + 4, 1); } },
        DamageCase { "CutShortInTheSection", [] (auto& s, size_t at) { s.setSize (at + 6); } },
        DamageCase { "AFlippedSamplingBit", [] (auto& s, size_t at) { s[at] ^= 2; } }),
    [] (const testing::TestParamInfo<DamageCase>& param) { return std::string (param.param.label); });

TEST (TakeState, AMakingSectionThatDoesNotFitIsNoTake)
{
    // Written whole, with a checksum that matches: only the check of the sampling can tell.
    ProcessorHarness h;
    h.makeRecording (1000);
    KeptTake take = h.processor.session().takeForState();
    // A copy that can be changed. The loop and the dithered part below both reuse it, so each sets
    // every field it depends on.
    auto recording = std::make_shared<TakeAsRecorded> (*take.recording);
    struct Case
    {
        int sampling;
        uint32_t seed;
        bool reads;
    };
    // The recording's bytes are its levels rounded without dither: a seed does not make them.
    for (const auto& c : { Case { 1, 0, true }, Case { 2, 0, false }, Case { -1, 0, false }, Case { 0, Dither::takeSeed, false },
                           Case { 1, Dither::takeSeed, false } })
    {
        // The cast lets values through that name no sampling, such as 2 and -1, so that they reach
        // the block.
        recording->sampling = (Sampling) c.sampling;
        recording->ditherSeed = c.seed;
        take.recording = recording;
        juce::MemoryBlock block;
        TakeBlock::appendTo (block, take);
        const auto read = TakeBlock::read (block.getData(), block.getSize());
        EXPECT_EQ (read.has_value(), c.reads) << c.sampling << " " << c.seed;
        if (read.has_value())
        {
            EXPECT_EQ (read->recording->sampling, Sampling::clean);
        }
    }

    // Dithered bytes with their seed read back, seed and all.
    for (size_t i = 0; i < recording->bytes.size(); ++i)
        recording->bytes[i] = (int8_t) Dither::toByte (recording->levels[i], Dither::takeSeed, (uint32_t) i);
    // HOLD with this same seed was refused in the loop above. Only the bytes differ now, each made
    // from its level, the seed and its position, so it is the match between seed and bytes that
    // decides.
    recording->sampling = Sampling::hold;
    recording->ditherSeed = Dither::takeSeed;
    take.recording = recording;
    juce::MemoryBlock block;
    TakeBlock::appendTo (block, take);
    const auto read = TakeBlock::read (block.getData(), block.getSize());
    ASSERT_TRUE (read.has_value());
    EXPECT_EQ (read->recording->ditherSeed, Dither::takeSeed);
    EXPECT_EQ (read->recording->bytes, recording->bytes);
}
