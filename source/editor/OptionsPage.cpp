#include "editor/OptionsPage.h"

#include "dsp/AmigaOutputFilter.h"
#include "editor/PanelKeys.h"
#include "editor/PanelPlacing.h"
#include "plugin/QuillbeckAudioProcessor.h"
#include "widgets/Palette.h"

#include <cmath>

namespace
{
const juce::Colour labelCream { Palette::captionCream };
const juce::Colour litBlue { Palette::litBlue };
const juce::Colour sliderTrack { Palette::sliderTrack };

// Where the labels and value texts are painted, in the page's own coordinates; the controls'
// places are in the layout table. Each slider is wide enough that its last pixel column already
// snaps to the maximum (more than two pixels per step).
constexpr int labelX = 4, levelTextX = 233, preRollLabelX = 278, preRollTextX = 435, textWidth = 36;
} // namespace

OptionsPage::OptionsPage (QuillbeckAudioProcessor& p) : processor (p)
{
    setOpaque (true);

    auto& settings = processor.settings();
    modelOffButton.onClick = [this, &settings] { settings.set (Setting::amigaModel, AmigaOutputFilter::off); refresh(); };
    a500Button.onClick = [this, &settings] { settings.set (Setting::amigaModel, AmigaOutputFilter::a500); refresh(); };
    a1200Button.onClick = [this, &settings] { settings.set (Setting::amigaModel, AmigaOutputFilter::a1200); refresh(); };
    ledButton.onClick = [this, &settings] { settings.toggle (Setting::ledFilter); refresh(); };
    triggerButton.onClick = [this, &settings] { settings.toggle (Setting::trigger); refresh(); };
    ptSafeButton.onClick = [this, &settings] { settings.toggle (Setting::ptSafe); refresh(); };
    saveWavButton.onClick = [this, &settings] { settings.toggle (Setting::saveWav); refresh(); };
    const auto stepMidi = [this, &settings] (int by) {
        const auto& declaration = declarationOf (Setting::midiBaseNote);
        settings.set (Setting::midiBaseNote, by == 0 ? declaration.defaultValue
                                                     : juce::jlimit (declaration.minimum, declaration.maximum,
                                                                     (double) (settings.integer (Setting::midiBaseNote) + by)));
        refresh();
    };
    midiDownButton.onClick = [stepMidi] { stepMidi (-1); };
    midiUpButton.onClick = [stepMidi] { stepMidi (1); };
    midiValueButton.onClick = [stepMidi] { stepMidi (0); };
    keysButton.onClick = [this] {
        showingKeys = ! showingKeys;
        refresh();
        repaint();
    };
    loadButton.onClick = [this] {
        if (onLoad != nullptr)
            onLoad();
    };

    for (auto* slider : { &triggerLevelSlider, &preRollSlider })
    {
        slider->isVertical = false;
        slider->fillColour = litBlue;
        slider->trackColour = sliderTrack;
    }
    const auto takeRange = [] (PixelSlider& slider, Setting setting, double interval) {
        const auto& declaration = declarationOf (setting);
        slider.minimum = declaration.minimum;
        slider.maximum = declaration.maximum;
        slider.interval = interval;
        slider.defaultValue = declaration.defaultValue;
    };
    takeRange (triggerLevelSlider, Setting::triggerLevel, 1.0);
    takeRange (preRollSlider, Setting::preRollMs, 10.0);

    triggerLevelSlider.onValueChange = [this] {
        processor.settings().set (Setting::triggerLevel, triggerLevelSlider.value);
        refresh();
    };
    preRollSlider.onValueChange = [this] {
        processor.settings().set (Setting::preRollMs, preRollSlider.value);
        refresh();
    };

    for (auto* button : { &modelOffButton, &a500Button, &a1200Button, &ledButton, &triggerButton, &ptSafeButton, &loadButton,
                          &saveWavButton, &midiDownButton, &midiValueButton, &midiUpButton, &keysButton })
        addAndMakeVisible (button);
    addAndMakeVisible (triggerLevelSlider);
    addAndMakeVisible (preRollSlider);
}

void OptionsPage::setFonts (PixelFont* labels, PixelFont* captions)
{
    labelFont = labels;
    modelOffButton.setup (captions, "OFF", labelCream, litBlue);
    a500Button.setup (captions, "A500", labelCream, litBlue);
    a1200Button.setup (captions, "A1200", labelCream, litBlue);
    ledButton.setup (captions, "LED", labelCream, litBlue);
    triggerButton.setup (captions, "ON", labelCream, litBlue);
    ptSafeButton.setup (captions, "PT SAFE", labelCream, litBlue);
    loadButton.setup (captions, "LOAD", labelCream, litBlue);
    saveWavButton.setup (captions, "8-BIT WAV", labelCream, litBlue);
    midiDownButton.setup (captions, "<", labelCream, litBlue);
    midiValueButton.setup (captions, "48", labelCream, litBlue);
    midiUpButton.setup (captions, ">", labelCream, litBlue);
    keysButton.setup (captions, "KEYS", labelCream, litBlue);
    for (auto* slider : { &triggerLevelSlider, &preRollSlider })
        slider->loadKnobImage();
    repaint();
}

juce::String OptionsPage::levelText (float decibels)
{
    return juce::String ((int) std::lround (decibels)) + " DB";
}

juce::String OptionsPage::preRollText (int milliseconds)
{
    return juce::String (milliseconds) + " MS";
}

