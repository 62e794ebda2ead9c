/*
 * Draws the newest values of a feed as a triggered trace between two level meters. refresh takes a
 * view into current and asks for a repaint only if it would look different from painted. paint
 * then takes a view of its own, so painted holds what was really drawn even if the feed has moved
 * on since.
 */
#include "widgets/AmigaScope.h"

#include "widgets/DisplayPainting.h"
#include "widgets/Palette.h"

#include <algorithm>
#include <cmath>

AmigaScope::AmigaScope (const ScopeFeed& feedToShow) : feed (feedToShow)
{
    setInterceptsMouseClicks (false, false);
    setOpaque (true); // the picture and the meter strips cover every pixel: nothing behind it is drawn
}

void AmigaScope::takeView (View& view) const noexcept
{
    // The 2048 newest values, oldest first.
    feed.copyNewest (view.snapshot.data(), snapshotSize);

    // Rising zero crossing in the older half, so the window after it lies inside the snapshot.
    view.trigger = 0;
    // The trigger is at most 1023, so the window's last value is at index 2046 of 2048. Starting
    // at 1 leaves 0 free to mean that no crossing was found.
    for (int i = 1; i < windowSize; ++i)
    {
        const float before = view.snapshot[(size_t) i - 1], now = view.snapshot[(size_t) i];
        // The step must exceed 0.005, so a tiny wobble such as -0.001 to 0.002 does not trigger.
        if (before <= 0.0f && now > 0.0f && now - before > 0.005f)
        {
            view.trigger = i;
            break;
        }
    }

    view.peak = feed.peakLevel();
}

bool AmigaScope::showsTheSame (const View& a, const View& b) const noexcept
{
    // Trigger positions may differ, since the same wave found elsewhere in the snapshot gives the
    // same picture. Whether there is a trigger counts, because paint chooses the flat line by it.
    return a.peak == b.peak && (a.trigger == 0) == (b.trigger == 0)
        && std::equal (a.window(), a.window() + windowSize, b.window());
}

void AmigaScope::refresh()
{
    takeView (current);
    // Before the first paint, painted is all zeros and would match a silent feed; paintedOnce
    // makes sure that paint is still asked for.
    if (! paintedOnce || ! showsTheSame (current, painted))
        repaint();
}

void AmigaScope::paint (juce::Graphics& g)
{
    using namespace DisplayPainting;
    const int w = getWidth();
    const int h = getHeight();

    takeView (painted);
    paintedOnce = true;
    const float* window = painted.window();

    beginPicture (picture, w, h);
    {
        // The block ends the writer's access to the image before showPicture reads it.
        PixelWriter pixels (picture.image);
        pixels.setColour (juce::Colour (traceGreen));

        if (painted.trigger == 0 && std::abs (window[0]) < 0.01f)
        {
            for (int x = 0; x < w; ++x) // free-running on silence: a flat line
                pixels.plot (x, h / 2);
        }
        else
        {
            TraceExtent extent (w, h);
            const float centre = (float) h * 0.5f;
            // A value of 1 or -1 stays clear of the edges: at a height of 100 it reaches row 4 or
            // 96.
            const float amplitude = (float) h * 0.46f;
            for (int s = 0; s < windowSize - 1; ++s)
            {
                // Multiplying before dividing avoids accumulated rounding, and the last segment
                // ends exactly at column w - 1.
                const int x0 = (w - 1) * s / (windowSize - 1);
                const int x1 = (w - 1) * (s + 1) / (windowSize - 1);
                const int y0 = rowFor (centre - amplitude * window[s], h);
                const int y1 = rowFor (centre - amplitude * window[s + 1], h);
                drawTraceSegment (pixels, x0, y0, x1, y1, w, h, extent);
            }
            drawGlow (pixels, extent, h);
        }
    }
    showPicture (g, picture);

    drawMeter (g, 0, 2, painted.peak);
    // Mirrors the left meter: each bar is 2 pixels from the outer edge and 1 from the trace side
    // of its strip.
    drawMeter (g, w - meterWidth, w - 7, painted.peak);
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
    juce::ColourGradient gradient (juce::Colour (Palette::meterRed), 0.0f, (float) h - barHeight,
                                   juce::Colour (Palette::traceGreen), 0.0f, (float) h, false);
    gradient.addColour (0.4, juce::Colour (Palette::meterAmber));
    g.setGradientFill (gradient);
    const int r = juce::roundToInt (barHeight);
    g.fillRect (barX, h - r, 5, r);
}
