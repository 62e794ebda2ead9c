#pragma once

#include "widgets/PixelFont.h"
#include "widgets/Palette.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** A flat caption button that acts on mouse-down and shows a selected state its owner sets.
    It never changes isOn or isActive itself and has no pressed or hover look. Message thread. */
class PixelButton : public juce::Component
{
public:
    PixelButton() = default;
    ~PixelButton() override = default;

    /** Font, caption and the two colours the panel styles its fixed buttons with; the off fill
        becomes Palette::buttonFillStyled and the on caption white. Does not repaint. */
    void setup (PixelFont* newFont, const juce::String& newCaption, juce::Colour newOffTextColour,
                juce::Colour newOnFillColour);

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    /** Repaints only when the caption, the states, the font or the colours differ from what the
        button last showed; the panel's timer calls it every tick for the buttons it follows. */
    void refresh();

    std::function<void()> onClick;
    PixelFont* font = nullptr; // not owned
    juce::String caption;
    bool isOn = false;
    bool isActive = true;
    /** A switch that stays on rather than an action: a lamp under its caption shows on or off. */
    bool hasLamp = false;
    juce::Colour offFillColour { Palette::buttonFill };
    juce::Colour offTextColour { Palette::captionCream };
    juce::Colour onFillColour { Palette::buttonFillLit };
    juce::Colour onTextColour { Palette::white };

    static constexpr juce::uint32 inactiveFill = Palette::buttonInactiveFill;
    static constexpr juce::uint32 inactiveText = Palette::buttonInactiveText;
    static constexpr juce::uint32 outlineOn = Palette::buttonOutlineOn;
    static constexpr juce::uint32 outlineOff = Palette::buttonOutlineOff;
    static constexpr juce::uint32 lampOn = Palette::statusGreen;
    static constexpr juce::uint32 lampOff = Palette::panelBackground;

private:
    struct Look
    {
        const PixelFont* font = nullptr;
        bool fontLoaded = false;
        juce::String caption;
        bool isOn = false, isActive = true, hasLamp = false;
        juce::Colour offFill, offText, onFill, onText;
        bool operator== (const Look&) const noexcept;
    };
    Look currentLook() const;
    Look shownLook;
    bool shownOnce = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PixelButton)
};
