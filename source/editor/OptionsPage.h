#pragma once

#include "editor/PanelControls.h"
#include "editor/PanelLayout.h"
#include "editor/SettingSlider.h"
#include "widgets/PixelButton.h"
#include "widgets/PixelFont.h"
#include "widgets/PixelSlider.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <limits>

class QuillbeckAudioProcessor;

/** The options page, shown in the note grid's place while OPT is lit: one row per topic.
    - AMIGA OUT: OFF / A500 / A1200, and LED; MIDI C1: the MIDI note that plays C-1, "<" and ">"
      step it, a click on it goes back to 48. HOLD / CLEAN: how the hold takes its levels (a
      switch, lit for CLEAN; a recording keeps the one it started with). KEYS: the keyboard
      shortcuts (PanelKeys) listed in place of the rows while it is lit.
    - TRIGGER: ON, the level in dBFS and the pre-roll in milliseconds, each a slider with its value.
    - FILES: PT SAFE, ProTracker-safe sample files; LOAD, an audio file as a take (onLoad);
      8-BIT WAV, the second save button writes 8-bit WAV instead of raw bytes; TRIM, the level
      below the saved part's peak where the take tools' TRIM finds the sound's ends.
    Its buttons are the rows of OptionControls (PanelControls.h); every control is named after
    its place. It writes the settings straight to the processor and follows them on every tick,
    so a state restored by the host shows at once. Message thread. */
class OptionsPage : public juce::Component
{
public:
    static constexpr int rowHeight = PanelLayout::OptionsPageRows::rowHeight;
    static constexpr int rowPitch = PanelLayout::OptionsPageRows::rowPitch;

    explicit OptionsPage (QuillbeckAudioProcessor&);

    /** The panel's fonts, once they are loaded. */
    void setFonts (PixelFont* labels, PixelFont* captions);

    /** Shows the processor's settings: lights the buttons, moves the sliders, updates the value
        texts; repaints only what changed. */
    void refresh();

    void paint (juce::Graphics&) override;
    void resized() override;

    std::function<void()> onLoad; // LOAD pressed: the panel opens the file dialog

    static juce::String levelText (float decibels);
    static juce::String preRollText (int milliseconds);

private:
    QuillbeckAudioProcessor& processor;
    std::array<PixelButton, OptionControls::count> buttons; // in the table's order
    SettingSlider triggerLevelSlider, preRollSlider, trimLevelSlider;
    bool showingKeys = false;
    bool listedSaveWav = false; // what the key list calls the second save button

    PixelButton& button (OptionCommand command) noexcept { return buttons[(size_t) command]; }
    /** What a click on the button of command does. */
    void run (OptionCommand);
    /** Whether the button of command is lit for the settings now. */
    bool isLit (OptionCommand) const;

    PixelFont* labelFont = nullptr;
    juce::String shownLevel, shownPreRoll, shownTrimLevel;

    juce::Rectangle<int> levelTextArea() const;
    juce::Rectangle<int> preRollTextArea() const;
    juce::Rectangle<int> trimLevelTextArea() const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OptionsPage)
};
