// The panel draws again only what changed since the last tick. Whatever it skips must still be
// right: a frame kept between ticks, with only the requested areas painted into it as a window
// does, must equal a full paint of the panel after every step of a session, at 1x and 2x.

#include "dsp/AmigaOutputFilter.h"
#include "editor/EditorFixture.h"
#include "support/RepaintRecorder.h"

namespace
{
struct Step
{
    const char* label;
    std::function<void()> act;
};
} // namespace

class PartialRepaint : public EditorFixture
{
protected:
    /** Ticks once (after the step's own presses and audio) and checks the kept frame. */
    void checkFrameAfter (const char* label, RepaintRecorder& recorder, int scale)
    {
        tick();
        recorder.paintRequestedAreas (scale);
        ASSERT_TRUE (imagesEqual (recorder.getFrame(), renderComponent (*editor, scale))) << label;
    }

    void runSteps (int scale, const std::vector<Step>& steps)
    {
        editor->setVisible (true); // a hidden component asks for no repaint
        RepaintRecorder recorder (*editor);
        tick();
        recorder.paintWholeFrame (scale);

        for (const auto& step : steps)
        {
            step.act();
            checkFrameAfter (step.label, recorder, scale);
        }
    }

    void runSession (int scale)
    {
        runSteps (scale, {
            { "idle tick", [] {} },
            { "MONITOR", [this] { press (editor->monitorButton); } },
            { "signal on the scope", [this] { play (0.1); } },
            { "same signal again", [this] { play (0.05); } },
            { "note from the panel", [this] { press (*editor->noteButtons[20]); } },
            { "clock from the host", [this] { h.setParameter ("palMode", 0.0f); } },
            { "note from the host", [this] { h.setParameter ("noteIdx", 3.0f); } },
            { "limit button", [this] { press (editor->protrackerButton); } },
            { "RECORD", [this] { press (editor->recordButton); } },
            { "recording runs", [this] { play (0.3); } },
            { "recording runs on", [this] { play (0.2); } },
            { "STOP REC opens the sample view", [this] { press (editor->recordButton); } },
            { "start point", [this] { press (editor->startSlider, { 150, 4 }); } },
            { "zoom", [this] { press (editor->zoomSlider, { 200, 4 }); } },
            { "PLAY", [this] { press (editor->playButton); } },
            { "playing", [this] { play (0.2); } },
            { "played to the end", [this] { play (3.0); } },
            { "input gain", [this] { press (editor->micGainSlider, { 25, 30 }); } },
            { "silence", [this] { h.feed (8000, 512, [] (long long) { return 0.0f; }); } },
            { "status from the host's limit change",
              [this] { processor().settings().set (Setting::recordLimit, RecordLimit::octamed); } },
            { "CLEAR", [this] { press (editor->clearButton); } },
            { "MONITOR OFF", [this] { press (editor->monitorButton); } },
        });
    }

    void runOptionsSession (int scale)
    {
        runSteps (scale, {
            { "OPT", [this] { press (editor->optionsButton); } },
            { "A500", [this] { press (editor->optionsPage.a500Button); } },
            { "LED", [this] { press (editor->optionsPage.ledButton); } },
            { "trigger on", [this] { press (editor->optionsPage.triggerButton); } },
            { "level", [this] { press (editor->optionsPage.triggerLevelSlider, { 30, 4 }); } },
            { "pre-roll", [this] { press (editor->optionsPage.preRollSlider, { 70, 4 }); } },
            { "settings from the host", [this] {
                  processor().settings().set (Setting::amigaModel, AmigaOutputFilter::a1200);
                  processor().settings().set (Setting::triggerLevel, -12.0f);
                  processor().settings().set (Setting::preRollMs, 0);
              } },
            { "RECORD waits", [this] {
                  press (editor->recordButton);
                  h.feed (4410, 441, [] (long long) { return 0.0f; });
              } },
            { "the signal comes", [this] { play (0.2); } },
            { "OPT off: the notes again", [this] { press (editor->optionsButton); } },
            { "STOP REC", [this] { press (editor->recordButton); } },
        });
    }

    void runSampleToolsSession (int scale)
    {
        auto& view = editor->waveform;
        auto& start = editor->startSlider;
        runSteps (scale, {
            { "RECORD", [this] { press (editor->recordButton); play (1.0); } },
            { "STOP REC", [this] { press (editor->recordButton); } },
            { "LOOP", [this] { press (editor->sampleTools.loopButton); } },
            { "loop end dragged", [&] {
                  view.mouseDown (mouseEventAt (view, { view.getWidth() - 1, 10 }));
                  view.mouseDrag (mouseEventAt (view, { 300, 10 }));
              } },
            { "loop end let go", [&] { view.mouseUp (mouseEventAt (view, { 300, 10 })); } },
            { "START held: its 9xx shows", [&] { start.mouseDown (mouseEventAt (start, { 60, 4 })); } },
            { "START let go", [&] { start.mouseUp (mouseEventAt (start, { 60, 4 })); } },
            { "SNAP", [this] { press (editor->sampleTools.snapButton); } },
            { "NORM", [this] { press (editor->sampleTools.normaliseButton); } },
            { "NORM again", [this] { press (editor->sampleTools.normaliseButton); } },
            { "loop set by the engine's owner", [this] { processor().engine().setTakeLoop ({ 100, 400 }); } },
            { "LOOP off", [this] { press (editor->sampleTools.loopButton); } },
            { "SNAP off", [this] { press (editor->sampleTools.snapButton); } },
            { "CLEAR", [this] { press (editor->clearButton); } },
        });
    }
};

TEST_F (PartialRepaint, KeptFrameEqualsAFullPaintThroughTheSampleTools)
{
    runSampleToolsSession (1);
    runSampleToolsSession (2);
}

TEST_F (PartialRepaint, KeptFrameEqualsAFullPaintThroughTheOptionsPage)
{
    runOptionsSession (1);
    runOptionsSession (2);
}

TEST_F (PartialRepaint, KeptFrameEqualsAFullPaintAfterEveryStep)
{
    runSession (1);
}

TEST_F (PartialRepaint, KeptFrameEqualsAFullPaintAfterEveryStepAtDoubleSize)
{
    runSession (2);
}

TEST_F (PartialRepaint, ASteadyPanelAsksForNothingButTheMovingScope)
{
    editor->setVisible (true);
    RepaintRecorder recorder (*editor);
    const auto tickAndPaint = [&] {
        tick();
        return recorder.paintRequestedAreas (1);
    };
    tickAndPaint();
    press (editor->monitorButton);
    tickAndPaint();

    // Silence: after one tick that shows it, nothing on the panel changes any more.
    h.feed (4096, 512, [] (long long) { return 0.0f; });
    tickAndPaint();
    h.feed (2048, 512, [] (long long) { return 0.0f; });
    EXPECT_TRUE (tickAndPaint().isEmpty());

    // A moving signal: only the scope's area.
    play (0.05);
    EXPECT_EQ (tickAndPaint().getBounds(), editor->scope.getBounds());
    play (0.05);
    EXPECT_EQ (tickAndPaint().getBounds(), editor->scope.getBounds());

    // Recording: the scope and, as the seconds count up, the status line.
    press (editor->recordButton);
    tickAndPaint();
    play (0.2);
    const auto whileRecording = tickAndPaint();
    EXPECT_TRUE (whileRecording.containsRectangle (editor->scope.getBounds()));
    EXPECT_TRUE (whileRecording.containsRectangle ({ 50, 122, 550, 10 }));
    EXPECT_LE (RepaintRecorder::pixelsIn (whileRecording, 1), 500 * 70 + 550 * 10);
}
