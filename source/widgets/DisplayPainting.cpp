/*
 * Builds a display's picture off screen in whole pixels and hands it to the component.
 * beginPicture comes first and wipes the last frame by copying the stored grid over it. Trace
 * segments then plot their points and note the rows reached in each column, and drawGlow follows
 * once all of them are in, because it lights the pixels just outside those rows. showPicture comes
 * last. The TraceExtent must be as wide as the picture, since columns index it directly.
 */
#include "widgets/DisplayPainting.h"

#include <cstdlib>
#include <cstring>

namespace DisplayPainting
{
namespace
{
void drawBackground (juce::Image& image, int w, int h)
{
    juce::Graphics g (image);
    g.fillAll (juce::Colour (displayBackground));
    g.setColour (juce::Colour (gridColour));

    // A picture narrower than 8 or lower than 4 pixels has a grid step of 0: it gets the first
    // line only instead of looping on the same spot.
    const int stepX = w / 8;
    // At a width of 100 the step is 12 and lines fall at 0, 12 and so on to 96. When 8 divides the
    // width, the last one lies at x = w and is clipped.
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

void copyPixels (const juce::Image& from, juce::Image& to)
{
    const juce::Image::BitmapData source (from, juce::Image::BitmapData::readOnly);
    juce::Image::BitmapData target (to, juce::Image::BitmapData::writeOnly);
    const auto rowBytes = (size_t) (source.width * source.pixelStride);
    // Copied row by row, as each image has its own line stride; beginPicture gives both the same
    // size and format.
    for (int y = 0; y < source.height; ++y)
        std::memcpy (target.getLinePointer (y), source.getLinePointer (y), rowBytes);
}
} // namespace

// The starting values lie outside the picture, so the first point plotted in a column replaces
// both.
TraceExtent::TraceExtent (int width, int height)
    : topY ((size_t) juce::jmax (0, width), height), bottomY ((size_t) juce::jmax (0, width), -1)
{
}

void beginPicture (Picture& picture, int w, int h)
{
    // A component with no size still gets a valid picture of one pixel.
    w = juce::jmax (1, w);
    h = juce::jmax (1, h);
    if (! picture.image.isValid() || picture.image.getWidth() != w || picture.image.getHeight() != h)
    {
        picture.image = juce::Image (juce::Image::RGB, w, h, true, juce::SoftwareImageType());
        picture.background = juce::Image (juce::Image::RGB, w, h, true, juce::SoftwareImageType());
        drawBackground (picture.background, w, h);
    }
    copyPixels (picture.background, picture.image);
}

void drawTraceSegment (PixelWriter& pixels, int x0, int y0, int x1, int y1, int w, int h, TraceExtent& extent)
{
    const int dx = std::abs (x1 - x0);
    const int dy = -std::abs (y1 - y0);
    const int sx = x0 < x1 ? 1 : -1;
    const int sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    int x = x0, y = y0;

    for (;;)
    {
        // Points outside are skipped but the walk goes on, so a line that leaves the picture and
        // returns is still drawn where it is inside.
        if (x >= 0 && x < w && y >= 0 && y < h)
        {
            pixels.plot (x, y);
            auto& top = extent.topY[(size_t) x];
            auto& bottom = extent.bottomY[(size_t) x];
            top = juce::jmin (top, y);
            bottom = juce::jmax (bottom, y);
        }

        // Tested after plotting, so both ends are drawn and a segment of one point plots once.
        if (x == x1 && y == y1)
            return;

        // Both tests use this one value, taken before err changes, so a step can go diagonally:
        // (0, 0) to (4, 2) passes (1, 1), (2, 1) and (3, 2).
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

void drawGlow (PixelWriter& pixels, const TraceExtent& extent, int h)
{
    pixels.setColour (juce::Colour (glowColour));
    for (size_t x = 0; x < extent.bottomY.size(); ++x)
    {
        if (extent.bottomY[x] < 0)
            continue;
        // plot does not check its position, so a trace on the top or bottom row gets no glow
        // beyond it.
        if (extent.topY[x] - 1 >= 0)
            pixels.plot ((int) x, extent.topY[x] - 1);
        if (extent.bottomY[x] + 1 < h)
            pixels.plot ((int) x, extent.bottomY[x] + 1);
    }
}

void showPicture (juce::Graphics& g, Picture& picture)
{
    picture.enlarged.draw (g, picture.image, 0, 0, ScaledImageCache::PixelsChanged::yes);
}

// NaN fails the first comparison and lands on row 0. With h = 100, -5 gives 0, 42.9 gives 42 and
// 250 gives 99.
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
