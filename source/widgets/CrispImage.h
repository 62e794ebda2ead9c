#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstring>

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

/** A picture kept enlarged by whole-pixel replication for the scale it was last drawn at, so
    that at 2x the enlarged copy is blitted in device pixels: a fraction of the cost of sampling
    the picture through the scale transform each frame. The panel artwork is enlarged once; a
    display's picture, whose pixels change every frame, is enlarged again on each draw. */
class ScaledImageCache
{
public:
    enum class PixelsChanged { no, yes };

    void draw (juce::Graphics& g, const juce::Image& image, int x, int y, PixelsChanged changed = PixelsChanged::no)
    {
        // The panel is only ever scaled uniformly (1x or 2x) and placed at whole pixels.
        const float scale = g.getInternalContext().getPhysicalPixelScaleFactor();
        const int whole = juce::roundToInt (scale);
        if (scale == 1.0f)
        {
            // Unscaled at a whole-pixel position: a plain copy, several times cheaper than the
            // image fill (which samples the picture as a repeating pattern).
            g.drawImageAt (image, x, y);
            return;
        }
        if (whole < 2 || (float) whole != scale)
        {
            drawImageCrisp (g, image, x, y);
            return;
        }

        if (changed == PixelsChanged::yes || source != image || enlargedScale != whole)
            enlarge (image, whole);

        juce::Graphics::ScopedSaveState saved (g);
        g.addTransform (juce::AffineTransform::scale (1.0f / (float) whole));
        g.drawImageAt (enlarged, x * whole, y * whole);
    }

private:
    void enlarge (const juce::Image& image, int scale)
    {
        // Kept in the picture's own format, so its pixels are copied, never converted.
        const auto format = image.getFormat() == juce::Image::RGB ? juce::Image::RGB : juce::Image::ARGB;
        if (! enlarged.isValid() || enlarged.getFormat() != format || enlarged.getWidth() != image.getWidth() * scale
            || enlarged.getHeight() != image.getHeight() * scale)
            enlarged = juce::Image (format, image.getWidth() * scale, image.getHeight() * scale, false,
                                    juce::SoftwareImageType());
        source = image;
        enlargedScale = scale;

        const auto from = image.convertedToFormat (format); // the same image unless it is single-channel
        const juce::Image::BitmapData in (from, juce::Image::BitmapData::readOnly);
        juce::Image::BitmapData out (enlarged, juce::Image::BitmapData::writeOnly);
        if (format == juce::Image::RGB)
            enlargeRows<juce::PixelRGB> (in, out, scale);
        else
            enlargeRows<juce::PixelARGB> (in, out, scale);
    }

    template <typename Pixel>
    static void enlargeRows (const juce::Image::BitmapData& in, juce::Image::BitmapData& out, int scale)
    {
        for (int y = 0; y < in.height; ++y)
        {
            const auto* sourceRow = reinterpret_cast<const Pixel*> (in.getLinePointer (y));
            auto* firstRow = reinterpret_cast<Pixel*> (out.getLinePointer (y * scale));
            for (int x = 0; x < in.width; ++x)
                for (int k = 0; k < scale; ++k)
                    firstRow[x * scale + k] = sourceRow[x];
            for (int k = 1; k < scale; ++k)
                std::memcpy (out.getLinePointer (y * scale + k), firstRow, (size_t) out.width * sizeof (Pixel));
        }
    }

    juce::Image source, enlarged;
    int enlargedScale = 0;
};
