// A kit made by SAVE KIT becomes a take: it keeps where its slots start, saves as the kit file
// it came from, goes in a set so that a module carries it (its slot named after its 9xx values),
// and lives through the host's state and the takes folder. A block whose slots do not fit its
// take is no take.

#include "support/IffReader.h"
#include "support/ModuleReader.h"
#include "support/StateBlocks.h"
#include "support/TaggedTakes.h"
#include "support/TempFiles.h"
#include "takes/TakeBlock.h"
#include "takes/TakeKit.h"

#include <gtest/gtest.h>

#include <random>

namespace
{
/** Three tagged takes (300, 256 and 700 bytes) in the set, then the kit saved as file: the kit
    is the take now. Packed, the slots start at 0, 512 and 768. */
void saveKitOfThree (ProcessorHarness& h, const juce::File& file)
{
    recordTagged (h, 300, 1);
    recordTagged (h, 256, 2);
    recordTagged (h, 700, 3);
    for (int8_t tag = 1; tag <= 3; ++tag)
        toggleTagged (h, tag);
    ASSERT_TRUE (h.processor.saveKitUnderTypedName (file).written);
}

const std::vector<int> kitOfThreeStarts { 0, 512, 768 };

std::string slotName (const juce::File& module, int slot)
{
    return ModuleReading::read (readFileBytes<uint8_t> (module)).samples[(size_t) slot - 1].name;
}
} // namespace

TEST (KitTake, SaveKitMakesTheKitATakeThatSavesAsItsFileAndGoesInAModule)
{
    TempFolder temp;
    ProcessorHarness h;
    saveKitOfThree (h, temp / "drums.iff");
    auto& session = h.processor.session();

    // The kit is the take now, a new one in the history and in no slot.
    EXPECT_EQ (session.takeCount(), 4);
    ASSERT_NE (session.take().recording(), nullptr);
    EXPECT_EQ (session.take().recording()->kitStarts, kitOfThreeStarts);
    EXPECT_EQ (session.setSlot(), 0);
    EXPECT_EQ (h.processor.kitSlotsOfTakeNow(), 3);

    // SAVE IFF of it writes the kit's file byte for byte, its annotation and all.
    ASSERT_TRUE (h.processor.writeSampleFile (SampleFormat::iff, temp / "again.iff"));
    const auto kitFile = readFileBytes<uint8_t> (temp / "drums.iff");
    EXPECT_EQ (readFileBytes<uint8_t> (temp / "again.iff"), kitFile);
    const auto voice = IffVoice::read (kitFile);
    ASSERT_TRUE (voice.ok);
    EXPECT_NE (std::string (kitFile.begin(), kitFile.end()).find ("9xx: 900 902 903"), std::string::npos);

    // Saving the same kit again (from the same set) shows that take rather than another copy.
    ASSERT_TRUE (session.showTake (0));
    ASSERT_TRUE (h.processor.saveKitUnderTypedName (temp / "drums2.iff").written);
    EXPECT_EQ (session.takeCount(), 4);
    EXPECT_EQ (session.currentTakeIndex(), 3);

    // In the set after the three takes: the module's fourth slot is the kit, named by its 9xx
    // values, its bytes the kit file's (a one-shot's first word zeroed as in every slot).
    ASSERT_TRUE (session.toggleSet());
    ASSERT_EQ (session.setSlot(), 4);
    ASSERT_TRUE (h.processor.writeModuleFile (temp / "song.mod"));
    const auto module = ModuleReading::read (readFileBytes<uint8_t> (temp / "song.mod"));
    EXPECT_EQ (module.samples[3].name, "9xx 00 02 03");
    EXPECT_EQ (module.samples[3].fineTune, module.samples[0].fineTune);
    ASSERT_EQ (module.samples[3].data.size(), voice.body.size() + (voice.body.size() & 1));
    EXPECT_TRUE (std::equal (voice.body.begin() + 2, voice.body.end(), module.samples[3].data.begin() + 2));
    EXPECT_EQ (module.samples[3].data[0], 0);

    // What is saved of the kit names its slots from its start point on: on a slot's boundary the
    // slots from there, anywhere else none (a plain sample name).
    struct Case
    {
        int startPoint;
        const char* name;
        int slots;
    };
    for (const auto& c : { Case { 512, "9xx 00 01", 2 }, Case { 256, "9xx 01 02", 2 }, Case { 100, "", 0 } })
    {
        SCOPED_TRACE (c.startPoint);
        ASSERT_EQ (session.moveStartPoint (c.startPoint), c.startPoint);
        EXPECT_EQ (h.processor.kitSlotsOfTakeNow(), c.slots);
        ASSERT_TRUE (h.processor.writeModuleFile (temp / "song.mod"));
        const auto name = slotName (temp / "song.mod", 4);
        if (*c.name != 0)
            EXPECT_EQ (name, c.name);
        else
            EXPECT_EQ (name, slotName (temp / "song.mod", 1)) << "named as the takes it was made of";
    }
}

