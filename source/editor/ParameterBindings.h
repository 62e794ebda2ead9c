#pragma once

#include "widgets/PixelButton.h"
#include "widgets/PixelSlider.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>
#include <vector>

// The panel's controls that show a host parameter. A change from anywhere (the host, its
// automation, a preset, a restored state, the panel itself) shows on the control, and every
// press reaches the host inside a change gesture, as touch and latch automation need.

/** One parameter as a control sees and changes it: the contract of JUCE's ParameterAttachment,
    except that a change the control did not make itself is only noted (one atomic store) and
    shown at the panel's next timer tick. Hosts deliver automation on the audio thread, where
    JUCE's attachment posts a message (on Linux a lock, perhaps an allocation, and a write to a
    socket), and some run their audio on the message thread, where it would draw the control
    inside the audio callback. Message thread, apart from the listener. */
class BoundParameter final : private juce::AudioProcessorParameter::Listener
{
public:
    /** show receives the value in the parameter's own units; it is called once at once. */
    BoundParameter (juce::RangedAudioParameter&, std::function<void (float)> show);
    ~BoundParameter() override;

    /** Shows a change made elsewhere since the last call; the panel's timer calls it. */
    void refresh();

    /** A click or a key: one gesture, nothing when the value is already value. */
    void setAsCompleteGesture (float value);
    void beginGesture();
    void setDuringGesture (float value);
    void endGesture();

    juce::RangedAudioParameter& parameter;

private:
    void parameterValueChanged (int, float) override;
    void parameterGestureChanged (int, bool) override {}
    void showNow();

    std::function<void (float)> show;
    std::atomic<bool> changedElsewhere { false };

    JUCE_DECLARE_NON_COPYABLE (BoundParameter)
};

/** A PixelSlider showing a parameter in the parameter's own units: its range, step and
    double-click value are the parameter's. A drag from mouse-down to mouse-up is one gesture;
    a double-click back to the default is another. */
class SliderBinding
{
public:
    SliderBinding (juce::RangedAudioParameter&, PixelSlider&);
    void refresh() { bound.refresh(); }

    /** The pointer set a value (a drag's every step, a double-click), in the parameter's units. */
    std::function<void (float)> onSetByPointer;

private:
    PixelSlider& slider;
    BoundParameter bound;
    bool dragging = false;

    JUCE_DECLARE_NON_COPYABLE (SliderBinding)
};

/** Buttons that each stand for one value of a parameter (the note grid, PAL and NTSC): the
    button of the parameter's value is lit, and choosing one (what a click on it does) is one
    complete gesture. */
class ChoiceBinding
{
public:
    struct Choice
    {
        PixelButton* button;
        float value; // in the parameter's own units
    };

    ChoiceBinding (juce::RangedAudioParameter&, std::vector<Choice>);
    void refresh() { bound.refresh(); }

    /** What a click on a choice's button does, for shortcuts too. */
    void choose (float value) { bound.setAsCompleteGesture (value); }

private:
    void show (float value);

    std::vector<Choice> choices;
    BoundParameter bound;

    JUCE_DECLARE_NON_COPYABLE (ChoiceBinding)
};
