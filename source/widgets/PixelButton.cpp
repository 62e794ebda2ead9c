/*
 * Draws a caption button from its public state and works out when the picture is out of date. The
 * owner sets the fields directly; paint records a Look of what it drew from, and refresh compares
 * the present state with that record. A press only calls onClick, so a new selected state appears
 * once the owner has set it and refreshed.
 */
#include "widgets/PixelButton.h"
#include "widgets/Palette.h"

void PixelButton::setup (PixelFont* newFont, const juce::String& newCaption, juce::Colour newOffTextColour,
                         juce::Colour newOnFillColour)
{
    font = newFont;
    caption = newCaption;
    offTextColour = newOffTextColour;
    onFillColour = newOnFillColour;
    offFillColour = juce::Colour (Palette::buttonFillStyled);
    onTextColour = juce::Colour (Palette::white);
}

void PixelButton::mouseDown (const juce::MouseEvent&)
{
    if (isActive && onClick)
        onClick();
}

bool PixelButton::Look::operator== (const Look& other) const noexcept
{
    return font == other.font && fontLoaded == other.fontLoaded && caption == other.caption && isOn == other.isOn
        && isActive == other.isActive && hasLamp == other.hasLamp && offFill == other.offFill && offText == other.offText
        && onFill == other.onFill && onText == other.onText;
}

PixelButton::Look PixelButton::currentLook() const
{
    // The values must stand in the order Look declares its members. fontLoaded is kept beside the
    // pointer because a sheet can be loaded into the same font object later, which the pointer
    // alone would not reveal.
    return { font, font != nullptr && font->sheet.isValid(), caption, isOn, isActive, hasLamp,
             offFillColour, offTextColour, onFillColour, onTextColour };
}

void PixelButton::refresh()
{
    // Before the first paint shownLook holds only defaults, so a match with it would prove
    // nothing.
    if (! shownOnce || ! (currentLook() == shownLook))
        repaint();
}

void PixelButton::paint (juce::Graphics& g)
{
    shownLook = currentLook();
    shownOnce = true;
    const auto bounds = getLocalBounds();

    g.setColour (isActive ? (isOn ? onFillColour : offFillColour) : juce::Colour (inactiveFill));
    g.fillRect (bounds);

    // The outline shows the selected state even on an inactive button.
    g.setColour (juce::Colour (isOn ? outlineOn : outlineOff));
    g.drawRect (bounds.toFloat(), 1.0f);

    // A switch's lamp: the middle third of the width, in the free rows under the caption.
    if (hasLamp && bounds.getHeight() >= 14)
    {
        g.setColour (juce::Colour (isOn ? lampOn : lampOff));
        // A button 30 wide and 16 high gets its lamp at x 10, 10 wide, in rows 12 and 13, clear of
        // the outline in row 15.
        g.fillRect (bounds.getWidth() / 3, bounds.getHeight() - 4, bounds.getWidth() / 3, 2);
    }

    if (font != nullptr && font->sheet.isValid())
    {
        const auto captionColour = isActive ? (isOn ? onTextColour : offTextColour) : juce::Colour (inactiveText);
        font->drawTextCentred (g, caption, bounds, captionColour);
    }
}
