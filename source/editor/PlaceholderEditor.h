#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class QuillbeckAudioProcessor;

/** A plain 600 x 231 window that stands in for the pixel-art panel while that is being built. */
class PlaceholderEditor : public juce::AudioProcessorEditor
{
public:
    explicit PlaceholderEditor (QuillbeckAudioProcessor&);
    void paint (juce::Graphics&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PlaceholderEditor)
};
