#include "editor/ParameterBindings.h"

SliderBinding::SliderBinding (juce::RangedAudioParameter& parameter, PixelSlider& sliderToBind)
    : slider (sliderToBind),
      attachment (parameter, [this] (float value) { slider.setValue ((double) value); })
{
    const auto& range = parameter.getNormalisableRange();
    slider.minimum = (double) range.start;
    slider.maximum = (double) range.end;
    slider.interval = (double) range.interval;
    slider.defaultValue = (double) parameter.convertFrom0to1 (parameter.getDefaultValue());

    slider.onDragStart = [this] {
        dragging = true;
        attachment.beginGesture();
    };
    slider.onValueChange = [this] {
        if (dragging)
            attachment.setValueAsPartOfGesture ((float) slider.value);
        else
            attachment.setValueAsCompleteGesture ((float) slider.value); // the double-click
    };
    slider.onDragEnd = [this] {
        dragging = false;
        attachment.endGesture();
    };
    attachment.sendInitialUpdate();
}

ChoiceBinding::ChoiceBinding (juce::RangedAudioParameter& parameter, std::vector<Choice> choicesToShow)
    : choices (std::move (choicesToShow)),
      attachment (parameter, [this] (float value) { show (value); })
{
    for (const auto& choice : choices)
        choice.button->onClick = [this, value = choice.value] { choose (value); };
    attachment.sendInitialUpdate();
}

void ChoiceBinding::choose (float value)
{
    attachment.setValueAsCompleteGesture (value);
}

void ChoiceBinding::show (float value)
{
    for (const auto& choice : choices)
    {
        choice.button->isOn = juce::approximatelyEqual (choice.value, value);
        choice.button->refresh();
    }
}
