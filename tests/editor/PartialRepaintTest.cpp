// The panel draws again only what changed since the last tick. Whatever it skips must still be
// right: a frame kept between ticks, with only the requested areas painted into it as a window
// does, must equal a full paint of the panel after every step of a session, at 1x and 2x.

#include "dsp/AmigaOutputFilter.h"
#include "editor/EditorFixture.h"
#include "support/RepaintRecorder.h"

namespace
{
// Plays sessions as lists of labelled steps on one editor. After each step the editor ticks, the
// recorder paints the areas asked for into its kept frame, and that frame is compared with a fresh
// full rendering. Since runSteps begins with a whole painted frame, a later difference means that
// something changed without asking for its area. The steps build on each other, so their order is
// part of the test. The last test checks the opposite risk, that a steady panel asks for too much.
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
        // The tick comes first because it is where the panel picks up what the step changed;
        // painting before it would leave the change out of the kept frame.
        tick();
        recorder.paintRequestedAreas (scale);
        // A failed ASSERT leaves only this function, so runSteps goes on. An area left stale can
        // fail under later labels too, until something repaints it; the first label reported is
        // the one that caused it.
        ASSERT_TRUE (imagesEqual (recorder.getFrame(), renderComponent (*editor, scale))) << label;
    }

    void runSteps (int scale, const std::vector<Step>& steps)
    {
        editor->setVisible (true); // a hidden component asks for no repaint
        RepaintRecorder recorder (*editor);
        // Lets the editor settle before the base frame is painted, so the first step is not
        // charged with changes from opening.
        tick();
        recorder.paintWholeFrame (scale);

        for (const auto& step : steps)
        {
            step.act();
            checkFrameAfter (step.label, recorder, scale);
        }
    }

    // RECORD and STOP REC come before the start, zoom and PLAY steps because those need a take.
    // The take is 0.3 + 0.2 long, so the later play (3.0) runs past its end and the stop is drawn
    // too. Steps named "from the host" set a parameter or setting directly, so the redraw cannot
    // rely on a control's own click.
    void runSession (int scale)
    {
        runSteps (scale, {
            { "idle tick", [] {} },
            { "MONITOR", [this] { press (control (*editor, "monitor")); } },
            { "signal on the scope", [this] { play (0.1); } },
            { "same signal again", [this] { play (0.05); } },
            { "note from the panel", [this] { press (*noteButton (*editor, 20)); } },
            { "clock from the host", [this] { h.setParameter ("palMode", 0.0f); } },
            { "note from the host", [this] { h.setParameter ("noteIdx", 3.0f); } },
            { "limit button", [this] { press (control (*editor, "protracker")); } },
            { "RECORD", [this] { press (control (*editor, "record")); } },
            { "recording runs", [this] { play (0.3); } },
            { "recording runs on", [this] { play (0.2); } },
            { "STOP REC opens the sample view", [this] { press (control (*editor, "record")); } },
            { "start point", [this] { press (control<PixelSlider> (*editor, "start"), { 150, 4 }); } },
            { "zoom", [this] { press (control<PixelSlider> (*editor, "waveform_zoom"), { 200, 4 }); } },
            { "PLAY", [this] { press (control (*editor, "play")); } },
            { "playing", [this] { play (0.2); } },
            { "played to the end", [this] { play (3.0); } },
            { "input gain", [this] { press (control<PixelSlider> (*editor, "input_gain"), { 25, 30 }); } },
            { "silence", [this] { h.feed (8000, 512, [] (long long) { return 0.0f; }); } },
            { "status from the host's limit change",
              [this] { processor().settings().set (Setting::recordLimit, RecordLimit::octamed); } },
            { "CLEAR", [this] { press (control (*editor, "clear")); } },
            { "MONITOR OFF", [this] { press (control (*editor, "monitor")); } },
        });
    }

    void runOptionsSession (int scale)
    {
        runSteps (scale, {
            { "OPT", [this] { press (control (*editor, "options")); } },
            { "A500", [this] { press (control (*editor, "amiga_a500")); } },
            { "LED", [this] { press (control (*editor, "led")); } },
            { "trigger on", [this] { press (control (*editor, "trigger")); } },
            { "level", [this] { press (control<PixelSlider> (*editor, "trigger_level"), { 30, 4 }); } },
            { "pre-roll", [this] { press (control<PixelSlider> (*editor, "pre_roll"), { 70, 4 }); } },
            { "settings from the host", [this] {
                  // Three settings change in one step, so a single tick has to ask for the areas
                  // of all of them.
                  processor().settings().set (Setting::amigaModel, AmigaOutputFilter::a1200);
                  processor().settings().set (Setting::triggerLevel, -12.0f);
                  processor().settings().set (Setting::preRollMs, 0);
              } },
            { "RECORD waits", [this] {
                  // Silence after RECORD has the frame checked before any signal has come; the
                  // next step brings it.
                  press (control (*editor, "record"));
                  h.feed (4410, 441, [] (long long) { return 0.0f; });
              } },
            { "the signal comes", [this] { play (0.2); } },
            { "OPT off: the notes again", [this] { press (control (*editor, "options")); } },
            { "STOP REC", [this] { press (control (*editor, "record")); } },
        });
    }

    void runSampleToolsSession (int scale)
    {
        // The steps below capture these references; that holds because runSteps calls them before
        // this function returns.
        auto& view = control<WaveformPlayer> (*editor, "waveform");
        auto& start = control<PixelSlider> (*editor, "start");
        runSteps (scale, {
            { "RECORD", [this] { press (control (*editor, "record")); play (1.0); } },
            { "STOP REC", [this] { press (control (*editor, "record")); } },
            { "LOOP", [this] { press (control (*editor, "loop")); } },
            { "loop end dragged", [&] {
                  // Press, drag and release are split over two steps, so the frame is also checked
                  // while the loop end is still held. The press is on the last column, where the
                  // end is picked up, and the drag takes it to x = 300.
                  view.mouseDown (mouseEventAt (view, { view.getWidth() - 1, 10 }));
                  view.mouseDrag (mouseEventAt (view, { 300, 10 }));
              } },
            { "loop end let go", [&] { view.mouseUp (mouseEventAt (view, { 300, 10 })); } },
            { "START held: its 9xx shows", [&] { start.mouseDown (mouseEventAt (start, { 60, 4 })); } },
            { "START let go", [&] { start.mouseUp (mouseEventAt (start, { 60, 4 })); } },
            { "SNAP", [this] { press (control (*editor, "snap")); } },
            { "NORM", [this] { press (control (*editor, "norm")); } },
            { "NORM again", [this] { press (control (*editor, "norm")); } },
            { "loop set by the engine's owner", [this] { processor().session().moveLoop ({ 100, 400 }); } },
            { "LOOP off", [this] { press (control (*editor, "loop")); } },
            { "SNAP off", [this] { press (control (*editor, "snap")); } },
            { "CLEAR", [this] { press (control (*editor, "clear")); } },
        });
    }
};

