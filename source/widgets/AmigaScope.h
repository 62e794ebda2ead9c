#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class QuillbeckAudioProcessor;

/** The oscilloscope: the latest held values as a one-pixel green trace on a dim grid, triggered
    on a rising zero crossing, between two level meters fed by the peak level. Reads the
    processor's scope ring without a lock; message thread only. */
class AmigaScope : public juce::Component
{
public:
    static constexpr int snapshotSize = 2048;
    static constexpr int windowSize = 1024;
    static constexpr int meterWidth = 8;

    explicit AmigaScope (QuillbeckAudioProcessor& processorToShow);
    ~AmigaScope() override = default;

    void paint (juce::Graphics&) override;

    juce::Image scopeImage; // off-screen picture, kept between paints

private:
    QuillbeckAudioProcessor& processor;

    void drawMeter (juce::Graphics& g, int stripX, int barX, float peak) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AmigaScope)
};
