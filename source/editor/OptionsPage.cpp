/*
 * Shows the processor's settings as buttons, sliders and value texts, and writes changes back to
 * them. The page keeps no copy of a setting to work from: run() changes the settings and then
 * calls refresh(), which reads them again, so a click and a change from elsewhere are shown along
 * the same path. The value texts and the save button's name in the key list are remembered only to
 * tell what needs repainting, and paint() draws from these. While the key list is up, refresh()
 * hides all controls but KEYS.
 */
#include "editor/OptionsPage.h"

#include "amiga/Sampling.h"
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

OptionsPage::OptionsPage (QuillbeckAudioProcessor& p)
    : processor (p), triggerLevelSlider (p.settings(), Setting::triggerLevel, 1.0),
      preRollSlider (p.settings(), Setting::preRollMs, 10.0), trimLevelSlider (p.settings(), Setting::trimLevel, 1.0)
{
    // paint() fills the whole area with black, so JUCE need not draw what lies behind the page.
    setOpaque (true);

    // The buttons are found by command number, which works because the table is checked at compile
    // time to be in command order. Each click handler keeps its own copy of the command.
    for (const auto& control : OptionControls::table)
        button (control.command).onClick = [this, command = control.command] { run (command); };

    for (auto* slider : { &triggerLevelSlider, &preRollSlider, &trimLevelSlider })
    {
        slider->fillColour = litBlue;
        slider->trackColour = sliderTrack;
        // Brings the value text up to date during a drag, without waiting for the next tick.
        slider->onSet = [this] { refresh(); };
    }

    for (auto& shown : buttons)
        addAndMakeVisible (shown);
    addAndMakeVisible (triggerLevelSlider);
    addAndMakeVisible (preRollSlider);
    addAndMakeVisible (trimLevelSlider);
}

// Carries out a click. All commands except LOAD go on to refresh(), which lights the buttons from
// the settings as they are after the change.
void OptionsPage::run (OptionCommand command)
{
    auto& settings = processor.settings();
    // A step of 0 means back to the default; other steps are limited to the declared range. From
    // 48, a step of 1 gives 49, while a step up from the maximum stays at the maximum.
    const auto stepMidi = [&settings] (int by) {
        const auto& declaration = declarationOf (Setting::midiBaseNote);
        settings.set (Setting::midiBaseNote, by == 0 ? declaration.defaultValue
                                                     : juce::jlimit (declaration.minimum, declaration.maximum,
                                                                     (double) (settings.integer (Setting::midiBaseNote) + by)));
    };
    switch (command)
    {
        case OptionCommand::amigaOff: settings.set (Setting::amigaModel, AmigaOutputFilter::off); break;
        case OptionCommand::a500: settings.set (Setting::amigaModel, AmigaOutputFilter::a500); break;
        case OptionCommand::a1200: settings.set (Setting::amigaModel, AmigaOutputFilter::a1200); break;
        case OptionCommand::led: settings.toggle (Setting::ledFilter); break;
        case OptionCommand::midiDown: stepMidi (-1); break;
        case OptionCommand::midiValue: stepMidi (0); break;
        case OptionCommand::midiUp: stepMidi (1); break;
        case OptionCommand::keys:
            // The full repaint swaps the painted rows and the key list; the refresh() after the
            // switch hides or shows the controls to match.
            showingKeys = ! showingKeys;
            repaint();
            break;
        case OptionCommand::trigger: settings.toggle (Setting::trigger); break;
        case OptionCommand::ptSafe: settings.toggle (Setting::ptSafe); break;
        case OptionCommand::load:
            if (onLoad != nullptr)
                onLoad();
            // LOAD changes no setting, so there is nothing to refresh here; its lamp follows the
            // session on a later tick.
            return;
        case OptionCommand::saveWav: settings.toggle (Setting::saveWav); break;
        case OptionCommand::sampling:
            // The button is lit for CLEAN, so a click while it is lit chooses HOLD, and otherwise
            // CLEAN.
            settings.set (Setting::sampling, (int) (isLit (command) ? Sampling::hold : Sampling::clean));
            break;
    }
    refresh();
}

