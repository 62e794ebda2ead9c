#pragma once

#include "support/PixelTestSupport.h"

#include <vector>

/** The displays' screen as it must look before any trace: background and the dim grid at the
    given line positions. */
inline juce::Image referenceScreen (int w, int h, const std::vector<int>& gridXs, const std::vector<int>& gridYs)
{
    auto image = blankImage (w, h, juce::Colour (0xFF000D08));
    juce::Graphics g (image);
    g.setColour (juce::Colour (0x66005032));
    for (int x : gridXs)
        g.fillRect (x, 0, 1, h);
    for (int y : gridYs)
        g.fillRect (0, y, w, 1);
    return image;
}

/** A horizontal trace row across columns [x0, x1] with its glow one row above and below. */
inline void referenceFlatTrace (juce::Image& image, int x0, int x1, int y, bool withGlow)
{
    juce::Graphics g (image);
    g.setColour (juce::Colour (0xFF00FF77));
    g.fillRect (x0, y, x1 - x0 + 1, 1);
    if (! withGlow)
        return;
    g.setColour (juce::Colour (0x4000FF77));
    for (int x = x0; x <= x1; ++x)
    {
        if (y - 1 >= 0)
            g.fillRect (x, y - 1, 1, 1);
        if (y + 1 < image.getHeight())
            g.fillRect (x, y + 1, 1, 1);
    }
}

inline const std::vector<int> scopeGridXs { 0, 62, 124, 186, 248, 310, 372, 434, 496 }; // w = 500
inline const std::vector<int> scopeGridYs { 0, 17, 34, 51, 68 };                       // h = 70
