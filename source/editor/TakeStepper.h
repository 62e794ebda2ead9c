#pragma once

#include "widgets/PixelButton.h"
#include "widgets/PixelFont.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class QuillbeckAudioProcessor;

/** The take history on the panel: "<" an older take, ">" a newer one, and between them which
    take is the take now, "TAKE 3/16" ("TAKE -/16" after CLEAR). Shown once the history holds a
    take; the arrows go dark where there is nothing to step to and while recording. Stepping is
    the session's; this shows the buttons and forwards the presses. Message thread. */
class TakeStepper
{
public:
    explicit TakeStepper (QuillbeckAudioProcessor&);

    void addTo (juce::Component& panel);
    void setFont (PixelFont* captions);
    void layout();
    /** Shows the history as it is now; repaints only what changed. */
    void refresh();

    /** "TAKE 3/16" for the take at index (-1: none) of count. */
    static juce::String caption (int index, int count);

    PixelButton backButton, numberButton, forwardButton;

    /** A step made another take the take. */
    std::function<void()> onTakeChanged;

private:
    QuillbeckAudioProcessor& processor;

    void step (int direction);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TakeStepper)
};
