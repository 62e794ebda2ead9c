#pragma once

#include "editor/PanelControls.h"
#include "editor/PanelLayout.h"
#include "editor/SettingSlider.h"
#include "widgets/PixelButton.h"
#include "widgets/PixelFont.h"
#include "widgets/PixelNumberField.h"
#include "widgets/PixelSlider.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>

class QuillbeckAudioProcessor;

/** The take's tools, shown in the note grid's place while TOOLS is lit (from the sample view):
    - ENDS: TRIM (start and end in to the sound), FADE IN and FADE OUT over the length beside
      them (a slider, 1 ms to the whole saved part, or typed after a click on its value).
    - SOUND: BOOST, FIX DC, and XFADE over its own length (1 ms to 1 s, dragged or typed).
    - TUNER: what the tuner hears in the saved part and the finetune it advises; TUNE applies
      that finetune; UNDO takes back the last tool.
    Its buttons are the rows of ToolControls (PanelControls.h). What each tool does is the
    session's; the page forwards the presses, hands what happened to onMessage and tells
    onTakeChanged when the take's bytes changed. The lengths are settings, shown as set
    wherever they were set. Message thread. */
class TakeToolsPage : public juce::Component
{
public:
    explicit TakeToolsPage (QuillbeckAudioProcessor&);

    void setFonts (PixelFont* labels, PixelFont* captions);

    /** Follows the take and the settings: buttons active, sliders, lengths and the tuner's
        reading; repaints only what changed. */
    void refresh();

    void paint (juce::Graphics&) override;
    void resized() override;

    std::function<void (const juce::String&)> onMessage;
    std::function<void()> onTakeChanged;

    /** A press of a tool's button (also UNDO's shortcut). */
    void run (ToolCommand);

private:
    QuillbeckAudioProcessor& processor;
    std::array<PixelButton, ToolControls::count> buttons; // in the table's order
    SettingSlider fadeSlider, crossfadeSlider;
    PixelNumberField fadeText, crossfadeText;
    PixelFont* labelFont = nullptr;
    juce::String shownTuner;
    double fadeRange = -1.0; // the saved part's length the fade slider reaches, in milliseconds

    PixelButton& button (ToolCommand command) noexcept { return buttons[(size_t) command]; }
    juce::Rectangle<int> textArea (int x, int row, int width) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TakeToolsPage)
};
