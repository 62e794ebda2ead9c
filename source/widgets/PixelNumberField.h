#pragma once

#include "widgets/PixelFont.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** A value drawn in the pixel font that can also be typed: a click starts typing (the digits
    and a point, shown with a cursor in the typing colour), Return or a click elsewhere takes the
    number, Escape gives the shown value back. Keys it has no use for go on to the panel, so the
    shortcuts still work while it listens. Message thread. */
class PixelNumberField : public juce::Component
{
public:
    PixelNumberField();

    void setFont (const PixelFont* font, juce::Colour textColour, juce::Colour typingColour);
    /** What it shows while nobody types (repaints only when it changed). */
    void setText (const juce::String& shown);
    const juce::String& text() const noexcept { return shownText; }
    bool isTyping() const noexcept { return typing; }
    /** Takes what is being typed, as Return does (a press elsewhere on its page, which keeps the
        keyboard focus where it is, must not leave the number behind). */
    void finishTyping();

    /** The number typed, when it is taken. */
    std::function<void (double)> onTyped;

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void focusLost (FocusChangeType) override;

    /** Where the text stands inside the field. */
    static constexpr int textX = 0, textY = 4;
    static constexpr int longestTyped = 7;

private:
    const PixelFont* font = nullptr;
    juce::Colour colour, typingColour;
    juce::String shownText, typed;
    bool typing = false;

    void take();
    void stopTyping();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PixelNumberField)
};
