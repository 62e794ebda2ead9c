// The take history on the panel: the stepper appears with the first take, steps through the
// takes with the sample view following, brings a cleared take back, and the panel opens on a
// take it did not record (a restored project, a kept take of the stand-alone app).

#include "editor/EditorFixture.h"
#include "editor/GoldenPictures.h"
#include "support/TempFiles.h"

// The tests work through the fixture's panel (editor) and its processor harness (h): they press
// the panel's controls, call tick() so that the panel catches up with the processor, then compare
// captions and lit states with what the engine holds.
class TakeStepperTest : public EditorFixture
{
protected:
    /** Records through the panel's RECORD button: seconds of the sine at the given gain. */
    void recordThroughThePanel (double seconds, float gainDb)
    {
        // Set before RECORD is pressed, so the whole take is recorded at this gain.
        h.setParameter ("micGain", gainDb);
        press (control (*editor, "record"));
        play (seconds);
        press (control (*editor, "record"));
        tick();
    }

    // Tells takes apart: the tests record them with different lengths and recognise the loaded one
    // by its size.
    int takeSize() { return h.processor.engine().getTake().size(); }
};

TEST_F (TakeStepperTest, StepsThroughTheTakesAndTheViewFollows)
{
    tick();
    EXPECT_FALSE (control (*editor, "take_number").isVisible()); // no take yet: the strip is as it was

    recordThroughThePanel (0.1, 0.0f);
    const int first = takeSize();
    // Twice as long as the first take, so takeSize() shows which of the two is loaded.
    recordThroughThePanel (0.2, -6.0f);
    tick();
    EXPECT_TRUE (control (*editor, "take_number").isVisible());
    EXPECT_EQ (control (*editor, "take_number").caption, "TAKE 2/2");
    EXPECT_FALSE (control (*editor, "take_forward").isActive);
    EXPECT_TRUE (control (*editor, "take_back").isActive);

    control<PixelSlider> (*editor, "start").setValue (0.5);
    // The handler is called by hand after the value is set, so the start point has reached the
    // engine when it is read on the next line.
    control<PixelSlider> (*editor, "start").onValueChange();
    const int startOfSecond = h.processor.engine().getStartPoint();
    // A start point of 0 would prove nothing below, because the first take starts at 0 as well.
    ASSERT_GT (startOfSecond, 0);

    press (control (*editor, "take_back"));
    tick();
    EXPECT_EQ (takeSize(), first);
    EXPECT_EQ (control (*editor, "take_number").caption, "TAKE 1/2");
    EXPECT_EQ (editor->statusLine(), "TAKE 1/2");
    EXPECT_FALSE (control (*editor, "take_back").isActive);
    // The start point belongs to its take: the first one was never moved, so the slider falls back
    // to 0 here and returns to the middle with the step forward.
    EXPECT_DOUBLE_EQ (control<PixelSlider> (*editor, "start").value, 0.0);
    EXPECT_TRUE (editor->sampleInfoLine().isNotEmpty());

    press (control (*editor, "take_forward"));
    tick();
    EXPECT_EQ (h.processor.engine().getStartPoint(), startOfSecond);
    EXPECT_NEAR (control<PixelSlider> (*editor, "start").value, 0.5, 0.01);
}

TEST_F (TakeStepperTest, AClearedTakeIsOneStepBack)
{
    recordThroughThePanel (0.1, 0.0f);
    const int size = takeSize();
    press (control (*editor, "clear"));
    tick();
    EXPECT_EQ (editor->getHeight(), QuillbeckAudioProcessorEditor::compactHeight);
    // The dash says that no take is loaded, the 1 that the history still holds one; there is
    // nothing newer to step forward to.
    EXPECT_EQ (control (*editor, "take_number").caption, "TAKE -/1");
    EXPECT_FALSE (control (*editor, "take_forward").isActive);

    press (control (*editor, "take_back"));
    tick();
    EXPECT_EQ (takeSize(), size);
    EXPECT_EQ (editor->getHeight(), QuillbeckAudioProcessorEditor::sampleViewHeight);
    EXPECT_TRUE (control (*editor, "save_iff").isActive);
}

TEST_F (TakeStepperTest, TheArrowsRestWhileRecording)
{
    // With a take already in the history the back arrow would have somewhere to go, so only the
    // recording can be what holds it.
    recordThroughThePanel (0.1, 0.0f);
    press (control (*editor, "record"));
    tick();
    EXPECT_FALSE (control (*editor, "take_back").isActive);
    // Pressed although inactive: the press must not end the recording or load another take.
    press (control (*editor, "take_back"));
    EXPECT_EQ (h.processor.engine().getMode(), TransportMode::recording);
    press (control (*editor, "record"));
}

TEST_F (TakeStepperTest, APanelOpenedOnARestoredTakeShowsIt)
{
    ProcessorHarness source;
    source.makeRecording (5000);
    source.processor.session().moveStartPoint (2500);
    juce::MemoryBlock state;
    source.processor.getStateInformation (state);

    // The panel is gone before the state comes in, so the new one has to find the take when it
    // opens.
    editor.reset();
    h.processor.setStateInformation (state.getData(), (int) state.getSize());
    openEditor();
    tick();
    EXPECT_EQ (editor->getHeight(), QuillbeckAudioProcessorEditor::sampleViewHeight);
    // The start point lies at 2500 of 5000, hence 0.5.
    EXPECT_NEAR (control<PixelSlider> (*editor, "start").value, 0.5, 1e-9);
    EXPECT_EQ (control (*editor, "take_number").caption, "TAKE 1/1");
}

TEST_F (TakeStepperTest, ATakesFolderProblemShowsInTheStatusBar)
{
    TempFolder temp;
    (temp / "blocked").replaceWithText ("a file, not a folder");
    // The folder's parent is a plain file, so the folder cannot be created.
    h.processor.keepTakesIn ((temp / "blocked").getChildFile ("takes"));
    recordThroughThePanel (0.1, 0.0f);
    h.processor.takesFolder()->flush();
    tick();
    EXPECT_TRUE (editor->statusLine().startsWith ("TAKE NOT KEPT")) << editor->statusLine();
    EXPECT_TRUE (editor->statusIsAlert());
}

TEST_F (TakeStepperTest, GoldenPictureAfterClear)
{
    // Two takes are recorded before CLEAR, so the picture shows an empty panel with a history
    // behind it.
    h.makeRecording (3000);
    h.makeRecording (2000);
    tick();
    press (control (*editor, "clear"));
    tick();
    EXPECT_TRUE (matchesGolden (renderComponent (*editor), "take-history-after-clear"));
}
