// The history of takes: nothing a RECORD or a CLEAR does loses a take, each take comes back
// with the edits it was left with, and the history holds at most its capacity.

#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

namespace
{
// Reads without asking whether there is a take, so call it only while one is loaded.
int firstByte (QuillbeckAudioProcessor& p) { return p.engine().getTake()[0]; }

/** A take of count bytes, each byte the value tag, so takes tell themselves apart. */
void recordTagged (ProcessorHarness& h, int count, int8_t tag)
{
    h.installRecording (std::vector<int8_t> ((size_t) count, tag));
}
} // namespace

// Takes are indexed from the oldest, 0, to the newest. A step past either end returns false and
// leaves the take as it was, and so does a step in an empty history.
TEST (TakeHistory, ANewRecordingKeepsThePreviousTakeOneStepBack)
{
    ProcessorHarness h;
    auto& session = h.processor.session();
    EXPECT_EQ (session.takeCount(), 0);
    EXPECT_FALSE (session.stepTake (-1));

    recordTagged (h, 100, 1);
    recordTagged (h, 200, 2);
    recordTagged (h, 300, 3);
    EXPECT_EQ (session.takeCount(), 3);
    EXPECT_EQ (session.currentTakeIndex(), 2);

    EXPECT_FALSE (session.stepTake (+1)); // the newest already
    ASSERT_TRUE (session.stepTake (-1));
    EXPECT_EQ (h.processor.engine().getTake().size(), 200);
    ASSERT_TRUE (session.stepTake (-1));
    EXPECT_EQ (firstByte (h.processor), 1);
    EXPECT_FALSE (session.stepTake (-1)); // the oldest
    ASSERT_TRUE (session.stepTake (+1));
    EXPECT_EQ (firstByte (h.processor), 2);

    // A recording made now is the newest; the one shown before it stays where it was.
    recordTagged (h, 400, 4);
    // Take 2 was showing, with take 3 newer than it. Four takes and index 3 mean that the
    // recording went on the end: it neither replaced take 3 nor slipped in before it.
    EXPECT_EQ (session.takeCount(), 4);
    EXPECT_EQ (session.currentTakeIndex(), 3);
    ASSERT_TRUE (session.showTake (1));
    EXPECT_EQ (firstByte (h.processor), 2);
}

TEST (TakeHistory, ClearTakesTheTakeAwayButNotOutOfTheHistory)
{
    ProcessorHarness h;
    auto& session = h.processor.session();
    recordTagged (h, 100, 1);
    recordTagged (h, 200, 2);
    h.processor.clearRecording();
    EXPECT_TRUE (h.processor.engine().getTake().empty());
    // An index of -1 stands for no take shown, while the count still includes the cleared one.
    // Stepping treats this as a place after the newest take, so one step back brings back take 2.
    EXPECT_EQ (session.currentTakeIndex(), -1);
    EXPECT_EQ (session.takeCount(), 2);

    EXPECT_FALSE (session.stepTake (+1)); // nothing newer than no take
    ASSERT_TRUE (session.stepTake (-1));  // the newest, the one cleared
    EXPECT_EQ (firstByte (h.processor), 2);
}

TEST (TakeHistory, EachTakeComesBackWithTheEditsItWasLeftWith)
{
    ProcessorHarness h;
    auto& session = h.processor.session();
    h.installRecording ([] {
        std::vector<int8_t> bytes (4000);
        // The values run from -25 to 24, which leaves normalising plenty of room to change the
        // bytes; on a take already at full level the comparison below would prove little.
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = (int8_t) ((int) (i % 50) - 25);
        return bytes;
    }());
    session.moveStartPoint (600);
    session.moveLoop ({ 1000, 3000 });
    ASSERT_EQ (session.toggleNormalise().outcome, TransportSession::NormaliseOutcome::normalised);
    // Copied now because the next recording replaces the engine's take.
    const std::vector<int8_t> normalised (h.processor.engine().getTake().begin(), h.processor.engine().getTake().end());

    recordTagged (h, 500, 9);
    // A new take starts plain: the loop and the normalising of the one before must not carry over
    // to it.
    EXPECT_FALSE (h.processor.session().take().loop().isOn());
    EXPECT_FALSE (h.processor.session().take().isNormalised());

    ASSERT_TRUE (session.stepTake (-1));
    const auto& engine = h.processor.engine();
    EXPECT_EQ (engine.getStartPoint(), 600);
    EXPECT_EQ (h.processor.session().take().loop(), (TakeLoop { 1000, 3000 }));
    EXPECT_TRUE (h.processor.session().take().isNormalised());
    EXPECT_EQ (std::vector<int8_t> (engine.getTake().begin(), engine.getTake().end()), normalised);
}

TEST (TakeHistory, HoldsTheLastThirtyOneTakes)
{
    ProcessorHarness h;
    auto& session = h.processor.session();
    // Each take has its own length and tag. With 4 more than the capacity recorded, the oldest one
    // left must be number 5.
    for (int i = 1; i <= TakeHistory::capacity + 4; ++i)
        recordTagged (h, 10 * i, (int8_t) i);
    EXPECT_EQ (session.takeCount(), TakeHistory::capacity);
    ASSERT_TRUE (session.showTake (0));
    EXPECT_EQ (firstByte (h.processor), 5); // takes 1..4 went, oldest first
}

TEST (TakeHistory, SteppingIsRefusedWhileRecordingAndStopsPlayback)
{
    ProcessorHarness h;
    auto& session = h.processor.session();
    recordTagged (h, 5000, 1);
    recordTagged (h, 5000, 2);

    session.togglePlayback();
    // A block is run and playback confirmed before stepping; otherwise the check that stepping
    // stops it could pass without anything having played.
    h.run (std::vector<float> (512, 0.0f));
    ASSERT_TRUE (h.processor.engine().isPlaying());
    ASSERT_TRUE (session.stepTake (-1));
    EXPECT_FALSE (h.processor.engine().isPlaying());

    // The step back left the older take showing, so there is a newer one to go to: the two
    // refusals below can come only from the recording under way.
    session.toggleRecording();
    EXPECT_FALSE (session.stepTake (+1));
    EXPECT_FALSE (session.showTake (1));
    EXPECT_EQ (firstByte (h.processor), 1);
    session.toggleRecording();
}

// A host may hand over the same state more than once. The restored take has to be recognised as
// the one already held, or each restore would add a copy and in time push real takes out of the
// history.
TEST (TakeHistory, AStateRestoredTwiceIsKeptOnce)
{
    ProcessorHarness h;
    recordTagged (h, 700, 7);
    juce::MemoryBlock state;
    h.processor.getStateInformation (state);

    ProcessorHarness other;
    for (int i = 0; i < 3; ++i)
        other.processor.setStateInformation (state.getData(), (int) state.getSize());
    EXPECT_EQ (other.processor.session().takeCount(), 1);
    EXPECT_EQ (other.processor.engine().getTake().size(), 700);
}
