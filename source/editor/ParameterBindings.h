#pragma once

#include "widgets/PixelButton.h"
#include "widgets/PixelSlider.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

// The panel's controls that show a host parameter, each bound to it through JUCE's
// ParameterAttachment: a change from anywhere (the host, its automation, a preset, a restored
// state, the panel itself) shows on the control as soon as the message thread sees it, and
// every press reaches the host inside a change gesture, as touch and latch automation need.
// Message thread.

/** A PixelSlider showing a parameter in the parameter's own units: its range, step and
    double-click value are the parameter's. A drag from mouse-down to mouse-up is one gesture;
    a double-click back to the default is another. */
class SliderBinding
{
public:
    SliderBinding (juce::RangedAudioParameter&, PixelSlider&);

private:
    PixelSlider& slider;
    juce::ParameterAttachment attachment;
    bool dragging = false;

    JUCE_DECLARE_NON_COPYABLE (SliderBinding)
};

/** Buttons that each stand for one value of a parameter (the note grid, PAL and NTSC): the
    button of the parameter's value is lit, and choosing one is one complete gesture. */
class ChoiceBinding
{
public:
    struct Choice
    {
        PixelButton* button;
        float value; // in the parameter's own units
    };

    ChoiceBinding (juce::RangedAudioParameter&, std::vector<Choice>);

    /** What a click on a choice's button does, for shortcuts too: nothing when it is chosen. */
    void choose (float value);

private:
    void show (float value);

    std::vector<Choice> choices;
    juce::ParameterAttachment attachment;

    JUCE_DECLARE_NON_COPYABLE (ChoiceBinding)
};
