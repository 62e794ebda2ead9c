/*
 * Shows the take's tools as buttons, two length sliders with typed fields beside them, and a tuner
 * line. A press goes through run, which hands the work to the session and then reports the outcome
 * through the callbacks. Dragged and typed lengths both end up in the processor's settings, and
 * refresh reads them back, so slider and field show one value. refresh is also where buttons are
 * enabled and the tuner text is cached for paint. Nothing but the labels is drawn until setFonts
 * has supplied a font, and not even those before it.
 */
#include "editor/TakeToolsPage.h"

#include "editor/PanelPlacing.h"
#include "editor/PanelTexts.h"
#include "plugin/QuillbeckAudioProcessor.h"
#include "widgets/Palette.h"

namespace
{
namespace Rows = PanelLayout::ToolsPageRows;
const juce::Colour labelCream { Palette::captionCream };
// The tuner text stops 4 pixels short of the TUNE button: with the button at x 200 and the text at
// 50, it gets 146.
constexpr int labelX = 4, tunerTextWidth = Rows::tune.x - Rows::tunerTextX - 4;

// Maps a button to the session's tool. UNDO has no tool of its own and would come out as tune, so
// run handles it before calling this.
TransportSession::Tool toolOf (ToolCommand command)
{
    switch (command)
    {
        case ToolCommand::trim: return TransportSession::Tool::trim;
        case ToolCommand::fadeIn: return TransportSession::Tool::fadeIn;
        case ToolCommand::fadeOut: return TransportSession::Tool::fadeOut;
        case ToolCommand::boost: return TransportSession::Tool::boost;
        case ToolCommand::fixDc: return TransportSession::Tool::fixDc;
        case ToolCommand::crossfade: return TransportSession::Tool::crossfade;
        case ToolCommand::tune:
        case ToolCommand::undo: break;
    }
    return TransportSession::Tool::tune;
}
} // namespace

TakeToolsPage::TakeToolsPage (QuillbeckAudioProcessor& p)
    : processor (p), fadeSlider (p.settings(), Setting::fadeMs, 1.0), crossfadeSlider (p.settings(), Setting::crossfadeMs, 1.0)
{
    setOpaque (true);
    for (const auto& control : ToolControls::table)
    {
        // The command is captured by value, and button uses its enum value as the array index, so
        // each command must stay below ToolControls::count.
        button (control.command).onClick = [this, command = control.command] { run (command); };
        addAndMakeVisible (button (control.command));
    }

    for (auto* slider : { &fadeSlider, &crossfadeSlider })
    {
        slider->fillColour = juce::Colour (Palette::litBlue);
        slider->trackColour = juce::Colour (Palette::sliderTrack);
        slider->logarithmic = true; // a few milliseconds deserve as much room as seconds
        slider->onSet = [this] { refresh(); };
        addAndMakeVisible (slider);
    }
    // The typed length goes into the setting first; refresh then moves the slider to it and
    // rewrites the field.
    fadeText.onTyped = [this] (double ms) {
        processor.settings().set (Setting::fadeMs, ms);
        refresh();
    };
    crossfadeText.onTyped = [this] (double ms) {
        processor.settings().set (Setting::crossfadeMs, ms);
        refresh();
    };
    addAndMakeVisible (fadeText);
    addAndMakeVisible (crossfadeText);
}

void TakeToolsPage::run (ToolCommand command)
{
    // A length typed and not yet taken is what the press means.
    fadeText.finishTyping();
    crossfadeText.finishTyping();
    auto& session = processor.session();
    juce::String message;
    if (command == ToolCommand::undo)
    {
        message = PanelTexts::undone (session.undoEdit());
    }
    else
    {
        const auto tool = toolOf (command);
        message = PanelTexts::toolOutcome (tool, session.useTool (tool), session.take());
    }
    // The page is brought up to date before either callback runs, so a handler finds the buttons
    // matching the edited take. Either callback may be unset.
    refresh();
    if (onTakeChanged != nullptr)
        onTakeChanged();
    if (onMessage != nullptr)
        onMessage (message);
}

