/*
 * Turns presses on four buttons into session changes and shows the session's state back on them. A
 * press on LOOP, NORM or SNAP changes the session first, then calls refresh(), which reads the
 * state anew, and last the callbacks, which may be unset. A press on TOOLS is only passed on; its
 * light waits for setToolsShown().
 */
#include "editor/SampleViewTools.h"

#include "editor/PanelPlacing.h"
#include "editor/PanelTexts.h"
#include "plugin/QuillbeckAudioProcessor.h"
#include "widgets/Palette.h"

namespace
{
const juce::Colour captionCream { Palette::captionCream };
const juce::Colour litBlue { Palette::litBlue };
} // namespace

SampleViewTools::SampleViewTools (QuillbeckAudioProcessor& p) : processor (p)
{
    loopButton.onClick = [this] { onLoopPressed(); };
    normaliseButton.onClick = [this] { onNormalisePressed(); };
    snapButton.onClick = [this] {
        auto& session = processor.session();
        session.nextSnapMode();
        refresh();
        if (onSnapChanged != nullptr)
            onSnapChanged();
    };
    toolsButton.onClick = [this] {
        if (onToolsPressed != nullptr)
            onToolsPressed();
    };
}

void SampleViewTools::addTo (juce::Component& panel)
{
    nameAfter (loopButton, PanelLayout::loop);
    nameAfter (normaliseButton, PanelLayout::normalise);
    nameAfter (snapButton, PanelLayout::snap);
    nameAfter (toolsButton, PanelLayout::tools);
    for (auto* button : { &loopButton, &normaliseButton, &snapButton, &toolsButton })
        panel.addChildComponent (button);
}

void SampleViewTools::setFont (PixelFont* captions)
{
    loopButton.setup (captions, "LOOP", captionCream, litBlue);
    normaliseButton.setup (captions, "NORM", captionCream, litBlue);
    snapButton.setup (captions, "SNAP", captionCream, litBlue);
    toolsButton.setup (captions, "TOOLS", captionCream, litBlue);
}

void SampleViewTools::setVisible (bool shouldBeVisible)
{
    for (auto* button : { &loopButton, &normaliseButton, &snapButton, &toolsButton })
        button->setVisible (shouldBeVisible);
}

void SampleViewTools::layout()
{
    placeAt (loopButton, PanelLayout::loop);
    placeAt (normaliseButton, PanelLayout::normalise);
    placeAt (snapButton, PanelLayout::snap);
    placeAt (toolsButton, PanelLayout::tools);
}

void SampleViewTools::setToolsShown (bool shown)
{
    // Kept here because refresh() sets all four lights each time and, unlike the other three, this
    // one can't be read from the session.
    toolsShown = shown;
    refresh();
}

void SampleViewTools::refresh()
{
    const auto show = [] (PixelButton& button, bool on) {
        button.isOn = on;
        button.refresh();
    };
    show (loopButton, processor.session().take().loop().isOn());
    show (normaliseButton, processor.session().take().isNormalised());
    const auto snap = processor.session().snapMode();
    // Caption and light together tell three modes apart: off is SNAP unlit, whole steps SNAP lit,
    // zero crossings ZERO lit. The caption is set first, so that the button's own refresh() inside
    // show() comes after both changes.
    snapButton.caption = snap == TransportSession::SnapMode::zeroCrossings ? "ZERO" : "SNAP";
    show (snapButton, snap != TransportSession::SnapMode::off);
    show (toolsButton, toolsShown);
}

void SampleViewTools::onLoopPressed()
{
    const auto loop = processor.session().toggleLoop();
    // The message gives the loop's start counted from the START point, not from the take's
    // beginning: with START at 1024 and a loop starting at 5120 it is told 4096.
    const int start = std::as_const (processor).engine().getStartPoint();
    refresh();

    if (onMessage != nullptr)
        onMessage (loop.isOn() ? PanelTexts::loopInfo (loop.start - start, loop.length()) : juce::String (PanelTexts::loopOff));
}

void SampleViewTools::onNormalisePressed()
{
    juce::String message;
    // The toggle runs in the switch's own initialiser, so the session has already changed when
    // refresh() and the callbacks below run. gainDecibels is read only for the normalised outcome.
    switch (const auto result = processor.session().toggleNormalise(); result.outcome)
    {
        case TransportSession::NormaliseOutcome::restored: message = PanelTexts::takeAsRecorded; break;
        case TransportSession::NormaliseOutcome::normalised: message = PanelTexts::normalised (result.gainDecibels); break;
        case TransportSession::NormaliseOutcome::silent: message = PanelTexts::silentTake; break;
    }
    refresh();
    if (onTakeChanged != nullptr)
        onTakeChanged();
    if (onMessage != nullptr)
        onMessage (message);
}
