#pragma once

#include "widgets/CrispImage.h"
#include "widgets/Palette.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

/** What the oscilloscope and the waveform view share: colours, the off-screen picture, the grid,
    the one-pixel trace with its per-column extent, and the glow around it. Everything is drawn
    as whole pixels, never anti-aliased. */
namespace DisplayPainting
{
using Palette::displayBackground;
using Palette::glowColour;
using Palette::gridColour;
using Palette::traceGreen;

/** Highest and lowest trace pixel drawn in each column (top = height, bottom = -1 when none). */
struct TraceExtent
{
    TraceExtent (int width, int height);
    std::vector<int> topY, bottomY;
};

/** A display's picture and what is kept with it between paints: the background with its grid,
    drawn once for the picture's size, and the picture enlarged for a 2x view. The pictures are
    opaque, so they are kept without an alpha channel: the same colours, and a copy to the
    screen that costs about half of one with alpha. */
struct Picture
{
    juce::Image image;
    juce::Image background;
    ScaledImageCache enlarged;
};

/** Makes the picture w x h (recreated only when its size differs) and fills it with the
    background and the grid: vertical lines every w / 8, horizontal every h / 4 pixels. */
void beginPicture (Picture& picture, int w, int h);

/** Writes pixels of a picture directly, exactly as a solid one-pixel fill of the software
    renderer would: an opaque colour replaces the pixel, a translucent one is blended over it. */
class PixelWriter
{
public:
    explicit PixelWriter (juce::Image& image) : pixels (image, juce::Image::BitmapData::readWrite)
    {
        jassert (image.getFormat() == juce::Image::RGB);
    }

    void setColour (juce::Colour colour) noexcept
    {
        argb = colour.getPixelARGB();
        opaque = colour.isOpaque();
    }

    /** One pixel at (x, y), which the caller keeps inside the picture. */
    void plot (int x, int y) noexcept
    {
        auto* pixel = reinterpret_cast<juce::PixelRGB*> (pixels.getPixelPointer (x, y));
        if (opaque)
            pixel->set (argb);
        else
            pixel->blend (argb);
    }

private:
    juce::Image::BitmapData pixels;
    juce::PixelARGB argb;
    bool opaque = true;
};

/** Walks from (x0, y0) to (x1, y1) with the integer Bresenham line, plotting each point inside
    the w x h picture and recording it in extent. The caller has set the colour. */
void drawTraceSegment (PixelWriter& pixels, int x0, int y0, int x1, int y1, int w, int h, TraceExtent& extent);

/** One faint pixel above the top and below the bottom of every column the trace touched. */
void drawGlow (PixelWriter& pixels, const TraceExtent& extent, int h);

/** Copies the picture to the component unsmoothed, so pixels stay square at any scale. Its
    pixels have changed since the last call. */
void showPicture (juce::Graphics& g, Picture& picture);

/** Truncates toward zero and limits to 0 .. h - 1. */
int rowFor (float y, int h);
} // namespace DisplayPainting