TEST_F (PartialRepaint, KeptFrameEqualsAFullPaintThroughTheSampleTools)
{
    // Both passes use the same editor. The session ends with LOOP and SNAP off and the take
    // cleared, so the presses in the second pass switch the same way again.
    runSampleToolsSession (1);
    runSampleToolsSession (2);
}

TEST_F (PartialRepaint, KeptFrameEqualsAFullPaintThroughTheOptionsPage)
{
    // The second pass starts from the settings the first one left; the check still holds, as
    // runSteps paints a new whole frame first.
    runOptionsSession (1);
    runOptionsSession (2);
}

TEST_F (PartialRepaint, KeptFrameEqualsAFullPaintAfterEveryStep)
{
    runSession (1);
}

TEST_F (PartialRepaint, KeptFrameEqualsAFullPaintAfterEveryStepAtDoubleSize)
{
    // A separate test gets a new fixture, so nothing carries over from the session at 1x.
    runSession (2);
}

TEST_F (PartialRepaint, ASteadyPanelAsksForNothingButTheMovingScope)
{
    editor->setVisible (true);
    RepaintRecorder recorder (*editor);
    // Returns the areas asked for since the last call. Calls whose result is ignored are there to
    // use up expected repaints, so that the next result shows only what came after.
    const auto tickAndPaint = [&] {
        tick();
        return recorder.paintRequestedAreas (1);
    };
    tickAndPaint();
    press (control (*editor, "monitor"));
    tickAndPaint();

    // Silence: after one tick that shows it, nothing on the panel changes any more.
    h.feed (4096, 512, [] (long long) { return 0.0f; });
    tickAndPaint();
    h.feed (2048, 512, [] (long long) { return 0.0f; });
    EXPECT_TRUE (tickAndPaint().isEmpty());

    // A moving signal: only the scope's area.
    play (0.05);
    // getBounds is the smallest rectangle around all the areas, so one request outside the scope
    // would enlarge it and fail the comparison.
    EXPECT_EQ (tickAndPaint().getBounds(), control<AmigaScope> (*editor, "scope").getBounds());
    play (0.05);
    EXPECT_EQ (tickAndPaint().getBounds(), control<AmigaScope> (*editor, "scope").getBounds());

    // Recording: the scope and, as the seconds count up, the status line.
    press (control (*editor, "record"));
    // Pressing RECORD changes more than the scope and the status line, so this first repaint is
    // not measured.
    tickAndPaint();
    play (0.2);
    const auto whileRecording = tickAndPaint();
    EXPECT_TRUE (whileRecording.containsRectangle (control<AmigaScope> (*editor, "scope").getBounds()));
    EXPECT_TRUE (whileRecording.containsRectangle ({ 50, 122, 550, 10 }));
    // At 1x the limit is 35000 + 5500 = 40500 pixels. The second term is the status strip checked
    // above, which leaves 35000 for the scope and anything else.
    EXPECT_LE (RepaintRecorder::pixelsIn (whileRecording, 1), 500 * 70 + 550 * 10);
}
