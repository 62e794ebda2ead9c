#include "widgets/PixelButton.h"

void PixelButton::setup (PixelFont* newFont, const juce::String& newCaption, juce::Colour newOffTextColour,
                         juce::Colour newOnFillColour)
{
    font = newFont;
    caption = newCaption;
    offTextColour = newOffTextColour;
    onFillColour = newOnFillColour;
    offFillColour = juce::Colour (0xFF7F7444);
    onTextColour = juce::Colour (0xFFFFFFFF);
}

void PixelButton::mouseDown (const juce::MouseEvent&)
{
    if (isActive && onClick)
        onClick();
}

void PixelButton::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds();

    g.setColour (isActive ? (isOn ? onFillColour : offFillColour) : juce::Colour (inactiveFill));
    g.fillRect (bounds);

    // The outline shows the selected state even on an inactive button.
    g.setColour (juce::Colour (isOn ? outlineOn : outlineOff));
    g.drawRect (bounds.toFloat(), 1.0f);

    if (font != nullptr && font->sheet.isValid())
    {
        const auto captionColour = isActive ? (isOn ? onTextColour : offTextColour) : juce::Colour (inactiveText);
        font->drawTextCentred (g, caption, bounds, captionColour);
    }
}
