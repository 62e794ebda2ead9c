#pragma once

#include "editor/PanelControl.h"
#include "editor/QuillbeckAudioProcessorEditor.h"
#include "support/PixelTestSupport.h"
#include "support/ProcessorHarness.h"

#include <cmath>

/** A real processor with its real editor. Presses go to the real buttons as mouse events, timer
    ticks are called directly and audio blocks are pushed through the processor between them. */
class EditorFixture : public testing::Test
{
protected:
    ProcessorHarness h;
    std::unique_ptr<QuillbeckAudioProcessorEditor> editor;

    void SetUp() override { openEditor(); }

    void openEditor()
    {
        editor.reset();
        editor.reset (dynamic_cast<QuillbeckAudioProcessorEditor*> (h.processor.createEditor()));
        ASSERT_NE (editor, nullptr);
    }

    void tick (int count = 1)
    {
        for (int i = 0; i < count; ++i)
            editor->timerCallback();
    }

    static void press (juce::Component& control, juce::Point<int> at = { -1, -1 })
    {
        if (at.x < 0)
            at = { control.getWidth() / 2, control.getHeight() / 2 };
        control.mouseDown (mouseEventAt (control, at));
        control.mouseUp (mouseEventAt (control, at));
    }

    /** A press, a drag to `to` and a release, as the mouse makes them. */
    static void drag (juce::Component& control, juce::Point<int> from, juce::Point<int> to)
    {
        control.mouseDown (mouseEventAt (control, from));
        control.mouseDrag (mouseEventAt (control, to));
        control.mouseUp (mouseEventAt (control, to));
    }

    /** RECORD, seconds of the sine at the input gain, RECORD again: the take in the sample view. */
    void recordATake (double seconds = 1.5, float inputGainDb = 0.0f)
    {
        h.setParameter ("micGain", inputGainDb);
        tick();
        press (control (*editor, "record"));
        play (seconds);
        press (control (*editor, "record"));
        tick();
        ASSERT_TRUE (editor->isSampleViewOpen());
    }

    /** Seconds of a sine at the device rate through the processor, in host-sized blocks. */
    void play (double seconds, int blockSize = 512)
    {
        h.feed ((int) std::lround (seconds * 44100.0), blockSize,
                [] (long long i) { return 0.6f * (float) std::sin ((double) i * 0.03); });
    }

    QuillbeckAudioProcessor& processor() { return h.processor; }
};
