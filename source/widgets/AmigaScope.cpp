#include "widgets/AmigaScope.h"

#include "engine/QuillbeckAudioProcessor.h"
#include "widgets/DisplayPainting.h"

#include <cmath>

AmigaScope::AmigaScope (QuillbeckAudioProcessor& processorToShow) : processor (processorToShow)
{
    setInterceptsMouseClicks (false, false);
}

void AmigaScope::paint (juce::Graphics& g)
{
    using namespace DisplayPainting;
    const int w = getWidth();
    const int h = getHeight();
    constexpr int ringMask = QuillbeckAudioProcessor::scopeSize - 1;

    // The 2048 newest values, oldest first; the audio thread may be writing the newest meanwhile.
    std::vector<float> snapshot ((size_t) snapshotSize);
    const int start = (processor.scopeWritePos.load (std::memory_order_relaxed) + snapshotSize) & ringMask;
    for (int i = 0; i < snapshotSize; ++i)
        snapshot[(size_t) i] = processor.scopeBuffer[(size_t) ((start + i) & ringMask)].load (std::memory_order_relaxed);

    // Rising zero crossing in the older half, so the window after it lies inside the snapshot.
    int trigger = 0;
    for (int i = 1; i < windowSize; ++i)
    {
        const float before = snapshot[(size_t) i - 1], now = snapshot[(size_t) i];
        if (before <= 0.0f && now > 0.0f && now - before > 0.005f)
        {
            trigger = i;
            break;
        }
    }
    const float* window = snapshot.data() + trigger;

    beginPicture (scopeImage, w, h);
    {
        juce::Graphics picture (scopeImage);
        picture.setColour (juce::Colour (traceGreen));

        if (trigger == 0 && std::abs (window[0]) < 0.01f)
        {
            picture.fillRect (0, h / 2, w, 1); // free-running on silence: a flat line
        }
        else
        {
            TraceExtent extent (w, h);
            const float centre = (float) h * 0.5f;
            const float amplitude = (float) h * 0.46f;
            for (int s = 0; s < windowSize - 1; ++s)
            {
                const int x0 = (w - 1) * s / (windowSize - 1);
                const int x1 = (w - 1) * (s + 1) / (windowSize - 1);
                const int y0 = rowFor (centre - amplitude * window[s], h);
                const int y1 = rowFor (centre - amplitude * window[s + 1], h);
                drawTraceSegment (picture, x0, y0, x1, y1, w, h, extent);
            }
            drawGlow (picture, extent, h);
        }
    }
    showPicture (g, scopeImage);

    const float peak = processor.peakLevel.load (std::memory_order_relaxed);
    drawMeter (g, 0, 2, peak);
    drawMeter (g, w - meterWidth, w - 7, peak);
}

void AmigaScope::drawMeter (juce::Graphics& g, int stripX, int barX, float peak) const
{
    const int h = getHeight();
    g.setColour (juce::Colours::black);
    g.fillRect (stripX, 0, meterWidth, h);

    if (! (peak > 0.01f))
        return;

    // The gradient spans the bar itself: red-orange at its top, green at its bottom.
    const float barHeight = (float) h * peak;
    juce::ColourGradient gradient (juce::Colour (0xFFFF2200), 0.0f, (float) h - barHeight,
                                   juce::Colour (0xFF00FF77), 0.0f, (float) h, false);
    gradient.addColour (0.4, juce::Colour (0xFFFFAA00));
    g.setGradientFill (gradient);
    const int r = juce::roundToInt (barHeight);
    g.fillRect (barX, h - r, 5, r);
}
