#include "editor/SampleViewTools.h"

#include "editor/PanelTexts.h"
#include "engine/QuillbeckAudioProcessor.h"

namespace
{
const juce::Colour captionCream { 0xFFEFE4C8 };
const juce::Colour litBlue { 0xFF639FAB };
} // namespace

SampleViewTools::SampleViewTools (QuillbeckAudioProcessor& p) : processor (p)
{
    loopButton.onClick = [this] { onLoopPressed(); };
    normaliseButton.onClick = [this] { onNormalisePressed(); };
    snapButton.onClick = [this] {
        snapToSteps = ! snapToSteps;
        refresh();
        if (onSnapChanged != nullptr)
            onSnapChanged();
    };
}

void SampleViewTools::addTo (juce::Component& panel)
{
    for (auto* button : { &loopButton, &normaliseButton, &snapButton })
        panel.addChildComponent (button);
}

void SampleViewTools::setFont (PixelFont* captions)
{
    loopButton.setup (captions, "LOOP", captionCream, litBlue);
    normaliseButton.setup (captions, "NORM", captionCream, litBlue);
    snapButton.setup (captions, "SNAP", captionCream, litBlue);
}

void SampleViewTools::setVisible (bool shouldBeVisible)
{
    for (auto* button : { &loopButton, &normaliseButton, &snapButton })
        button->setVisible (shouldBeVisible);
}

void SampleViewTools::layout (int panelWidth)
{
    // The free strip left of the waveform's frame, and the end of the start slider's row.
    loopButton.setBounds (4, 239, 40, 10);
    normaliseButton.setBounds (4, 253, 40, 10);
    snapButton.setBounds (panelWidth - 45, 283, 36, 10);
}

void SampleViewTools::refresh()
{
    const auto show = [] (PixelButton& button, bool on) {
        button.isOn = on;
        button.refresh();
    };
    show (loopButton, processor.getTakeLoop().isOn());
    show (normaliseButton, processor.isTakeNormalised());
    show (snapButton, snapToSteps);
}

int SampleViewTools::startPointFor (int position) const noexcept
{
    return snapToSteps ? position - position % snapStepBytes : position;
}

void SampleViewTools::onLoopPressed()
{
    const int start = processor.startPoint.load();
    if (processor.getTakeLoop().isOn())
        processor.setTakeLoop ({});
    else
        processor.setTakeLoop ({ start, processor.recordedSample.size() }); // everything saved
    refresh();

    const auto loop = processor.getTakeLoop();
    if (onMessage != nullptr)
        onMessage (loop.isOn() ? PanelTexts::loopInfo (loop.start - start, loop.length()) : juce::String ("LOOP OFF"));
}

void SampleViewTools::onNormalisePressed()
{
    juce::String message;
    if (processor.isTakeNormalised())
    {
        processor.restoreTakeAsRecorded();
        message = "TAKE AS RECORDED";
    }
    else if (const auto gain = processor.normaliseTake())
    {
        message = PanelTexts::normalised (*gain);
    }
    else
    {
        message = "SILENT TAKE: NOTHING TO NORMALISE";
    }
    refresh();
    if (onTakeChanged != nullptr)
        onTakeChanged();
    if (onMessage != nullptr)
        onMessage (message);
}
