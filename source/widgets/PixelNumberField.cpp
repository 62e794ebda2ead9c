/*
 * Switches between showing the owner's text and collecting a typed number. A click starts with an
 * empty entry and keyPressed builds it up; Return, lost focus and finishTyping all end in take,
 * which reports the number through onTyped, while Escape drops it. The shown text changes only
 * through setText, so the owner has to send the accepted value back.
 */
#include "widgets/PixelNumberField.h"

PixelNumberField::PixelNumberField()
{
    setOpaque (true);
    setWantsKeyboardFocus (true);
    setMouseClickGrabsKeyboardFocus (true);
}

void PixelNumberField::setFont (const PixelFont* newFont, juce::Colour textColour, juce::Colour newTypingColour)
{
    font = newFont;
    colour = textColour;
    typingColour = newTypingColour;
    repaint();
}

void PixelNumberField::setText (const juce::String& shown)
{
    if (shown == shownText)
        return;
    shownText = shown;
    // During typing the new text is only stored; the repaint in stopTyping brings it up.
    if (! typing)
        repaint();
}

void PixelNumberField::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
    if (font == nullptr)
        return;
    if (typing)
        font->drawText (g, typed + "_", textX, textY, typingColour);
    else
        font->drawText (g, shownText, textX, textY, colour);
}

void PixelNumberField::mouseDown (const juce::MouseEvent&)
{
    typing = true;
    typed.clear();
    grabKeyboardFocus();
    repaint();
}

bool PixelNumberField::keyPressed (const juce::KeyPress& key)
{
    if (! typing)
        return false;
    const auto c = key.getTextCharacter();
    const bool plain = ! key.getModifiers().isCtrlDown() && ! key.getModifiers().isAltDown() && ! key.getModifiers().isCommandDown();
    if (plain && ((c >= '0' && c <= '9') || (c == '.' && ! typed.containsChar ('.'))))
    {
        // A digit beyond the limit is dropped but still counts as handled, so it does not go on to
        // the parent as a shortcut.
        if (typed.length() < longestTyped)
            typed << juce::String::charToString (c);
        repaint();
        return true;
    }
    if (key == juce::KeyPress::backspaceKey)
    {
        typed = typed.dropLastCharacters (1);
        repaint();
        return true;
    }
    if (key == juce::KeyPress::returnKey)
    {
        take();
        return true;
    }
    if (key == juce::KeyPress::escapeKey)
    {
        stopTyping();
        return true;
    }
    return false;
}

void PixelNumberField::focusLost (FocusChangeType)
{
    // Return and Escape have already ended the typing, so losing the focus afterwards reports
    // nothing a second time.
    if (typing)
        take();
}

void PixelNumberField::finishTyping()
{
    if (typing)
        take();
}

void PixelNumberField::take()
{
    // Copied first because stopTyping clears typed. Typing ends before onTyped runs, so a callback
    // that moves the focus cannot take the same number again.
    const auto number = typed;
    stopTyping();
    // A lone point is no number; nothing typed leaves the value as it was.
    if (number.containsAnyOf ("0123456789") && onTyped != nullptr)
        onTyped (number.getDoubleValue());
}

void PixelNumberField::stopTyping()
{
    typing = false;
    typed.clear();
    repaint();
}