bool OptionsPage::isLit (OptionCommand command) const
{
    const auto& settings = std::as_const (processor).settings();
    const int model = settings.integer (Setting::amigaModel);
    switch (command)
    {
        // OFF lights for each value that is not a known model, not just for the off value, so an
        // odd stored number still shows as OFF.
        case OptionCommand::amigaOff: return ! AmigaOutputFilter::isModel (model);
        case OptionCommand::a500: return model == AmigaOutputFilter::a500;
        case OptionCommand::a1200: return model == AmigaOutputFilter::a1200;
        case OptionCommand::led: return settings.isOn (Setting::ledFilter);
        case OptionCommand::midiDown:
        case OptionCommand::midiUp: return false;
        case OptionCommand::midiValue: // lit when moved from its default
            return settings.integer (Setting::midiBaseNote) != (int) declarationOf (Setting::midiBaseNote).defaultValue;
        case OptionCommand::keys: return showingKeys;
        case OptionCommand::trigger: return settings.isOn (Setting::trigger);
        case OptionCommand::ptSafe: return settings.isOn (Setting::ptSafe);
        // The one lamp here that follows work in progress: it is lit as long as the session is
        // loading a file.
        case OptionCommand::load: return processor.session().isLoading();
        case OptionCommand::saveWav: return settings.isOn (Setting::saveWav);
        case OptionCommand::sampling: return settings.integer (Setting::sampling) == (int) Sampling::clean;
    }
    return false;
}

// Until this has been called labelFont is null and paint() draws only the black ground.
void OptionsPage::setFonts (PixelFont* labels, PixelFont* captions)
{
    labelFont = labels;
    for (const auto& control : OptionControls::table)
    {
        // This puts back the table's captions, so the MIDI note and the switches' off captions are
        // right again only after the next refresh().
        ControlRows::styleButton (button (control.command), control, labels, captions);
        button (control.command).hasLamp = control.toggle;
    }
    for (auto* slider : { &triggerLevelSlider, &preRollSlider, &trimLevelSlider })
        slider->loadKnobImage();
    repaint();
}

juce::String OptionsPage::levelText (float decibels)
{
    // Rounds to the nearest whole number, halves away from zero: -30.4 reads "-30 DB", -30.5 reads
    // "-31 DB".
    return juce::String ((int) std::lround (decibels)) + " DB";
}

juce::String OptionsPage::preRollText (int milliseconds)
{
    return juce::String (milliseconds) + " MS";
}

void OptionsPage::refresh()
{
    const auto& settings = processor.settings();
    const auto& midi = declarationOf (Setting::midiBaseNote);
    const int lowestMidiNote = settings.integer (Setting::midiBaseNote);
    // Set before the loop, whose shown.refresh() then takes it in. The row has no off caption, so
    // the loop does not overwrite it.
    button (OptionCommand::midiValue).caption = juce::String (lowestMidiNote);

    // Only the fields that this page's rows ask about are filled in. A row with another
    // ActiveWhen, such as takeNotRecording, would need its fields set here too, or it would stay
    // dark.
    PanelActivity activity;
    activity.recording = std::as_const (processor).engine().getMode() == TransportMode::recording;
    activity.midiAtLowest = lowestMidiNote <= (int) midi.minimum;
    activity.midiAtHighest = lowestMidiNote >= (int) midi.maximum;
    for (const auto& control : OptionControls::table)
    {
        auto& shown = button (control.command);
        shown.isActive = activity.allows (control.active);
        shown.isOn = isLit (control.command);
        // Switches with two captions name their state: the trigger reads ON or OFF, the sampling
        // CLEAN or HOLD.
        if (control.captionOff != nullptr)
            shown.caption = shown.isOn ? control.caption : control.captionOff;
        shown.refresh();
        // The key list takes the rows' place: every other control hides meanwhile.
        shown.setVisible (control.command == OptionCommand::keys || ! showingKeys);
    }
    triggerLevelSlider.setVisible (! showingKeys);
    preRollSlider.setVisible (! showingKeys);
    trimLevelSlider.setVisible (! showingKeys);
    // The key list names the second save button as it is captioned now.
    if (const bool saveWav = settings.isOn (Setting::saveWav); saveWav != listedSaveWav)
    {
        // Remembered even while the list is hidden; pressing KEYS repaints the page, and paint()
        // then reads the new name.
        listedSaveWav = saveWav;
        if (showingKeys)
            repaint();
    }

    // Keeps the new text before asking for the repaint, since paint() draws the kept string. An
    // unchanged text costs no repaint.
    const auto showText = [this] (juce::String& shown, const juce::String& now, juce::Rectangle<int> area) {
        if (now != shown)
        {
            shown = now;
            repaint (area);
        }
    };
    // The sliders follow their settings even while the key list hides them, so they and their
    // texts are right when the rows come back.
    showText (shownLevel, levelText ((float) triggerLevelSlider.follow()), levelTextArea());
    showText (shownPreRoll, preRollText ((int) preRollSlider.follow()), preRollTextArea());
    showText (shownTrimLevel, levelText ((float) trimLevelSlider.follow()), trimLevelTextArea());
}

