#pragma once

#include "widgets/PixelFont.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** Hover help in the panel's own look: the small pixel font in cream on black inside a blue
    edge, drawn inside the panel so that it scales with it. The texts are the control tables'
    (PanelControls.h), found by the name of the control under the pointer; a button with a
    shortcut names its key, and IN and OUT say their level first. Message thread. */
class PanelTooltips : public juce::TooltipWindow
{
public:
    static constexpr int delayMs = 700;
    static constexpr int maxCharactersPerLine = 44;

    /** Shows help for the controls inside panel, drawn with font (not owned). */
    PanelTooltips (juce::Component& panel, const PixelFont& font);
    ~PanelTooltips() override;

    /** The help for a control (or the control it is part of); empty when it has none. */
    juce::String getTipFor (juce::Component&) override;

    /** The help of the control named name, without a level: the tables' text and the key. */
    static juce::String tipForName (const juce::String& name);

    /** A tip broken into lines of at most maxCharactersPerLine, at spaces. */
    static juce::StringArray linesOf (const juce::String& tip);

private:
    struct Look : juce::LookAndFeel_V4
    {
        explicit Look (const PixelFont& f) : font (f) {}
        juce::Rectangle<int> getTooltipBounds (const juce::String& tip, juce::Point<int> pointer, juce::Rectangle<int> area) override;
        void drawTooltip (juce::Graphics&, const juce::String& text, int width, int height) override;
        const PixelFont& font;
    };
    Look look;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PanelTooltips)
};