void OptionsPage::refresh()
{
    const auto& settings = processor.settings();
    const int model = settings.integer (Setting::amigaModel);
    const auto show = [] (PixelButton& button, bool on) {
        button.isOn = on;
        button.refresh();
    };
    show (modelOffButton, ! AmigaOutputFilter::isModel (model));
    show (a500Button, model == AmigaOutputFilter::a500);
    show (a1200Button, model == AmigaOutputFilter::a1200);
    show (ledButton, settings.isOn (Setting::ledFilter));
    show (triggerButton, settings.isOn (Setting::trigger));
    show (saveWavButton, settings.isOn (Setting::saveWav));
    loadButton.isActive = std::as_const (processor).engine().getMode() != TransportMode::recording;
    show (loadButton, processor.session().isLoading());
    show (ptSafeButton, settings.isOn (Setting::ptSafe));

    const auto& midi = declarationOf (Setting::midiBaseNote);
    const int lowestMidiNote = settings.integer (Setting::midiBaseNote);
    midiDownButton.isActive = lowestMidiNote > (int) midi.minimum;
    midiUpButton.isActive = lowestMidiNote < (int) midi.maximum;
    midiValueButton.caption = juce::String (lowestMidiNote);
    show (midiDownButton, false);
    show (midiUpButton, false);
    show (midiValueButton, lowestMidiNote != (int) midi.defaultValue); // lit when moved from 48

    // The key list takes the rows' place: every other control hides meanwhile.
    show (keysButton, showingKeys);
    for (auto* control : { (juce::Component*) &modelOffButton, (juce::Component*) &a500Button, (juce::Component*) &a1200Button,
                           (juce::Component*) &ledButton, (juce::Component*) &triggerButton, (juce::Component*) &ptSafeButton,
                           (juce::Component*) &loadButton, (juce::Component*) &saveWavButton, (juce::Component*) &midiDownButton,
                           (juce::Component*) &midiValueButton, (juce::Component*) &midiUpButton,
                           (juce::Component*) &triggerLevelSlider, (juce::Component*) &preRollSlider })
        control->setVisible (! showingKeys);

    const float level = settings.level (Setting::triggerLevel);
    const int preRoll = settings.integer (Setting::preRollMs);
    if (level != appliedLevel)
    {
        appliedLevel = level;
        triggerLevelSlider.setValue (level);
    }
    if (preRoll != appliedPreRoll)
    {
        appliedPreRoll = preRoll;
        preRollSlider.setValue (preRoll);
    }

    if (const auto text = levelText (level); text != shownLevel)
    {
        shownLevel = text;
        repaint (levelTextArea());
    }
    if (const auto text = preRollText (preRoll); text != shownPreRoll)
    {
        shownPreRoll = text;
        repaint (preRollTextArea());
    }
}

juce::Rectangle<int> OptionsPage::levelTextArea() const
{
    return { levelTextX, rowPitch, textWidth + 6, rowHeight };
}

juce::Rectangle<int> OptionsPage::preRollTextArea() const
{
    return { preRollTextX, rowPitch, textWidth + 6, rowHeight };
}

void OptionsPage::resized()
{
    namespace Rows = PanelLayout::OptionsPageRows;
    placeAt (modelOffButton, Rows::modelOff);
    placeAt (a500Button, Rows::a500);
    placeAt (a1200Button, Rows::a1200);
    placeAt (ledButton, Rows::led);
    placeAt (triggerButton, Rows::trigger);
    placeAt (triggerLevelSlider, Rows::triggerLevel);
    placeAt (preRollSlider, Rows::preRoll);
    placeAt (ptSafeButton, Rows::ptSafe);
    placeAt (loadButton, Rows::load);
    placeAt (saveWavButton, Rows::saveWav);
    placeAt (midiDownButton, Rows::midiDown);
    placeAt (midiValueButton, Rows::midiValue);
    placeAt (midiUpButton, Rows::midiUp);
    placeAt (keysButton, Rows::keys);
}

void OptionsPage::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
    if (labelFont == nullptr)
        return;

    const int textOffset = (rowHeight - 8) / 2;
    if (showingKeys)
    {
        // As many characters as fit left of KEYS.
        const int maxCharacters = (PanelLayout::OptionsPageRows::keys.x - 2 * labelX) / labelFont->glyphWidth;
        const auto lines = PanelKeys::listedInLines (maxCharacters);
        for (int row = 0; row < lines.size(); ++row)
            labelFont->drawText (g, lines[row], labelX, row * rowPitch + textOffset, labelCream);
        return;
    }
    labelFont->drawText (g, "AMIGA OUT", labelX, textOffset, labelCream);
    labelFont->drawText (g, "MIDI C1", PanelLayout::OptionsPageRows::midiLabelX, textOffset, labelCream);
    labelFont->drawText (g, "TRIGGER", labelX, rowPitch + textOffset, labelCream);
    labelFont->drawText (g, shownLevel, levelTextX, rowPitch + textOffset, labelCream);
    labelFont->drawText (g, "PRE-ROLL", preRollLabelX, rowPitch + textOffset, labelCream);
    labelFont->drawText (g, shownPreRoll, preRollTextX, rowPitch + textOffset, labelCream);
    labelFont->drawText (g, "FILES", labelX, 2 * rowPitch + textOffset, labelCream);
}
