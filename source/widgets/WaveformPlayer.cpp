#include "widgets/WaveformPlayer.h"

#include "engine/QuillbeckAudioProcessor.h"
#include "widgets/DisplayPainting.h"

WaveformPlayer::WaveformPlayer (QuillbeckAudioProcessor& processorToShow) : processor (processorToShow)
{
    setInterceptsMouseClicks (false, false);
    setOpaque (true); // its picture covers every pixel
}

WaveformPlayer::Shown WaveformPlayer::shownNow() const noexcept
{
    return { processor.startPoint.load(), processor.recordedSample.size(), zoom };
}

void WaveformPlayer::refresh()
{
    if (! (shownNow() == shown))
        repaint();
}

void WaveformPlayer::loadOverview()
{
    overview.resize ((size_t) overviewSize, 0.0f);
    repaint();

    const auto& take = processor.recordedSample;
    const int size = take.size();
    if (size == 0)
        return;

    // A plain decimation, one sample every step; a short take repeats its last sample.
    int step = size / overviewSize;
    if (step < 2)
        step = 1;
    for (int k = 0; k < overviewSize; ++k)
        overview[(size_t) k] = (float) take[juce::jmin (size - 1, step * k)] / 127.0f;
}

void WaveformPlayer::paint (juce::Graphics& g)
{
    using namespace DisplayPainting;
    const int w = getWidth();
    const int h = getHeight();

    shown = shownNow();
    beginPicture (picture, w, h);

    if (! overview.empty())
    {
        const int sp = shown.startPoint;
        const int size = shown.takeSize;
        const float fraction = size > 0 ? (float) sp / (float) size : 0.0f;
        const float span = 1.0f / zoom;
        const float m = fraction - span * 0.1f;
        const float viewStart = m < 0.0f ? 0.0f : juce::jmin (1.0f - span, m);

        const int n = (int) overview.size();
        const auto indexAt = [&] (int x) {
            const float position = ((float) x / (float) w * span + viewStart) * (float) n;
            return ! (position >= 0.0f) ? 0 : (position >= (float) (n - 1) ? n - 1 : (int) position);
        };
        const auto rowOf = [&] (float v) { return rowFor ((1.0f - (v + 1.0f) * 0.5f) * (float) h, h); };

        {
            PixelWriter pixels (picture.image);
            TraceExtent extent (w, h);
            pixels.setColour (juce::Colour (traceGreen));
            for (int x = 0; x <= w - 2; ++x)
                drawTraceSegment (pixels, x, rowOf (overview[(size_t) indexAt (x)]), x + 1,
                                  rowOf (overview[(size_t) indexAt (x + 1)]), w, h, extent);
            drawGlow (pixels, extent, h);
        }

        if (sp > 0 && size > 0)
        {
            juce::Graphics marks (picture.image);
            const float pos = (fraction - viewStart) / span;
            if (pos >= 0.0f && pos <= 1.0f)
            {
                const int mx = (int) ((float) w * pos);
                marks.setColour (juce::Colour (0x88000000));
                marks.fillRect (0, 0, mx, h);
                marks.setColour (juce::Colour (0xFFFFDD00));
                marks.fillRect (mx, 0, 1, h);
                marks.fillRect (mx, 0, 3, 6);
            }
        }
    }

    showPicture (g, picture);
}
