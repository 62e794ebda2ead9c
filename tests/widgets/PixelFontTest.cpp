/*
 * Checks that text drawn from the embedded font sheets equals, pixel for pixel, the same text
 * drawn from the glyph table. loadedFont gives a font its sheet, drawn runs drawText on a blank
 * image, and referenceText builds the expected picture from the table's bits. An error in the
 * sheet, the character lookup or the cell spacing thus shows up as a difference between two
 * images.
 */
#include "BinaryData.h"
#include "PixelArtTables.h"
#include "support/PixelTestSupport.h"
#include "widgets/PixelFont.h"

namespace
{
PixelFont loadedFont (bool large)
{
    PixelFont font;
    if (large)
        font.loadSheet (BinaryData::pixelFONT2_png, BinaryData::pixelFONT2_pngSize, 8);
    else
        font.loadSheet (BinaryData::pixelFONT1_png, BinaryData::pixelFONT1_pngSize, 6);
    return font;
}

/** What the text must look like, drawn straight from the glyph table, one cell per code point. */
juce::Image referenceText (int w, int h, const juce::String& text, int x, int y, juce::Colour colour, bool large)
{
    auto image = blankImage (w, h);
    juce::Graphics g (image);
    g.setColour (colour);
    const int cell = large ? 8 : 6;
    // The step sits in the loop head, so a character missing from the table draws nothing but
    // still takes up a cell.
    for (auto c = text.getCharPointer(); ! c.isEmpty(); x += cell)
    {
        const auto character = c.getAndAdvance();
        // Bit 7 of a row byte is the leftmost pixel. A small glyph is 6 wide and tests the masks
        // 0x80 down to 0x04, so its two lowest bits are not looked at.
        for (const auto& glyph : PixelArtTables::glyphs)
            if (glyph.character == (char32_t) character)
                for (int row = 0; row < 8; ++row)
                    for (int column = 0; column < cell; ++column)
                        if ((large ? glyph.large : glyph.small)[(size_t) row] & (0x80 >> column))
                            g.fillRect (x + column, y + row, 1, 1);
    }
    return image;
}

juce::Image drawn (const PixelFont& font, int w, int h, const juce::String& text, int x, int y, juce::Colour colour)
{
    auto image = blankImage (w, h);
    juce::Graphics g (image);
    font.drawText (g, text, x, y, colour);
    return image;
}

struct TextCase
{
    const char* label;
    juce::String text;
    bool large;
};
} // namespace

TEST (PixelFont, StartsEmptyAndLoadsItsMetrics)
{
    PixelFont font;
    EXPECT_FALSE (font.sheet.isValid());
    EXPECT_EQ (font.glyphWidth, 6);
    EXPECT_EQ (font.glyphHeight, 8);
    EXPECT_EQ (font.glyphsPerRow, 36);

    const auto large = loadedFont (true);
    EXPECT_TRUE (large.sheet.isValid());
    EXPECT_EQ (large.glyphWidth, 8);
    EXPECT_EQ (large.glyphsPerRow, 53);

    PixelFont broken;
    const char garbage[] = "not an image at all";
    // A failed load still sets the metrics: glyphsPerRow goes from 36 to 53 while the sheet stays
    // invalid. Whether there is anything to draw must be read from the sheet.
    broken.loadSheet (garbage, (int) sizeof (garbage), 8);
    EXPECT_FALSE (broken.sheet.isValid());
    EXPECT_EQ (broken.glyphsPerRow, 53);
    EXPECT_TRUE (imagesEqual (drawn (broken, 40, 10, "ABC", 0, 0, juce::Colours::white), blankImage (40, 10)));
    EXPECT_TRUE (imagesEqual (drawn (PixelFont(), 40, 10, "ABC", 0, 0, juce::Colours::white), blankImage (40, 10)));
}

