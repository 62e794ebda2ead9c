// Takes stacked into a kit for 9xx: where each take starts in either layout, its bytes in place
// with silence between, the offsets as the IFF's annotation and the module's sample name say
// them, and the kits that cannot be made refused with the take that stands in the way.

#include "takes/TakeKit.h"

#include <gtest/gtest.h>

namespace
{
// Owns the takes' bytes and the SavedTakes that point into them, so it must outlive each use of
// saved. Copying saved into a test case copies the pointers, not the bytes.
struct Takes
{
    std::vector<std::vector<int8_t>> bytes;
    std::vector<SavedTake> saved;

    explicit Takes (std::vector<int> counts, float rate = 8287.1377f)
    {
        bytes.reserve (counts.size());
        for (size_t t = 0; t < counts.size(); ++t)
        {
            auto& b = bytes.emplace_back ((size_t) counts[t]);
            // The pattern shifts by 31 for each take: take 0 begins 1, 2, 3 and take 1 begins 32,
            // 33, 34, so bytes laid in the wrong slot show up in the comparison.
            for (size_t i = 0; i < b.size(); ++i)
                b[i] = (int8_t) (1 + (int) ((i + t * 31) % 120)); // never 0: silence is the kit's own
            SavedTake take;
            take.bytes = b.data();
            take.count = counts[t];
            take.rate = rate;
            take.note = 12;
            take.fineTune = 2;
            saved.push_back (take);
        }
    }
};
} // namespace

TEST (TakeKit, EachTakeStartsOnItsBoundaryWithSilenceBetween)
{
    struct Case
    {
        const char* label;
        std::vector<int> counts;
        TakeKit::Layout layout;
        std::vector<int> starts;
        size_t length;
        // Each offset is the start divided by 256, in hex: a start of 768 is 3, written 903 here
        // and 03 in the module name.
        const char* annotation;
        const char* moduleName;
    };
    // Packed, a take's length is rounded up to the next 256: 300 takes 512, 256 stays 256, 1 takes
    // 256, and the last adds its bare 700, so 1024 + 700 = 1724. In equal slots the longest take
    // sets the width: 700 rounds to 768, and four slots make 3072, silence after the last take
    // included. Seven offsets would need 24 characters, more than the 22 of a ProTracker sample
    // name, so the name is empty.
    const Case cases[] = {
        { "packed", { 300, 256, 1, 700 }, TakeKit::Layout::packed, { 0, 512, 768, 1024 }, 1724, "9xx: 900 902 903 904",
          "9xx 00 02 03 04" },
        { "equal slots", { 300, 256, 1, 700 }, TakeKit::Layout::equalSlots, { 0, 768, 1536, 2304 }, 3072,
          "9xx: 900 903 906 909", "9xx 00 03 06 09" },
        { "the last slot at 9FF", { 65280, 10 }, TakeKit::Layout::packed, { 0, 65280 }, 65290, "9xx: 900 9FF", "9xx 00 FF" },
        { "more offsets than a sample name holds", { 10, 10, 10, 10, 10, 10, 10 }, TakeKit::Layout::packed,
          { 0, 256, 512, 768, 1024, 1280, 1536 }, 1546, "9xx: 900 901 902 903 904 905 906", "" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        const Takes takes (c.counts);
        ASSERT_TRUE (TakeKit::check (takes.saved, c.layout).ok());
        const auto kit = TakeKit::stack (takes.saved, c.layout);
        EXPECT_EQ (kit.starts, c.starts);
        ASSERT_EQ (kit.bytes.size(), c.length);
        EXPECT_EQ (kit.annotation(), c.annotation);
        EXPECT_EQ (kit.moduleName(), c.moduleName);
        EXPECT_EQ (kit.rate, takes.saved[0].rate);
        EXPECT_EQ (kit.note, 12);
        EXPECT_EQ (kit.fineTune, 2);

        // Byte by byte: a take's own bytes where it lies, zero everywhere else.
        std::vector<int8_t> expected (c.length, 0);
        // The places come from the table, not from kit.starts, so a wrong start cannot hide itself
        // here.
        for (size_t t = 0; t < c.counts.size(); ++t)
            std::copy (takes.bytes[t].begin(), takes.bytes[t].end(), expected.begin() + c.starts[t]);
        EXPECT_EQ (kit.bytes, expected);

        const auto saved = kit.saved();
        EXPECT_EQ (saved.count, (int) c.length);
        EXPECT_EQ (saved.loopLength, 0);
    }
}

TEST (TakeKit, AKitThatCannotBeMadeNamesTheTakeInTheWay)
{
    using Problem = TakeKit::Check::Problem;
    Takes mixed ({ 100, 100, 100 });
    mixed.saved[2].rate = 8363.0f;
    Takes otherNote ({ 100, 100 });
    otherNote.saved[1].note = 13;
    // One byte more than 255 * 256 = 65280, so the second take would start at 65536, which needs
    // an offset of 256 where FF is the last.
    const Takes long9FF ({ 65281, 10 });
    const Takes fourSlots ({ 22000, 10, 10, 10 }); // packed they start at 0, 22016, 22272, 22528

    struct Case
    {
        const char* label;
        std::vector<SavedTake> takes;
        TakeKit::Layout layout;
        Problem problem;
        // Counted from 0. The start is filled in only when the problem is outOfReach, and both
        // stay 0 when the kit can be made.
        int slot;
        int start;
    };
    // In equal slots 22000 rounds up to 22016, so slot 3 would start at 3 * 22016 = 66048, past
    // 65280, though the same takes fit when packed.
    const Case cases[] = {
        { "no takes", {}, TakeKit::Layout::packed, Problem::empty, 0, 0 },
        { "a take at another rate", mixed.saved, TakeKit::Layout::packed, Problem::differentRates, 2, 0 },
        { "a take at another note", otherNote.saved, TakeKit::Layout::packed, Problem::differentRates, 1, 0 },
        { "a start past 9FF", long9FF.saved, TakeKit::Layout::packed, Problem::outOfReach, 1, 65536 },
        { "packed, the same takes fit", fourSlots.saved, TakeKit::Layout::packed, Problem::none, 0, 0 },
        { "equal slots reach further", fourSlots.saved, TakeKit::Layout::equalSlots, Problem::outOfReach, 3, 66048 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        const auto check = TakeKit::check (c.takes, c.layout);
        EXPECT_EQ (check.problem, c.problem);
        EXPECT_EQ (check.slot, c.slot);
        EXPECT_EQ (check.start, c.start);
    }
}
