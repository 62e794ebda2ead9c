/*
 * Ties sliders and groups of buttons to host parameters in both directions. A parameter change
 * only sets an atomic flag, which refresh later collects before passing the current value to the
 * show callback. User changes go out inside gestures: setAsCompleteGesture opens and closes its
 * own, while a drag needs beginGesture, setDuringGesture and endGesture in that order.
 */
#include "editor/ParameterBindings.h"

BoundParameter::BoundParameter (juce::RangedAudioParameter& parameterToBind, std::function<void (float)> showValue)
    : parameter (parameterToBind), show (std::move (showValue))
{
    // Listening starts before the first show, so a change in between is flagged, not lost.
    parameter.addListener (this);
    showNow();
}

BoundParameter::~BoundParameter()
{
    parameter.removeListener (this);
}

void BoundParameter::parameterValueChanged (int, float)
{
    // Whatever the thread: a host may run its audio on its message thread, and a control drawn
    // from inside the audio callback would be drawn at the audio thread's cost.
    changedElsewhere.store (true, std::memory_order_release);
}

void BoundParameter::refresh()
{
    // The flag is cleared before the value is read, so a change arriving during showNow is shown
    // by the next refresh. Several changes between two calls cost one redraw.
    if (changedElsewhere.exchange (false, std::memory_order_acquire))
        showNow();
}

void BoundParameter::showNow()
{
    show (parameter.convertFrom0to1 (parameter.getValue()));
}

void BoundParameter::setAsCompleteGesture (float value)
{
    const auto normalised = parameter.convertTo0to1 (value);
    if (juce::approximatelyEqual (normalised, parameter.getValue()))
        return;
    parameter.beginChangeGesture();
    parameter.setValueNotifyingHost (normalised);
    parameter.endChangeGesture();
    showNow(); // a press shows at once
}

void BoundParameter::beginGesture()
{
    parameter.beginChangeGesture();
}

void BoundParameter::setDuringGesture (float value)
{
    const auto normalised = parameter.convertTo0to1 (value);
    if (! juce::approximatelyEqual (normalised, parameter.getValue()))
        parameter.setValueNotifyingHost (normalised);
    showNow();
}

void BoundParameter::endGesture()
{
    parameter.endChangeGesture();
}

// bound calls its callback while being constructed, so slider must stay declared before it.
SliderBinding::SliderBinding (juce::RangedAudioParameter& parameter, PixelSlider& sliderToBind)
    : slider (sliderToBind), bound (parameter, [this] (float value) { slider.setValue ((double) value); })
{
    const auto& range = parameter.getNormalisableRange();
    slider.minimum = (double) range.start;
    slider.maximum = (double) range.end;
    slider.interval = (double) range.interval;
    slider.defaultValue = (double) parameter.convertFrom0to1 (parameter.getDefaultValue());
    slider.setValue ((double) parameter.convertFrom0to1 (parameter.getValue())); // within the range just set

    slider.onDragStart = [this] {
        dragging = true;
        bound.beginGesture();
    };
    slider.onValueChange = [this] {
        // A drag already has its gesture open; a complete gesture here would begin a second one
        // inside it.
        if (dragging)
            bound.setDuringGesture ((float) slider.value);
        else
            bound.setAsCompleteGesture ((float) slider.value); // the double-click
        if (onSetByPointer != nullptr)
            onSetByPointer ((float) slider.value);
    };
    slider.onDragEnd = [this] {
        dragging = false;
        bound.endGesture();
    };
}

// choices must be filled before bound, whose constructor calls show at once.
ChoiceBinding::ChoiceBinding (juce::RangedAudioParameter& parameter, std::vector<Choice> choicesToShow)
    : choices (std::move (choicesToShow)), bound (parameter, [this] (float value) { show (value); })
{
}

void ChoiceBinding::show (float value)
{
    for (const auto& choice : choices)
    {
        // When no choice matches the value, no button is lit.
        choice.button->isOn = juce::approximatelyEqual (choice.value, value);
        choice.button->refresh();
    }
}
