// The set: takes put in it keep their slots in order, the later slots move up when one leaves,
// it never holds more than ProTracker's 31, and newer takes never push a take of the set out of
// the history. It lives through the host's state (restore, change, store, restore again) and
// through the stand-alone app's takes folder, whose pruning spares it.

#include "support/ProcessorHarness.h"
#include "support/StateBlocks.h"
#include "support/TaggedTakes.h"
#include "support/TempFiles.h"
#include "takes/TakeFolder.h"

#include <gtest/gtest.h>


TEST (TakeSet, SlotsFollowTheOrderTakesWerePutInAndMoveUpWhenOneLeaves)
{
    ProcessorHarness h;
    auto& session = h.processor.session();
    EXPECT_FALSE (session.toggleSet()) << "no take, nothing to put in";
    for (int8_t tag = 1; tag <= 5; ++tag)
        recordTagged (h, 100, tag);

    toggleTagged (h, 4);
    toggleTagged (h, 2);
    toggleTagged (h, 5);
    EXPECT_EQ (setTags (session), (std::vector<int> { 4, 2, 5 }));
    EXPECT_EQ (session.setSlot(), 3); // the take now is 5
    toggleTagged (h, 4);
    EXPECT_EQ (setTags (session), (std::vector<int> { 2, 5 }));
    EXPECT_EQ (session.setSlot(), 0); // 4 is the take now, out of the set
    ASSERT_TRUE (session.showTake (4));
    EXPECT_EQ (session.setSlot(), 2);

    // CLEAR leaves the set alone; RECORD keeps it, and a set take cannot be toggled meanwhile.
    session.clearTake();
    EXPECT_EQ (session.setSize(), 2);
    EXPECT_FALSE (session.toggleSet());
    session.toggleRecording();
    EXPECT_FALSE (session.toggleSet());
    session.toggleRecording();
    EXPECT_EQ (setTags (session), (std::vector<int> { 2, 5 }));

    // The set's take carries the edits made while it is the take now.
    ASSERT_TRUE (session.showTake (1));
    session.moveStartPoint (30);
    EXPECT_EQ (session.setTakes()[0].startPoint, 30);
}

TEST (TakeSet, HoldsThirtyOneAndNewerTakesNeverPushItsTakesOut)
{
    ProcessorHarness h;
    auto& session = h.processor.session();
    for (int i = 1; i <= TakeHistory::maximumSetSize + 1; ++i)
    {
        recordTagged (h, 50, (int8_t) i);
        if (i <= TakeHistory::maximumSetSize)
            ASSERT_TRUE (session.toggleSet()) << i;
        else
            EXPECT_FALSE (session.toggleSet()) << "a 32nd slot";
    }
    EXPECT_EQ (session.setSize(), 31);

    // Forty more takes: the set's all stay, with the newest of the others.
    for (int i = 0; i < 40; ++i)
        recordTagged (h, 50, (int8_t) (100 + i));
    EXPECT_EQ (session.setSize(), 31);
    EXPECT_EQ (setTags (session).front(), 1);
    EXPECT_EQ (setTags (session).back(), 31);
    EXPECT_EQ (session.takeCount(), TakeHistory::capacity + 1); // the set and the take now
    EXPECT_EQ (h.processor.engine().getTake()[0], (int8_t) 139);

    // Out of the set, a take is old history: the next take pushes the oldest such out, and the
    // history is back to its capacity.
    ASSERT_TRUE (session.showTake (0));
    ASSERT_TRUE (session.toggleSet());
    recordTagged (h, 50, 1);
    EXPECT_EQ (session.takeCount(), TakeHistory::capacity);
    ASSERT_TRUE (session.showTake (0));
    EXPECT_EQ (h.processor.engine().getTake()[0], 2);
}