// The area must cover the text drawn by paint() at the same x and row, or remains of a longer old
// value would stay on screen.
juce::Rectangle<int> OptionsPage::levelTextArea() const
{
    return { levelTextX, rowPitch, textWidth + 6, rowHeight };
}

juce::Rectangle<int> OptionsPage::preRollTextArea() const
{
    return { preRollTextX, rowPitch, textWidth + 6, rowHeight };
}

juce::Rectangle<int> OptionsPage::trimLevelTextArea() const
{
    // One row below the pre-roll's value and in the same column.
    return { preRollTextX, 2 * rowPitch, textWidth + 6, rowHeight };
}

void OptionsPage::resized()
{
    for (const auto& control : OptionControls::table)
        placeAt (button (control.command), control.place);
    placeAt (triggerLevelSlider, PanelLayout::OptionsPageRows::triggerLevel);
    placeAt (preRollSlider, PanelLayout::OptionsPageRows::preRoll);
    placeAt (trimLevelSlider, PanelLayout::OptionsPageRows::trimLevel);
}

void OptionsPage::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
    if (labelFont == nullptr)
        return;

    // Centres text 8 pixels high in its row: a row of 14 would put it 3 pixels down.
    const int textOffset = (rowHeight - 8) / 2;
    if (showingKeys)
    {
        // As many characters as fit left of KEYS.
        const int maxCharacters = (PanelLayout::OptionsPageRows::keys.x - 2 * labelX) / labelFont->glyphWidth;
        // The width leaves labelX free on both sides and rounds down to whole characters: 400
        // pixels less 8, at 8 a character, would give 49.
        const auto lines = PanelKeys::listedInLines (maxCharacters, listedSaveWav);
        for (int row = 0; row < lines.size(); ++row)
            labelFont->drawText (g, lines[row], labelX, row * rowPitch + textOffset, labelCream);
        return;
    }
    labelFont->drawText (g, "AMIGA OUT", labelX, textOffset, labelCream);
    labelFont->drawText (g, "MIDI C1", PanelLayout::OptionsPageRows::midiLabelX, textOffset, labelCream);
    labelFont->drawText (g, "TRIGGER", labelX, rowPitch + textOffset, labelCream);
    // The three value texts come from refresh() and are empty until it has run once.
    labelFont->drawText (g, shownLevel, levelTextX, rowPitch + textOffset, labelCream);
    labelFont->drawText (g, "PRE-ROLL", preRollLabelX, rowPitch + textOffset, labelCream);
    labelFont->drawText (g, shownPreRoll, preRollTextX, rowPitch + textOffset, labelCream);
    labelFont->drawText (g, "FILES", labelX, 2 * rowPitch + textOffset, labelCream);
    labelFont->drawText (g, "TRIM", PanelLayout::OptionsPageRows::trimLabelX, 2 * rowPitch + textOffset, labelCream);
    labelFont->drawText (g, shownTrimLevel, preRollTextX, 2 * rowPitch + textOffset, labelCream);
}