// The fonts are kept or passed on as plain pointers, so labelFont must outlive its use in paint.
void TakeToolsPage::setFonts (PixelFont* labels, PixelFont* captions)
{
    labelFont = labels;
    for (const auto& control : ToolControls::table)
        button (control.command).setup (captions, control.caption, labelCream, juce::Colour (Palette::litBlue));
    for (auto* slider : { &fadeSlider, &crossfadeSlider })
        slider->loadKnobImage();
    for (auto* field : { &fadeText, &crossfadeText })
        field->setFont (labels, labelCream, juce::Colour (Palette::litBlue));
    repaint();
}

juce::Rectangle<int> TakeToolsPage::textArea (int x, int row, int width) const
{
    return { x, row * Rows::rowPitch, width, Rows::rowHeight };
}

void TakeToolsPage::refresh()
{
    auto& session = processor.session();
    const auto& take = session.take();
    // The tools rest while a recording runs or there is no take.
    const bool editable = ! take.empty() && std::as_const (processor).engine().getMode() != TransportMode::recording;
    for (const auto& control : ToolControls::table)
    {
        auto& shown = button (control.command);
        // UNDO also needs an edit to take back, and XFADE a loop that is on.
        shown.isActive = editable && (control.command != ToolCommand::undo || ! take.edits().empty())
                      && (control.command != ToolCommand::crossfade || take.loop().isOn());
        shown.refresh();
    }

    // The fade reaches over the whole saved part at the track's last column (a column's value
    // is the one at its left edge), whatever lies beyond is the whole part too.
    const double savedMs = take.empty() ? 1000.0 : 1000.0 * (take.endPoint() - take.startPoint()) / (double) take.tuning().rate;
    // The range stays at least 1 ms above the minimum, so the logarithmic scale keeps a span even
    // for a tiny part. fadeRange starts at -1, which makes the first refresh set the maximum.
    if (const double range = juce::jmax (fadeSlider.minimum + 1.0, std::ceil (savedMs)); range != fadeRange)
    {
        fadeRange = range;
        constexpr double columns = Rows::fadeLength.width;
        // Stretches the maximum so the last column's left edge lands on range. With a minimum of
        // 1, a range of 1000 and 101 columns, the maximum is 1000^(101/100), about 1072, and
        // column 100 gives 1000.
        fadeSlider.maximum = fadeSlider.minimum * std::pow (range / fadeSlider.minimum, columns / (columns - 1.0));
        fadeSlider.showAgain();
    }
    const double fadeMs = fadeSlider.follow(), crossfadeMs = crossfadeSlider.follow();

    const auto update = [this] (juce::String& shown, const juce::String& now, juce::Rectangle<int> area) {
        if (now != shown)
        {
            shown = now;
            repaint (area);
        }
    };
    // Only the shown length is capped: a 2000 ms setting over a 500 ms part reads as 500, and the
    // setting keeps its 2000.
    fadeText.setText (PanelTexts::toolLength (juce::jmin (fadeMs, savedMs)));
    crossfadeText.setText (PanelTexts::toolLength (crossfadeMs));
    // The tuner listens once for each version of the take (the panel refreshes the page only
    // while it is up).
    update (shownTuner, take.empty() ? juce::String() : PanelTexts::tunerReading (session.tunerReading()),
            textArea (Rows::tunerTextX, 2, tunerTextWidth));
}

void TakeToolsPage::resized()
{
    for (const auto& control : ToolControls::table)
        placeAt (button (control.command), control.place);
    placeAt (fadeSlider, Rows::fadeLength);
    placeAt (crossfadeSlider, Rows::crossfadeLength);
    placeAt (fadeText, Rows::fadeLengthText);
    placeAt (crossfadeText, Rows::crossfadeLengthText);
}

void TakeToolsPage::paint (juce::Graphics& g)
{
    // The constructor declared the page opaque, so every pixel must be filled here, even before
    // the fonts arrive.
    g.fillAll (juce::Colours::black);
    if (labelFont == nullptr)
        return;
    // Centres 8-pixel text in its row: a height of 12 would give an offset of 2.
    const int textOffset = (Rows::rowHeight - 8) / 2;
    labelFont->drawText (g, "ENDS", labelX, textOffset, labelCream);
    labelFont->drawText (g, "SOUND", labelX, Rows::rowPitch + textOffset, labelCream);
    labelFont->drawText (g, "TUNER", labelX, 2 * Rows::rowPitch + textOffset, labelCream);
    labelFont->drawText (g, shownTuner, Rows::tunerTextX, 2 * Rows::rowPitch + textOffset, labelCream);
}
