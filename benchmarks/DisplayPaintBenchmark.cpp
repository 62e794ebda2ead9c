// Cost of one paint of the oscilloscope (500 x 70, a busy signal) and of the waveform view
// (498 x 40) at scale 1 and 2, of drawing a 70-character status line in the pixel font, and of
// one frame of the whole panel as its timer causes it (tick + full repaint), compact and with
// the sample view, at 1x and 2x.
// Each figure is the best of several trials, so a busy machine makes figures worse, never better.

#include "BinaryData.h"
#include "editor/QuillbeckAudioProcessorEditor.h"
#include "engine/QuillbeckAudioProcessor.h"
#include "widgets/AmigaScope.h"
#include "widgets/PixelFont.h"
#include "widgets/WaveformPlayer.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>

namespace
{
double bestMicroseconds (const std::function<void()>& work, int repetitions = 200, int trials = 7)
{
    double best = 1e300;
    for (int trial = 0; trial < trials; ++trial)
    {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < repetitions; ++i)
            work();
        const std::chrono::duration<double, std::micro> elapsed = std::chrono::steady_clock::now() - start;
        best = std::min (best, elapsed.count() / repetitions);
    }
    return best;
}

double paintCost (juce::Component& component, int scale)
{
    juce::Image target (juce::Image::ARGB, component.getWidth() * scale, component.getHeight() * scale, true);
    return bestMicroseconds ([&] {
        juce::Graphics g (target);
        g.addTransform (juce::AffineTransform::scale ((float) scale));
        component.paintEntireComponent (g, true);
    });
}
} // namespace

int main()
{
    juce::ScopedJuceInitialiser_GUI juce;

    QuillbeckAudioProcessor processor;
    processor.prepareToPlay (44100.0, 512);

    // A busy signal in the ring: two tones and noise, held at the Amiga rate.
    juce::Random random (7);
    for (int i = 0; i < QuillbeckAudioProcessor::scopeSize; ++i)
        processor.scopeBuffer[(size_t) i] = (float) juce::roundToInt (127.0f * (0.6f * std::sin ((float) i * 0.07f)
                                                                              + 0.3f * std::sin ((float) i * 0.91f)
                                                                              + 0.1f * (random.nextFloat() * 2.0f - 1.0f)))
                                          / 127.0f;
    processor.peakLevel = 0.8f;

    // A long take with the start point inside it.
    processor.startRecording();
    for (int i = 0; i < 130560; ++i)
        processor.captureBuffer[(size_t) i] = (int8_t) (100.0 * std::sin (i * 0.013) * std::sin (i * 0.0007));
    processor.captureLength = 130560;
    processor.finishRecording();
    processor.startPoint = 20000;

    AmigaScope scope (processor);
    scope.setSize (500, 70);
    WaveformPlayer waveform (processor);
    waveform.setSize (498, 40);
    waveform.loadOverview();

    std::printf ("%-34s %10s\n", "paint", "us");
    for (int scale : { 1, 2 })
    {
        std::printf ("%-34s %10.1f\n", scale == 1 ? "scope 500 x 70, scale 1" : "scope 500 x 70, scale 2", paintCost (scope, scale));
        std::printf ("%-34s %10.1f\n", scale == 1 ? "waveform 498 x 40, scale 1" : "waveform 498 x 40, scale 2", paintCost (waveform, scale));
        waveform.zoom = 16.0f;
        std::printf ("%-34s %10.1f\n", scale == 1 ? "waveform zoom 16, scale 1" : "waveform zoom 16, scale 2", paintCost (waveform, scale));
        waveform.zoom = 1.0f;
    }

    PixelFont font;
    font.loadSheet (BinaryData::pixelFONT1_png, BinaryData::pixelFONT1_pngSize, 6);
    const juce::String status ("RECORDED: 130560 SAMPLES @ 8287 HZ - SAVED: KICK LOOP 01.IFF - OKTALYZER!");
    juce::Image line (juce::Image::ARGB, 600, 10, true);
    for (int scale : { 1, 2 })
    {
        juce::Image target (juce::Image::ARGB, 600 * scale, 10 * scale, true);
        const double cost = bestMicroseconds ([&] {
            juce::Graphics g (target);
            g.addTransform (juce::AffineTransform::scale ((float) scale));
            font.drawText (g, status.substring (0, 70), 0, 1, juce::Colour (0xFFEFE4C8));
        });
        std::printf ("%-34s %10.1f\n", scale == 1 ? "status line, 70 characters, scale 1" : "status line, 70 characters, scale 2", cost);
    }

    // One frame of the panel: the timer's tick, then the full repaint it asks for.
    processor.startMonitoring();
    QuillbeckAudioProcessorEditor editor (processor);
    editor.timerCallback();
    for (bool sampleView : { false, true })
    {
        if (sampleView)
            editor.showSampleView();
        for (int scale : { 1, 2 })
        {
            juce::Image target (juce::Image::ARGB, 600 * scale, editor.getHeight() * scale, true);
            const double cost = bestMicroseconds ([&] {
                editor.timerCallback();
                juce::Graphics g (target);
                g.addTransform (juce::AffineTransform::scale ((float) scale));
                editor.paintEntireComponent (g, true);
            }, 50);
            std::printf ("%-34s %10.1f\n",
                         (juce::String ("panel frame, ") + (sampleView ? "sample view" : "compact") + ", scale " + juce::String (scale)).toRawUTF8(),
                         cost);
        }
    }
    return 0;
}
