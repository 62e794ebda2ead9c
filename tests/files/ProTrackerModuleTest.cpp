// A set of takes as a ProTracker module: the writer's bytes read back field by field by the
// test's own reading of the format (ModuleReader.h), the audition song cell by cell, and the
// sets a module cannot hold refused with nothing written.

#include "files/ProTrackerModule.h"
#include "amiga/TakeLoop.h"
#include "support/ModuleReader.h"
#include "support/TempFiles.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace
{
/** A take's bytes with their owner: a ramp, so that every byte says where it came from. */
struct TakeCase
{
    int count;
    int note;
    int period; // ProTracker's period of the note at finetune 0
    int fineTune;
    TakeLoop loop;
    std::vector<int8_t> bytes {};

    SavedTake saved() const
    {
        SavedTake take;
        take.bytes = bytes.data();
        take.count = count;
        take.rate = 3546895.0f / (float) period;
        take.note = note;
        take.fineTune = fineTune;
        take.loopStart = loop.start;
        take.loopLength = loop.length();
        return take;
    }
};

std::vector<TakeCase> tenTakes()
{
    std::vector<TakeCase> takes {
        { 1001, 0, 856, 0, {} },           // odd: padded, first word zeroed
        { 2000, 12, 428, 3, {} },
        { 3000, 21, 254, -8, { 0, 3000 } }, // looped from the first byte: its first word kept
        { 4000, 35, 113, 7, { 1000, 3000 } }, // the file ends at the loop's end
        { 2, 12, 428, -1, {} },
        { 5001, 5, 640, 1, { 2, 4 } },
        { 64, 24, 214, 0, {} },
        { 70, 30, 151, -4, {} },
        { 131070, 0, 856, 0, {} },         // the longest a slot holds
        { 513, 23, 226, 2, { 100, 300 } },  // the ninth slot: the second pattern's first
    };
    for (size_t t = 0; t < takes.size(); ++t)
    {
        takes[t].bytes.resize ((size_t) takes[t].count);
        for (int i = 0; i < takes[t].count; ++i)
            takes[t].bytes[(size_t) i] = (int8_t) ((i * 7 + (int) t * 13) % 251 - 125);
    }
    return takes;
}

std::vector<ProTrackerModule::Slot> slotsOf (const std::vector<TakeCase>& takes)
{
    std::vector<ProTrackerModule::Slot> slots;
    for (size_t t = 0; t < takes.size(); ++t)
        slots.push_back ({ takes[t].saved(), "slot " + std::to_string (t + 1) });
    return slots;
}
} // namespace

TEST (ProTrackerModule, EveryFieldReadsBackAsTheTakesAndTheAuditionSongSay)
{
    const auto takes = tenTakes();
    auto slots = slotsOf (takes);
    slots[1].name = "a name longer than twenty-two characters";
    slots[2].name = "caf\xc3\xa9 \x01";
    const auto image = ProTrackerModule::image ("drums and bass for the demo", slots);
    ASSERT_EQ (image.size(), ProTrackerModule::size (slots));

    const auto m = ModuleReading::read (image);
    ASSERT_TRUE (m.ok);
    EXPECT_EQ (m.title, "drums and bass for t");
    EXPECT_EQ (m.tag, "M.K.");
    EXPECT_EQ (m.songLength, 2);
    EXPECT_EQ (m.restart, 127);
    EXPECT_EQ (m.orders[0], 0);
    EXPECT_EQ (m.orders[1], 1);
    EXPECT_EQ (m.patternCount, 2);
    EXPECT_EQ (m.bytesAfterSamples, 0u);

    for (size_t t = 0; t < 31; ++t)
    {
        SCOPED_TRACE (t);
        const auto& s = m.samples[t];
        if (t >= takes.size())
        {
            EXPECT_EQ (s.name, "");
            EXPECT_EQ (s.lengthWords, 0);
            EXPECT_EQ (s.loopLengthWords, 1);
            continue;
        }
        const auto& take = takes[t];
        const int saved = take.loop.isOn() ? take.loop.end : take.count;
        EXPECT_EQ (s.lengthWords, (saved + 1) / 2);
        EXPECT_EQ (s.fineTune, take.fineTune);
        EXPECT_EQ (s.volume, 64);
        EXPECT_EQ (s.loopStartWords, take.loop.start / 2);
        EXPECT_EQ (s.loopLengthWords, take.loop.isOn() ? take.loop.length() / 2 : 1);

        // The bytes, ProTracker-safe: a zero after an odd count, a one-shot's first word zero.
        auto expected = std::vector<int8_t> (take.bytes.begin(), take.bytes.begin() + saved);
        expected.resize ((size_t) (saved + 1) / 2 * 2, 0);
        if (take.loop.start != 0 || ! take.loop.isOn())
            std::fill_n (expected.begin(), 2, (int8_t) 0);
        EXPECT_EQ (s.data, expected);
    }
    EXPECT_EQ (m.samples[0].name, "slot 1");
    EXPECT_EQ (m.samples[1].name, "a name longer than twe");
    EXPECT_EQ (m.samples[2].name, "caf__ _");

    // Slot k at row 8k on channel 1 at its note (finetune 0 in the pattern), silenced 4 rows
    // later; after the last slot's silence a pattern break ends the song. Nothing else.
    for (int p = 0; p < m.patternCount; ++p)
        for (int row = 0; row < 64; ++row)
            for (int channel = 0; channel < 4; ++channel)
            {
                SCOPED_TRACE (testing::Message() << "pattern " << p << " row " << row << " channel " << channel);
                const auto& cell = m.patterns[(size_t) p][(size_t) row][(size_t) channel];
                const int slot = (p * 64 + row) / 8;
                const int at = row % 8;
                ModuleReading::Cell expected;
                if (channel == 0 && at == 0 && slot < (int) takes.size())
                    expected = { slot + 1, takes[(size_t) slot].period, 0, 0 };
                else if (channel == 0 && at == 4 && slot < (int) takes.size())
                    expected = { 0, 0, 0xc, 0 };
                else if (channel == 1 && at == 7 && slot == (int) takes.size() - 1)
                    expected = { 0, 0, 0xd, 0 };
                EXPECT_EQ (cell.sample, expected.sample);
                EXPECT_EQ (cell.period, expected.period);
                EXPECT_EQ (cell.effect, expected.effect);
                EXPECT_EQ (cell.parameter, expected.parameter);
            }
}

