/*
 * Steps one host parameter, the finetune, with three buttons and shows its value on them. A click
 * goes through set(), which limits the value and hands it to the binding; the binding's callback
 * leads to show(), which updates captions, lamps and arrows. The parameter holds the only copy of
 * the value, so each click starts from what the host has now.
 */
#include "editor/FineTuneStepper.h"

#include "editor/PanelPlacing.h"
#include "plugin/QuillbeckAudioProcessor.h"
#include "widgets/Palette.h"

// The buttons are declared before the binding and so exist before its callback can reach them.
FineTuneStepper::FineTuneStepper (QuillbeckAudioProcessor& p)
    : bound (*p.parameterTree().getParameter (ParameterIds::fineTune), [this] (float value) { show (juce::roundToInt (value)); })
{
    downButton.onClick = [this] { set (current() - 1); };
    upButton.onClick = [this] { set (current() + 1); };
    valueButton.onClick = [this] { set (0); };
}

void FineTuneStepper::addTo (juce::Component& panel)
{
    for (auto* button : { &downButton, &valueButton, &upButton })
        panel.addAndMakeVisible (button);
}

void FineTuneStepper::setFont (PixelFont* captions)
{
    const juce::Colour cream { Palette::captionCream }, lit { Palette::litBlue };
    downButton.setup (captions, "<", cream, lit);
    // The caption for 0 only fills the place; show() below puts in the current value.
    valueButton.setup (captions, caption (0), cream, lit);
    upButton.setup (captions, ">", cream, lit);
    show (current());
}

void FineTuneStepper::layout()
{
    placeAt (downButton, PanelLayout::fineDown);
    placeAt (valueButton, PanelLayout::fineValue);
    placeAt (upButton, PanelLayout::fineUp);
}

juce::String FineTuneStepper::caption (int fineTune)
{
    // A negative number brings its own sign, so only the plus is added here: 3 gives "FINE +3", -8
    // gives "FINE -8".
    return "FINE " + (fineTune > 0 ? "+" + juce::String (fineTune) : juce::String (fineTune));
}

// The parameter keeps a value from 0 to 1; it is converted to steps and rounded, so float error
// cannot shift a step.
int FineTuneStepper::current() const
{
    return juce::roundToInt (bound.parameter.convertFrom0to1 (bound.parameter.getValue()));
}

void FineTuneStepper::set (int fineTune)
{
    // A step past either end stays there: up from +7 asks for 8 and sets 7.
    bound.setAsCompleteGesture ((float) juce::jlimit (AmigaRate::lowestFineTune, AmigaRate::highestFineTune, fineTune));
}

void FineTuneStepper::show (int fineTune)
{
    downButton.isActive = fineTune > AmigaRate::lowestFineTune;
    upButton.isActive = fineTune < AmigaRate::highestFineTune;
    valueButton.caption = caption (fineTune);
    valueButton.isOn = fineTune != 0; // lit while the takes are finetuned
    for (auto* button : { &downButton, &valueButton, &upButton })
        button->refresh();
}
