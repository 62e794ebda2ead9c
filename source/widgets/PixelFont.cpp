/*
 * Draws text by looking up each character's position in pixelFontCharset, turning it into a cell
 * of the sheet and copying that cell pixel by pixel. Only the sheet's alpha counts: the colour
 * comes from the caller. drawTextCentred merely works out the origin and leaves the drawing to
 * drawText.
 */
#include "widgets/PixelFont.h"

#include "widgets/PixelFontCharset.h"

const juce::String pixelFontCharset (pixelFontCharsetText);

void PixelFont::loadSheet (const void* pngData, int pngSize, int newGlyphWidth)
{
    glyphWidth = newGlyphWidth;
    glyphHeight = pixelFontCellHeight;
    glyphsPerRow = pixelFontGlyphsPerRow;
    // A negative size counts as 0, since the cast alone would turn it into a huge length.
    sheet = juce::ImageFileFormat::loadFrom (pngData, (size_t) juce::jmax (0, pngSize));
}

void PixelFont::drawText (juce::Graphics& g, const juce::String& text, int x, int y, juce::Colour colour) const
{
    if (! sheet.isValid() || text.isEmpty())
        return;

    const juce::Image::BitmapData pixels (sheet, juce::Image::BitmapData::readOnly);
    // Reads outside the sheet count as transparent, so a sheet smaller than the character set
    // leaves gaps.
    const auto alphaAt = [&pixels] (int px, int py) -> int {
        if (px < 0 || py < 0 || px >= pixels.width || py >= pixels.height)
            return 0;
        return pixels.getPixelColour (px, py).getAlpha();
    };

    const float colourAlpha = (float) colour.getAlpha();
    // No real alpha equals -1, so the first lit pixel always sets the colour; after that it is set
    // only when the alpha changes.
    int lastAlpha = -1;

    // The advance stands in the loop header so that a skipped character still takes up its cell.
    for (auto characters = text.getCharPointer(); ! characters.isEmpty(); x += glyphWidth)
    {
        const auto glyphNumber = pixelFontCharset.indexOfChar (characters.getAndAdvance());
        if (glyphNumber < 0 || glyphsPerRow <= 0)
            continue;

        // With 53 glyphs per row and cells 6 x 8, 'b' is glyph 54: column 1, row 1, so its cell
        // starts at (6, 8).
        const int cellX = (glyphNumber % glyphsPerRow) * glyphWidth;
        const int cellY = (glyphNumber / glyphsPerRow) * glyphHeight;

        for (int i = 0; i < glyphHeight; ++i)
            for (int j = 0; j < glyphWidth; ++j)
            {
                const int a = alphaAt (cellX + j, cellY + i);
                if (a == 0)
                    continue;

                const int alpha = juce::jmin (255, juce::roundToInt ((float) a / 255.0f * colourAlpha));
                if (alpha != lastAlpha)
                {
                    g.setColour (colour.withAlpha ((juce::uint8) alpha));
                    lastAlpha = alpha;
                }
                g.fillRect (x + j, y + i, 1, 1);
            }
    }
}

void PixelFont::drawTextCentred (juce::Graphics& g, const juce::String& text, const juce::Rectangle<int>& area,
                                 juce::Colour colour) const
{
    const int textWidth = text.length() * glyphWidth;
    drawText (g, text, area.getX() + (area.getWidth() - textWidth) / 2,
              area.getY() + (area.getHeight() - glyphHeight) / 2, colour);
}