TEST (KitTake, AKitLongerThanAnyTakeCanBeIsAFileOnly)
{
    // 9xx reaches 65,280 bytes in: a long take there makes a kit past the capture's 960,000.
    TempFolder temp;
    ProcessorHarness h;
    recordTagged (h, 65000, 1);
    recordTagged (h, TakeBlock::maximumBytes - 1000, 2);
    toggleTagged (h, 1);
    toggleTagged (h, 2);
    ASSERT_TRUE (h.processor.saveKitUnderTypedName (temp / "long.raw").written);
    EXPECT_EQ ((temp / "long.raw").getSize(), 65024 + TakeBlock::maximumBytes - 1000);
    EXPECT_EQ (h.processor.session().takeCount(), 2);
    EXPECT_TRUE (h.processor.session().take().recording()->kitStarts.empty());
}

TEST (KitTake, LivesThroughRestoreChangeStoreRestoreAndTheTakesFolder)
{
    TempFolder temp;
    const auto folder = temp.folder.getChildFile ("takes");
    ProcessorHarness made;
    made.processor.keepTakesIn (folder);
    saveKitOfThree (made, temp / "drums.iff");
    const auto kitBytes = made.processor.session().take().recording()->bytes;

    // Restored from the host's state: the same bytes and slots, in a block of its own version.
    const auto stored = stateOf (made.processor);
    ProcessorHarness first;
    restore (first.processor, stored);
    const auto* recording = first.processor.session().take().recording();
    ASSERT_NE (recording, nullptr);
    EXPECT_EQ (recording->bytes, kitBytes);
    EXPECT_EQ (recording->kitStarts, kitOfThreeStarts);
    EXPECT_EQ (stateOf (first.processor), stored);

    // Changed, stored, restored again.
    ASSERT_EQ (first.processor.session().moveStartPoint (256), 256);
    const auto changed = stateOf (first.processor);
    ProcessorHarness second;
    restore (second.processor, changed);
    EXPECT_EQ (second.processor.session().take().recording()->kitStarts, kitOfThreeStarts);
    EXPECT_EQ (second.processor.engine().getStartPoint(), 256);
    EXPECT_EQ (second.processor.kitSlotsOfTakeNow(), 2);
    EXPECT_EQ (stateOf (second.processor), changed);

    // In the set, after the takes it was made of and not the take now: the set block keeps it.
    ASSERT_TRUE (second.processor.session().toggleSet());
    ASSERT_TRUE (second.processor.session().showTake (0));
    ProcessorHarness third;
    restore (third.processor, stateOf (second.processor));
    const auto set = third.processor.session().setTakes();
    ASSERT_EQ (set.size(), 4u);
    EXPECT_EQ (set[3].recording->kitStarts, kitOfThreeStarts);
    EXPECT_EQ (set[3].startPoint, 256);

    // The takes folder brings it back as the take now at the next start.
    made.processor.takesFolder()->flush();
    ProcessorHarness next;
    next.processor.keepTakesIn (folder);
    ASSERT_NE (next.processor.session().take().recording(), nullptr);
    EXPECT_EQ (next.processor.session().take().recording()->kitStarts, kitOfThreeStarts);
    EXPECT_EQ (next.processor.session().take().recording()->bytes, kitBytes);
    EXPECT_EQ (next.processor.session().takeCount(), 4);
}

