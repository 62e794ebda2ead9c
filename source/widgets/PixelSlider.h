#pragma once

#include "widgets/Palette.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** A thin track with a fill bar and a fader-knob bitmap, vertical or horizontal. The value jumps
    to the pointer on mouse-down and follows drags; a double-click restores defaultValue. The
    owner sets range, interval, orientation and colours directly before the first paint.
    Message thread. */
class PixelSlider : public juce::Component
{
public:
    PixelSlider() = default;
    ~PixelSlider() override = default;

    /** Decodes the embedded knob PNG (null if no format recognises it). */
    void loadKnobImage();

    /** Limits, snaps, stores and repaints; never calls onValueChange. */
    void setValue (double newValue);

    /** Turn a pointer position into a value (snapped, not limited again), store it, repaint and
        call onValueChange, also when the value did not change. */
    void setValueFromX (int x);
    void setValueFromY (int y);

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    std::function<void()> onValueChange;
    std::function<void()> onDragStart; // the pointer took the slider (before its first value)
    std::function<void()> onDragEnd;   // the pointer let go of the slider
    double defaultValue = 0.0;
    bool isVertical = false;
    juce::Image knobImage;
    double value = 0.0;
    double minimum = 0.0;
    double maximum = 1.0;
    double interval = 0.0; // 0 or less: no snapping
    /** Equal distances along the track multiply the value by equal ratios (minimum above 0):
        for a zoom, where each doubling deserves the same room. */
    bool logarithmic = false;
    juce::Colour fillColour { Palette::sliderFill };
    juce::Colour trackColour { Palette::sliderTrackDefault };

private:
    double snapped (double v) const;
    void setValueFromProportion (double proportion);
    /** Where the value stands along the track, 0 to 1 (0 for an empty range). */
    double proportionOf (double v) const;
    void followPointer (const juce::MouseEvent&);
    const juce::Image& turnedKnob();

    juce::Image turnedKnobSource, turnedKnobImage; // the knob turned a quarter, made once

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PixelSlider)
};
