#pragma once

#include <juce_graphics/juce_graphics.h>

/** Draws an image unscaled at an integer position so that its pixels stay whole under any
    integer scale of the context (the panel's 2x view): the image is the fill of an integer
    rectangle, sampled nearest-neighbour. Drawing it with drawImageAt under a scale instead goes
    through an anti-aliased edge table that leaves the right and bottom edges a shade off. */
inline void drawImageCrisp (juce::Graphics& g, const juce::Image& image, int x, int y)
{
    juce::Graphics::ScopedSaveState saved (g);
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    g.setFillType (juce::FillType (image, juce::AffineTransform::translation ((float) x, (float) y)));
    g.fillRect (x, y, image.getWidth(), image.getHeight());
}