TEST (KitTake, SlotsThatDoNotFitTheTakeAreNoTake)
{
    // Written whole, with a checksum that matches: only the checks of the slots can tell.
    ProcessorHarness h;
    h.makeRecording (70000);
    const KeptTake plain = h.processor.session().takeForState();
    struct Case
    {
        const char* label;
        std::vector<int> starts;
        bool reads;
    };
    const Case cases[] = {
        { "one slot", { 0 }, true },
        { "every boundary 9xx reaches", {}, true }, // filled in below: 0 to 9FF
        { "the first not at 0", { 256 }, false },
        { "off a boundary", { 0, 300 }, false },
        { "not rising", { 0, 512, 512 }, false },
        { "falling", { 0, 768, 512 }, false },
        { "past 9FF", { 0, 65536 }, false },
        { "past the take's end", { 0, 70144 }, false },
        { "more slots than 9xx reaches", {}, false }, // 257: the writer writes no block
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        auto starts = c.starts;
        if (starts.empty())
            for (int i = 0; i < (c.reads ? 256 : 257); ++i)
                starts.push_back (i * 256);
        auto recording = std::make_shared<TakeAsRecorded> (*plain.recording);
        recording->kitStarts = starts;
        KeptTake take = plain;
        take.recording = recording;
        juce::MemoryBlock block;
        TakeBlock::appendTo (block, take);
        const auto read = TakeBlock::read (block.getData(), block.getSize());
        ASSERT_EQ (read.has_value(), c.reads);
        if (! c.reads)
            continue;
        EXPECT_EQ (block[4], 4) << "a kit's own version";
        EXPECT_EQ (TakeBlock::lengthOf (block.getData(), block.getSize()), block.getSize());
        EXPECT_EQ (read->recording->kitStarts, starts);
        EXPECT_EQ (read->recording->bytes, plain.recording->bytes);
    }
}

TEST (KitTake, DamagedKitBlocksNeitherReadPastTheirEndNorPassForTakes)
{
    // A valid kit block cut or with its slot count changed, and random slot lists written whole:
    // lengthOf and read stay inside the bytes given, and what reads is exactly what was written.
    ProcessorHarness h;
    h.makeRecording (3000);
    const KeptTake plain = h.processor.session().takeForState();
    auto recording = std::make_shared<TakeAsRecorded> (*plain.recording);
    recording->kitStarts = { 0, 256, 1024 };
    KeptTake kit = plain;
    kit.recording = recording;
    kit.edits.push_back ({ TakeEdit::Kind::fadeIn, 0, 100, 100, 0, 0, 0 });
    juce::MemoryBlock valid;
    TakeBlock::appendTo (valid, kit);
    ASSERT_TRUE (TakeBlock::read (valid.getData(), valid.getSize()).has_value());

    const size_t countAt = TakeBlock::headerBytes + 5 * 3000 + 8;
    for (const uint32_t count : { 0u, 2u, 4u, 256u, 257u, 0x40000000u, 0xFFFFFFFFu })
    {
        SCOPED_TRACE (count);
        auto block = valid;
        for (int i = 0; i < 4; ++i)
            block[countAt + (size_t) i] = (char) (count >> (8 * i));
        const auto length = TakeBlock::lengthOf (block.getData(), block.getSize());
        if (length.has_value())
        {
            EXPECT_LE (*length, block.getSize());
        }
        EXPECT_FALSE (TakeBlock::read (block.getData(), block.getSize()).has_value());
    }
    for (size_t cut = countAt - 2; cut < valid.getSize(); cut += 3)
    {
        EXPECT_FALSE (TakeBlock::lengthOf (valid.getData(), cut).has_value()) << cut;
        EXPECT_FALSE (TakeBlock::read (valid.getData(), cut).has_value()) << cut;
    }

    std::mt19937 random (44);
    int read = 0;
    for (int i = 0; i < 2000; ++i)
    {
        std::vector<int> starts ((size_t) (random() % 6));
        for (auto& start : starts)
            start = (int) (random() % 14) * 256 - (random() % 8 == 0 ? 1 : 0);
        recording->kitStarts = starts;
        juce::MemoryBlock block;
        TakeBlock::appendTo (block, kit);
        ASSERT_EQ (TakeBlock::lengthOf (block.getData(), block.getSize()), block.getSize());
        const auto back = TakeBlock::read (block.getData(), block.getSize());
        const bool fits = ! starts.empty() && starts[0] == 0
                       && std::all_of (starts.begin(), starts.end(), [] (int s) { return s >= 0 && s % 256 == 0 && s < 3000; })
                       && std::is_sorted (starts.begin(), starts.end())
                       && std::adjacent_find (starts.begin(), starts.end()) == starts.end();
        ASSERT_EQ (back.has_value(), fits || starts.empty()) << i;
        if (back.has_value())
        {
            ++read;
            ASSERT_EQ (back->recording->kitStarts, starts);
            ASSERT_EQ (back->edits, kit.edits);
        }
    }
    EXPECT_GT (read, 50);
}
