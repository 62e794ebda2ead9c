/*
 * Fills a small editor window with one dark colour and adds no child components.
 */
#include "editor/PlaceholderEditor.h"

#include "engine/QuillbeckAudioProcessor.h"

PlaceholderEditor::PlaceholderEditor (QuillbeckAudioProcessor& owner)
    : juce::AudioProcessorEditor (owner)
{
    setSize (600, 231);
}

void PlaceholderEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xFF000D08));
}