TEST (ProTrackerModule, ASetAModuleCannotHoldIsRefusedWithItsReasonAndNothingIsWritten)
{
    using Problem = ProTrackerModule::Check::Problem;
    const auto takes = tenTakes();
    const auto ten = slotsOf (takes);

    std::vector<int8_t> longBytes (131071, 5);
    const TakeCase tooLong { 131071, 0, 856, 0, {}, longBytes };           // 131072 once made even
    const TakeCase cutByItsLoop { 131071, 0, 856, 0, { 0, 100000 }, longBytes }; // the file ends at the loop

    struct Case
    {
        const char* label;
        std::vector<ProTrackerModule::Slot> slots;
        Problem problem;
        int slot;
        int bytes;
    };
    auto thirtyTwo = ten;
    while (thirtyTwo.size() < 32)
        thirtyTwo.push_back (ten[4]);
    auto withTooLong = ten;
    withTooLong.insert (withTooLong.begin() + 3, { tooLong.saved(), "long" });
    auto withCut = ten;
    withCut.push_back ({ cutByItsLoop.saved(), "cut" });
    auto thirtyOne = std::vector<ProTrackerModule::Slot> (thirtyTwo.begin(), thirtyTwo.begin() + 31);

    const Case cases[] = {
        { "an empty set", {}, Problem::empty, 0, 0 },
        { "32 takes", thirtyTwo, Problem::tooManySlots, 32, 0 },
        { "a take over 131,070 bytes", withTooLong, Problem::slotTooLong, 3, 131072 },
        { "31 takes", thirtyOne, Problem::none, 0, 0 },
        { "a long take whose loop ends within the limit", withCut, Problem::none, 0, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        const auto check = ProTrackerModule::check (c.slots);
        EXPECT_EQ (check.problem, c.problem);
        EXPECT_EQ (check.slot, c.slot);
        EXPECT_EQ (check.bytes, c.bytes);

        TempFolder temp;
        int error = -1;
        const bool written = ProTrackerModule::write (temp / "set.mod", "set", c.slots, false, &error);
        EXPECT_EQ (written, c.problem == Problem::none);
        EXPECT_EQ (error, written ? 0 : EINVAL);
        EXPECT_EQ ((temp / "set.mod").existsAsFile(), written);
        if (written)
        {
            EXPECT_EQ ((size_t) (temp / "set.mod").getSize(), ProTrackerModule::size (c.slots));
            EXPECT_TRUE (ModuleReading::read (readFileBytes (temp / "set.mod")).ok);
        }
        EXPECT_EQ (temp.folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), written ? 1 : 0);
    }
}
