#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

/** What the oscilloscope and the waveform view share: colours, the off-screen picture, the grid,
    the one-pixel trace with its per-column extent, and the glow around it. Everything is drawn
    with integer 1 x 1 rectangles, never anti-aliased. */
namespace DisplayPainting
{
inline constexpr juce::uint32 displayBackground = 0xFF000D08;
inline constexpr juce::uint32 traceGreen = 0xFF00FF77;
inline constexpr juce::uint32 gridColour = 0x66005032;
inline constexpr juce::uint32 glowColour = 0x4000FF77;

/** Highest and lowest trace pixel drawn in each column (top = height, bottom = -1 when none). */
struct TraceExtent
{
    TraceExtent (int width, int height);
    std::vector<int> topY, bottomY;
};

/** Makes image a w x h ARGB picture (recreated only when its size differs), filled with the
    background and the grid: vertical lines every w / 8, horizontal every h / 4 pixels. */
void beginPicture (juce::Image& image, int w, int h);

/** Walks from (x0, y0) to (x1, y1) with the integer Bresenham line, filling each point inside
    the w x h picture and recording it in extent. The caller has set the colour. */
void drawTraceSegment (juce::Graphics& g, int x0, int y0, int x1, int y1, int w, int h, TraceExtent& extent);

/** One faint pixel above the top and below the bottom of every column the trace touched. */
void drawGlow (juce::Graphics& g, const TraceExtent& extent, int h);

/** Copies the picture to the component unsmoothed, so pixels stay square at any scale. */
void showPicture (juce::Graphics& g, const juce::Image& image);

/** Truncates toward zero and limits to 0 .. h - 1. */
int rowFor (float y, int h);
} // namespace DisplayPainting