TEST (PixelFont, TextMatchesTheGlyphTable)
{
    // The multi-byte literal is split before B and C because a hex escape takes in all hex digits
    // that follow it, and both letters are hex digits.
    const TextCase cases[] = {
        { "every character, small", juce::String (pixelFontCharset).removeCharacters (" ") + " ", false },
        { "every character, large", juce::String (pixelFontCharset).removeCharacters (" ") + " ", true },
        { "status line", "RECORDED: 24862 SAMPLES @ 8287 HZ", false },
        { "lowercase is not folded", "Aa Bb zZ", true },
        { "unknown and multi-byte characters leave blank cells", juce::String::fromUTF8 ("A\xC3\xA9" "B~\xE2\x82\xAC" "C"), false },
        { "blanks advance", "  X  Y", true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        const auto font = loadedFont (c.large);
        // length() counts characters, not bytes: the multi-byte text has 6, so w = 6 * 6 + 7 = 43.
        // The 7 covers the starting x of 3 and leaves 4 spare pixels on the right.
        const int w = c.text.length() * font.glyphWidth + 7;
        const auto colour = juce::Colour (0xFFEFE4C8);
        const auto reference = referenceText (w, 12, c.text, 3, 2, colour, c.large);
        ASSERT_FALSE (imagesEqual (reference, blankImage (w, 12))); // the case draws something
        EXPECT_TRUE (imagesEqual (drawn (font, w, 12, c.text, 3, 2, colour), reference));
    }

    // Upper and lower case are different glyphs.
    const auto font = loadedFont (false);
    EXPECT_FALSE (imagesEqual (drawn (font, 6, 8, "A", 0, 0, juce::Colours::white),
                               drawn (font, 6, 8, "a", 0, 0, juce::Colours::white)));
}

TEST (PixelFont, AlphaOfTheColourScalesEveryLitPixel)
{
    const auto font = loadedFont (true);
    EXPECT_TRUE (imagesEqual (drawn (font, 30, 10, "W@", 0, 0, juce::Colour (0x00FF0000)), blankImage (30, 10)));

    // A half-transparent pixel painted twice would come out more opaque than 128, so this colour
    // also reveals double painting.
    const auto half = juce::Colour (0x80102030);
    const auto image = drawn (font, 30, 10, "W@", 0, 0, half);
    EXPECT_TRUE (imagesEqual (image, referenceText (30, 10, "W@", 0, 0, half, true)));
    EXPECT_EQ (image.getPixelAt (0, 2).getAlpha(), 128); // W's first lit pixel
}

TEST (PixelFont, EmptyTextLeavesTheGraphicsStateAlone)
{
    const auto font = loadedFont (false);
    auto image = blankImage (4, 4);
    juce::Graphics g (image);
    g.setColour (juce::Colour (0xFF123456));
    font.drawText (g, {}, 0, 0, juce::Colours::white);
    // fillRect uses the colour the context holds now. Had drawText set white for the empty text,
    // this pixel would be white.
    g.fillRect (0, 0, 1, 1);
    EXPECT_EQ (argbAt (image, 0, 0), 0xFF123456u);
}

TEST (PixelFont, CentringTruncatesTowardZeroAlsoWhenNegative)
{
    const auto font = loadedFont (false);
    struct Case { int areaWidth; int expectedOffset; };
    // (10 - 18) / 2 = -4; (15 - 18) / 2 = -1; (31 - 18) / 2 = 6
    for (const auto& c : { Case { 10, -4 }, Case { 15, -1 }, Case { 31, 6 } })
    {
        SCOPED_TRACE (c.areaWidth);
        auto centred = blankImage (60, 20);
        {
            juce::Graphics g (centred);
            // The three characters take 3 * 6 = 18 pixels. In the area of width 10, x 20 to 29,
            // they cover x 16 to 33, so the text must spill over both sides and not be clipped to
            // the area.
            font.drawTextCentred (g, "K#Q", { 20, 3, c.areaWidth, 13 }, juce::Colours::white);
        }
        // Vertical: (13 - 8) / 2 = 2.
        EXPECT_TRUE (imagesEqual (centred, drawn (font, 60, 20, "K#Q", 20 + c.expectedOffset, 5, juce::Colours::white)));
    }
}

TEST (PixelFont, DoubleSizeMakesEveryPixelATwoByTwoBlock)
{
    const auto font = loadedFont (false);
    juce::Component holder;
    holder.setSize (80, 10);
    struct Text : juce::Component
    {
        const PixelFont* font = nullptr;
        void paint (juce::Graphics& g) override { font->drawText (g, "SAVED: LOOP 1.RAW", 1, 1, juce::Colour (0xFFFFDD00)); }
    } text;
    // paint reads through this pointer, so it has to be set before the component is rendered.
    text.font = &font;
    text.setSize (110, 10);
    EXPECT_TRUE (isDoubledExactly (renderComponent (text, 1), renderComponent (text, 2)));
}
