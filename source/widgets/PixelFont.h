#pragma once

#include <juce_graphics/juce_graphics.h>

/** The 104 characters of the pixel fonts in sheet order (see PixelFontCharset.h). */
extern const juce::String pixelFontCharset;

/** A bitmap font cut from a PNG sheet of 2 rows of 53 cells. Text is drawn one 1 x 1 rectangle per
    lit glyph pixel, in the requested colour, every character advancing one cell; there is no
    scaling, kerning or proportional spacing. Message thread only. */
struct PixelFont
{
    juce::Image sheet;     // null until a sheet is loaded; a font without a sheet draws nothing
    int glyphWidth = 6;    // cell width and advance
    int glyphHeight = 8;
    int glyphsPerRow = 36; // 53 once a sheet is loaded

    /** Decodes the sheet (null if no image format recognises the data) and sets the metrics. */
    void loadSheet (const void* pngData, int pngSize, int newGlyphWidth);

    /** Draws text with the top-left corner of its first cell at (x, y). Characters outside the
        character set leave a blank cell. */
    void drawText (juce::Graphics& g, const juce::String& text, int x, int y, juce::Colour colour) const;

    /** Draws text centred in area (integer division: a text wider than the area starts left of it). */
    void drawTextCentred (juce::Graphics& g, const juce::String& text, const juce::Rectangle<int>& area,
                          juce::Colour colour) const;
};
