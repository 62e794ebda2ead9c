// The take history on the panel: the stepper appears with the first take, steps through the
// takes with the sample view following, brings a cleared take back, and the panel opens on a
// take it did not record (a restored project, a kept take of the stand-alone app).

#include "editor/EditorFixture.h"
#include "editor/GoldenPictures.h"
#include "support/TempFiles.h"

class TakeStepperTest : public EditorFixture
{
protected:
    /** Records through the panel's RECORD button: seconds of the sine at the given gain. */
    void recordThroughThePanel (double seconds, float gainDb)
    {
        h.setParameter ("micGain", gainDb);
        press (editor->recordButton);
        play (seconds);
        press (editor->recordButton);
        tick();
    }

    int takeSize() { return h.processor.engine().getTake().size(); }
};

TEST_F (TakeStepperTest, StepsThroughTheTakesAndTheViewFollows)
{
    auto& stepper = editor->takeStepper;
    tick();
    EXPECT_FALSE (stepper.numberButton.isVisible()); // no take yet: the strip is as it was

    recordThroughThePanel (0.1, 0.0f);
    const int first = takeSize();
    recordThroughThePanel (0.2, -6.0f);
    tick();
    EXPECT_TRUE (stepper.numberButton.isVisible());
    EXPECT_EQ (stepper.numberButton.caption, "TAKE 2/2");
    EXPECT_FALSE (stepper.forwardButton.isActive);
    EXPECT_TRUE (stepper.backButton.isActive);

    editor->startSlider.setValue (0.5);
    editor->startSlider.onValueChange();
    const int startOfSecond = h.processor.engine().getStartPoint();
    ASSERT_GT (startOfSecond, 0);

    press (stepper.backButton);
    tick();
    EXPECT_EQ (takeSize(), first);
    EXPECT_EQ (stepper.numberButton.caption, "TAKE 1/2");
    EXPECT_EQ (editor->statusText, "TAKE 1/2");
    EXPECT_FALSE (stepper.backButton.isActive);
    EXPECT_DOUBLE_EQ (editor->startSlider.value, 0.0);
    EXPECT_TRUE (editor->sampleInfoText.isNotEmpty());

    press (stepper.forwardButton);
    tick();
    EXPECT_EQ (h.processor.engine().getStartPoint(), startOfSecond);
    EXPECT_NEAR (editor->startSlider.value, 0.5, 0.01);
}

TEST_F (TakeStepperTest, AClearedTakeIsOneStepBack)
{
    recordThroughThePanel (0.1, 0.0f);
    const int size = takeSize();
    press (editor->clearButton);
    tick();
    EXPECT_EQ (editor->getHeight(), QuillbeckAudioProcessorEditor::compactHeight);
    EXPECT_EQ (editor->takeStepper.numberButton.caption, "TAKE -/1");
    EXPECT_FALSE (editor->takeStepper.forwardButton.isActive);

    press (editor->takeStepper.backButton);
    tick();
    EXPECT_EQ (takeSize(), size);
    EXPECT_EQ (editor->getHeight(), QuillbeckAudioProcessorEditor::sampleViewHeight);
    EXPECT_TRUE (editor->saveIffButton.isActive);
}

TEST_F (TakeStepperTest, TheArrowsRestWhileRecording)
{
    recordThroughThePanel (0.1, 0.0f);
    press (editor->recordButton);
    tick();
    EXPECT_FALSE (editor->takeStepper.backButton.isActive);
    press (editor->takeStepper.backButton);
    EXPECT_EQ (h.processor.engine().getMode(), TransportMode::recording);
    press (editor->recordButton);
}

TEST_F (TakeStepperTest, APanelOpenedOnARestoredTakeShowsIt)
{
    ProcessorHarness source;
    source.makeRecording (5000);
    source.processor.session().moveStartPoint (2500);
    juce::MemoryBlock state;
    source.processor.getStateInformation (state);

    editor.reset();
    h.processor.setStateInformation (state.getData(), (int) state.getSize());
    openEditor();
    tick();
    EXPECT_EQ (editor->getHeight(), QuillbeckAudioProcessorEditor::sampleViewHeight);
    EXPECT_NEAR (editor->startSlider.value, 0.5, 1e-9);
    EXPECT_EQ (editor->takeStepper.numberButton.caption, "TAKE 1/1");
}

TEST_F (TakeStepperTest, ATakesFolderProblemShowsInTheStatusBar)
{
    TempFolder temp;
    (temp / "blocked").replaceWithText ("a file, not a folder");
    h.processor.keepTakesIn ((temp / "blocked").getChildFile ("takes"));
    recordThroughThePanel (0.1, 0.0f);
    h.processor.takesFolder()->flush();
    tick();
    EXPECT_TRUE (editor->statusText.startsWith ("TAKE NOT KEPT")) << editor->statusText;
    EXPECT_TRUE (editor->statusAlert);
}

TEST_F (TakeStepperTest, GoldenPictureAfterClear)
{
    h.makeRecording (3000);
    h.makeRecording (2000);
    tick();
    press (editor->clearButton);
    tick();
    EXPECT_TRUE (matchesGolden (renderComponent (*editor), "take-history-after-clear"));
}
