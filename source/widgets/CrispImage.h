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

/** A large picture that rarely changes (the panel artwork), kept enlarged by whole-pixel
    replication for the scale it was last drawn at. At 2x the enlarged copy is blitted in device
    pixels, which costs a fraction of sampling the picture through the scale transform each frame. */
class ScaledImageCache
{
public:
    void draw (juce::Graphics& g, const juce::Image& image, int x, int y)
    {
        // The panel is only ever scaled uniformly (1x or 2x) and placed at whole pixels.
        const float scale = g.getInternalContext().getPhysicalPixelScaleFactor();
        const int whole = juce::roundToInt (scale);
        if (whole < 2 || (float) whole != scale)
        {
            drawImageCrisp (g, image, x, y);
            return;
        }

        if (source != image || enlargedScale != whole)
            enlarge (image, whole);

        juce::Graphics::ScopedSaveState saved (g);
        g.addTransform (juce::AffineTransform::scale (1.0f / (float) whole));
        g.drawImageAt (enlarged, x * whole, y * whole);
    }

private:
    void enlarge (const juce::Image& image, int scale)
    {
        source = image;
        enlargedScale = scale;
        enlarged = juce::Image (juce::Image::ARGB, image.getWidth() * scale, image.getHeight() * scale, false);
        const juce::Image::BitmapData from (image, juce::Image::BitmapData::readOnly);
        juce::Image::BitmapData to (enlarged, juce::Image::BitmapData::writeOnly);
        for (int y = 0; y < to.height; ++y)
            for (int x = 0; x < to.width; ++x)
                to.setPixelColour (x, y, from.getPixelColour (x / scale, y / scale));
    }

    juce::Image source, enlarged;
    int enlargedScale = 0;
};