TEST (TakeSet, LivesThroughRestoreChangeStoreRestoreInTheHostsState)
{
    ProcessorHarness made;
    for (int8_t tag = 1; tag <= 4; ++tag)
        recordTagged (made, 300 + tag, tag);
    toggleTagged (made, 3);
    toggleTagged (made, 1);
    made.processor.session().moveStartPoint (10); // the take now (1), slot 2, edited
    toggleTagged (made, 4);
    ASSERT_TRUE (made.processor.session().showTake (0)); // take 1 is the take now again

    // Restored: the same takes in the same slots, each with its edits, the take now stored once.
    ProcessorHarness first;
    const auto stored = stateOf (made.processor);
    first.processor.setStateInformation (stored.getData(), (int) stored.getSize());
    auto& session = first.processor.session();
    EXPECT_EQ (setTags (session), (std::vector<int> { 3, 1, 4 }));
    EXPECT_EQ (session.setSlot(), 2);
    EXPECT_EQ (session.setTakes()[1].startPoint, 10);
    EXPECT_EQ (session.takeCount(), 3);
    EXPECT_EQ (stored.getSize(), stateOf (first.processor).getSize());

    // Changed, stored and restored again.
    toggleTagged (first, 3);
    ASSERT_TRUE (session.showTake (0)); // take 1
    session.moveEndPoint (200);
    const auto changed = stateOf (first.processor);
    ProcessorHarness second;
    second.processor.setStateInformation (changed.getData(), (int) changed.getSize());
    EXPECT_EQ (setTags (second.processor.session()), (std::vector<int> { 1, 4 }));
    EXPECT_EQ (second.processor.session().setTakes()[0].endPoint, 200);

    // Restoring the same state again keeps every take once (take 3, out of the set and not the
    // take now, was not stored); a state without a set empties it.
    EXPECT_EQ (second.processor.session().takeCount(), 2);
    second.processor.setStateInformation (changed.getData(), (int) changed.getSize());
    EXPECT_EQ (second.processor.session().takeCount(), 2);
    ProcessorHarness plain;
    recordTagged (plain, 100, 9);
    const auto noSet = stateOf (plain.processor);
    second.processor.setStateInformation (noSet.getData(), (int) noSet.getSize());
    EXPECT_EQ (second.processor.session().setSize(), 0);
}

TEST (TakeSet, ADamagedSetIsNoSetAndTheTakeStands)
{
    ProcessorHarness made;
    recordTagged (made, 300, 1);
    recordTagged (made, 300, 2);
    toggleTagged (made, 1);
    ASSERT_TRUE (made.processor.session().showTake (1)); // take 2 is the take now, outside the set
    const auto good = stateOf (made.processor);

    struct Case
    {
        const char* label;
        std::function<void (juce::MemoryBlock&)> damage;
    };
    const Case cases[] = {
        { "a byte of the set's take flipped", [] (juce::MemoryBlock& b) { b[b.getSize() - 3] ^= 0x40; } },
        { "cut short", [] (juce::MemoryBlock& b) { b.setSize (b.getSize() - 10); } },
        { "a slot count past 31", [] (juce::MemoryBlock& b) {
              const auto* at = static_cast<const char*> (b.getData());
              for (size_t i = 0; i + 4 <= b.getSize(); ++i)
                  if (std::memcmp (at + i, "QBST", 4) == 0)
                      b[i + 8] = 32;
          } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        auto state = good;
        c.damage (state);
        ProcessorHarness restored;
        restored.processor.setStateInformation (state.getData(), (int) state.getSize());
        EXPECT_EQ (restored.processor.session().setSize(), 0);
        // A set that is not whole makes the bytes after the take a damaged take block, as any
        // bytes after it always did: the parameters stand, and there is no take.
        EXPECT_TRUE (restored.processor.engine().getTake().empty());
    }

    // Without a set, the state is the take's block alone, as it always was.
    ProcessorHarness plain;
    recordTagged (plain, 300, 2);
    const auto noSet = stateOf (plain.processor);
    EXPECT_EQ (juce::String (static_cast<const char*> (noSet.getData()), noSet.getSize()).contains ("QBST"), false);
}

TEST (TakeSet, TheTakesFolderKeepsTheSetAcrossStartsAndPruningSparesIt)
{
    TempFolder temp;
    {
        ProcessorHarness h;
        h.processor.keepTakesIn (temp.folder);
        recordTagged (h, 100, 1);
        recordTagged (h, 100, 2);
        h.processor.takesFolder()->flush();
        EXPECT_FALSE ((temp / "set").exists()) << "no set, no set file";

        toggleTagged (h, 1);
        for (int i = 0; i < TakeFolder::maximumTakes + 6; ++i)
            recordTagged (h, 100, (int8_t) (10 + i)); // takes 3 to 72, tagged 10 to 79
        ASSERT_TRUE (h.processor.session().toggleSet());
        h.processor.takesFolder()->flush();
    }
    EXPECT_TRUE ((temp / "take-000001.take").existsAsFile()) << "pruning spared the set's oldest take";
    EXPECT_FALSE ((temp / "take-000002.take").existsAsFile());
    EXPECT_EQ ((temp / "set").loadFileAsString(), "1\n72\n");

    // The set's oldest take is read however old; the history holds its capacity.
    ProcessorHarness h;
    h.processor.keepTakesIn (temp.folder);
    EXPECT_EQ (setTags (h.processor.session()), (std::vector<int> { 1, 79 }));
    EXPECT_EQ (h.processor.session().takeCount(), TakeHistory::capacity);
    EXPECT_EQ (h.processor.session().setSlot(), 2); // the newest, the take now
}
