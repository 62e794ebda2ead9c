#include "widgets/DisplayPainting.h"

#include "widgets/CrispImage.h"

#include <cstdlib>

namespace DisplayPainting
{
TraceExtent::TraceExtent (int width, int height)
    : topY ((size_t) juce::jmax (0, width), height), bottomY ((size_t) juce::jmax (0, width), -1)
{
}

void beginPicture (juce::Image& image, int w, int h)
{
    if (! image.isValid() || image.getWidth() != w || image.getHeight() != h)
        image = juce::Image (juce::Image::ARGB, juce::jmax (1, w), juce::jmax (1, h), true);

    juce::Graphics g (image);
    g.fillAll (juce::Colour (displayBackground));
    g.setColour (juce::Colour (gridColour));

    // A picture narrower than 8 or lower than 4 pixels has a grid step of 0: it gets the first
    // line only instead of looping on the same spot.
    const int stepX = w / 8;
    for (int x = 0; x <= w; x += stepX)
    {
        g.fillRect (x, 0, 1, h);
        if (stepX == 0)
            break;
    }

    const int stepY = h / 4;
    for (int y = 0; y <= h; y += stepY)
    {
        g.fillRect (0, y, w, 1);
        if (stepY == 0)
            break;
    }
}

void drawTraceSegment (juce::Graphics& g, int x0, int y0, int x1, int y1, int w, int h, TraceExtent& extent)
{
    const int dx = std::abs (x1 - x0);
    const int dy = -std::abs (y1 - y0);
    const int sx = x0 < x1 ? 1 : -1;
    const int sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    int x = x0, y = y0;

    for (;;)
    {
        if (x >= 0 && x < w && y >= 0 && y < h)
        {
            g.fillRect (x, y, 1, 1);
            auto& top = extent.topY[(size_t) x];
            auto& bottom = extent.bottomY[(size_t) x];
            top = juce::jmin (top, y);
            bottom = juce::jmax (bottom, y);
        }

        if (x == x1 && y == y1)
            return;

        const int e2 = 2 * err;
        if (e2 >= dy)
        {
            err += dy;
            x += sx;
        }
        if (e2 <= dx)
        {
            err += dx;
            y += sy;
        }
    }
}

void drawGlow (juce::Graphics& g, const TraceExtent& extent, int h)
{
    g.setColour (juce::Colour (glowColour));
    for (size_t x = 0; x < extent.bottomY.size(); ++x)
    {
        if (extent.bottomY[x] < 0)
            continue;
        if (extent.topY[x] - 1 >= 0)
            g.fillRect ((int) x, extent.topY[x] - 1, 1, 1);
        if (extent.bottomY[x] + 1 < h)
            g.fillRect ((int) x, extent.bottomY[x] + 1, 1, 1);
    }
}

void showPicture (juce::Graphics& g, const juce::Image& image)
{
    drawImageCrisp (g, image, 0, 0);
}

int rowFor (float y, int h)
{
    // Compare before converting, so values far outside the picture never reach the cast.
    if (! (y >= 0.0f))
        return 0;
    if (y >= (float) (h - 1))
        return juce::jmax (0, h - 1);
    return (int) y;
}
} // namespace DisplayPainting
