// Cost of one paint of the oscilloscope (500 x 70, a busy signal) and of the waveform view
// (498 x 40; at 1x it reads every byte of the 130560-byte take) at scale 1 and 2, of drawing a 70-character status line in the pixel font, of a
// full repaint of the panel, and of one frame of the panel as a window sees it: 25 ms of audio
// through the processor, then (timed) the timer's tick and the paint of just the areas it asked
// for, with the area those covered. Compact and with the sample view, at 1x and 2x.
// Each figure is the best of several trials, so a busy machine makes figures worse, never better.

#include "BinaryData.h"
#include "editor/QuillbeckAudioProcessorEditor.h"
#include "support/RepaintRecorder.h"
#include "plugin/QuillbeckAudioProcessor.h"
#include "support/EngineProbe.h"
#include "editor/EngineViews.h"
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
    for (int i = 0; i < AmigaEngine::scopeSize; ++i)
        inspect (processor).setScopeValue ((size_t) i, (float) juce::roundToInt (127.0f * (0.6f * std::sin ((float) i * 0.07f)
                                                                              + 0.3f * std::sin ((float) i * 0.91f)
                                                                              + 0.1f * (random.nextFloat() * 2.0f - 1.0f)))
                                          / 127.0f);
    inspect (processor).setPeakLevel (0.8f);

    // A long take with the start point inside it.
    processor.startRecording();
    for (int i = 0; i < 130560; ++i)
        inspect (processor).captureBytes()[(size_t) i] = (int8_t) (100.0 * std::sin (i * 0.013) * std::sin (i * 0.0007));
    inspect (processor).setCaptureLength (130560);
    processor.finishRecording();
    processor.session().moveStartPoint (20000);

    EngineScopeFeed scopeFeed (processor.engine());
    AmigaScope scope (scopeFeed);
    scope.setSize (500, 70);
    EngineTakeView takeView (processor.engine(), processor.session().take());
    WaveformPlayer waveform (takeView);
    waveform.setSize (498, 40);
    waveform.loadOverview();

    std::printf ("%-34s %10s\n", "paint", "us");
    for (int scale : { 1, 2 })
    {
        std::printf ("%-34s %10.1f\n", scale == 1 ? "scope 500 x 70, scale 1" : "scope 500 x 70, scale 2", paintCost (scope, scale));
        std::printf ("%-34s %10.1f\n", scale == 1 ? "waveform 498 x 40, scale 1" : "waveform 498 x 40, scale 2", paintCost (waveform, scale));
        waveform.zoom = 16.0f;
        std::printf ("%-34s %10.1f\n", scale == 1 ? "waveform zoom 16, scale 1" : "waveform zoom 16, scale 2", paintCost (waveform, scale));
        waveform.zoom = (float) WaveformPlayer::deepestZoom (130560, 498); // eight columns a byte
        std::printf ("%-34s %10.1f\n", scale == 1 ? "waveform deepest zoom, scale 1" : "waveform deepest zoom, scale 2", paintCost (waveform, scale));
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

    // A full repaint of the panel, for comparison: what every tick used to cost.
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
                juce::Graphics g (target);
                g.addTransform (juce::AffineTransform::scale ((float) scale));
                editor.paintEntireComponent (g, true);
            }, 50);
            std::printf ("%-34s %10.1f\n",
                         (juce::String ("full repaint, ") + (sampleView ? "sample view" : "compact") + ", scale " + juce::String (scale)).toRawUTF8(),
                         cost);
        }
    }
    editor.hideSampleView();

    // Frames as a window sees them while a tone is monitored: the audio of one tick, then the
    // tick and the paint of what it asked for. Recording adds the status line's seconds.
    // The floor: copying an opaque picture as large as the scope onto the panel once, the least
    // any frame that shows a moving scope must cost.
    const auto floorMicroseconds = [] (int scale) {
        juce::Image picture (juce::Image::RGB, 500 * scale, 70 * scale, true, juce::SoftwareImageType());
        juce::Image target (juce::Image::ARGB, 600 * scale, 311 * scale, true, juce::SoftwareImageType());
        return bestMicroseconds ([&] {
            juce::Graphics g (target);
            g.drawImageAt (picture, 50 * scale, 40 * scale);
        });
    };
    const double floors[] = { 0.0, floorMicroseconds (1), floorMicroseconds (2) };

    std::printf ("\n%-34s %10s %10s %10s %10s %8s\n", "frame (tick + partial repaint)", "us", "pixels", "of panel",
                 "floor us", "ratio");
    long long sampleCount = 0;
    const auto feedOneTick = [&] {
        juce::AudioBuffer<float> buffer (2, 1103);
        for (int i = 0; i < buffer.getNumSamples(); ++i, ++sampleCount)
        {
            const auto tone = 0.6f * (float) std::sin ((double) sampleCount * 0.031);
            buffer.setSample (0, i, tone);
            buffer.setSample (1, i, tone);
        }
        juce::MidiBuffer midi;
        processor.processBlock (buffer, midi);
    };

    struct Scenario
    {
        const char* name;
        bool sampleView;
        bool recording;
    };
    for (const Scenario scenario : { Scenario { "monitoring, compact", false, false },
                                     Scenario { "monitoring, sample view", true, false },
                                     Scenario { "recording", false, true } })
    {
        for (int scale : { 1, 2 })
        {
            QuillbeckAudioProcessorEditor panel (processor);
            panel.setVisible (true);
            processor.settings().set (Setting::recordLimit, RecordLimit::octamed);
            processor.startMonitoring();
            panel.timerCallback();
            if (scenario.sampleView)
                panel.showSampleView();
            if (scenario.recording)
                processor.startRecording();

            RepaintRecorder window (panel);
            window.paintWholeFrame (scale);
            constexpr int frames = 400;
            double best = 1e300;
            long long pixels = 0;
            for (int trial = 0; trial < 5; ++trial)
            {
                double total = 0.0;
                pixels = 0;
                for (int frame = 0; frame < frames; ++frame)
                {
                    feedOneTick();
                    const auto start = std::chrono::steady_clock::now();
                    panel.timerCallback();
                    pixels += RepaintRecorder::pixelsIn (window.paintRequestedAreas (scale), scale);
                    const std::chrono::duration<double, std::micro> elapsed = std::chrono::steady_clock::now() - start;
                    total += elapsed.count();
                }
                best = std::min (best, total / frames);
            }
            const double panelPixels = 600.0 * panel.getHeight() * scale * scale;
            std::printf ("%-34s %10.1f %10.0f %9.1f%% %10.1f %8.2f\n",
                         (juce::String (scenario.name) + ", scale " + juce::String (scale)).toRawUTF8(), best,
                         (double) pixels / frames, 100.0 * (double) pixels / frames / panelPixels, floors[scale],
                         best / floors[scale]);
            processor.stopTransport();
        }
    }
    return 0;
}
