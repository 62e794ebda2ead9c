/*
 * Steps through the session's takes and shows which one is current. refresh() works out from the
 * session and the engine's mode which arrows are active, and step() relies on those flags, so
 * refresh() has to run after the history or the recording state changes elsewhere.
 */
#include "editor/TakeStepper.h"

#include "editor/PanelPlacing.h"
#include "plugin/QuillbeckAudioProcessor.h"
#include "widgets/Palette.h"

TakeStepper::TakeStepper (QuillbeckAudioProcessor& p) : processor (p)
{
    backButton.onClick = [this] { step (-1); };
    forwardButton.onClick = [this] { step (+1); };
}

void TakeStepper::addTo (juce::Component& panel)
{
    for (auto* button : { &backButton, &numberButton, &forwardButton })
        panel.addChildComponent (button);
}

void TakeStepper::setFont (PixelFont* captions)
{
    const juce::Colour cream { Palette::captionCream }, lit { Palette::litBlue };
    backButton.setup (captions, "<", cream, lit);
    // Reads "TAKE -/0" until refresh() puts in the real numbers.
    numberButton.setup (captions, caption (-1, 0), cream, lit);
    forwardButton.setup (captions, ">", cream, lit);
}

void TakeStepper::layout()
{
    placeAt (backButton, PanelLayout::takeBack);
    placeAt (numberButton, PanelLayout::takeNumber);
    placeAt (forwardButton, PanelLayout::takeForward);
}

juce::String TakeStepper::caption (int index, int count)
{
    return "TAKE " + (index >= 0 ? juce::String (index + 1) : juce::String ("-")) + "/" + juce::String (count);
}

void TakeStepper::refresh()
{
    auto& session = processor.session();
    const int count = session.takeCount();
    const int index = session.currentTakeIndex();
    const bool recording = std::as_const (processor).engine().getMode() == TransportMode::recording;

    for (auto* button : { &backButton, &numberButton, &forwardButton })
        if (button->isVisible() != (count > 0))
            button->setVisible (count > 0);

    // With four takes, index 0 leaves only forward active and index 3 only back. With no current
    // take (-1) back still works, while forward needs an index of at least 0.
    backButton.isActive = ! recording && count > 0 && index != 0;
    forwardButton.isActive = ! recording && index >= 0 && index < count - 1;
    numberButton.caption = caption (index, count);
    numberButton.isActive = ! recording;
    for (auto* button : { &backButton, &numberButton, &forwardButton })
        button->refresh();
}

void TakeStepper::step (int direction)
{
    const bool active = direction < 0 ? backButton.isActive : forwardButton.isActive;
    // The order of the tests matters: a dark arrow never reaches the session, and onTakeChanged is
    // called only if stepTake() reports a step.
    if (active && processor.session().stepTake (direction) && onTakeChanged != nullptr)
        onTakeChanged();
    refresh();
}
