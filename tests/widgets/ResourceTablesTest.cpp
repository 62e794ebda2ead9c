// The embedded PNGs decode to exactly the pixels of the tables they were drawn from, and are
// the palette images the panel expects.

#include "BinaryData.h"
#include "PixelArtTables.h"
#include "widgets/PixelFontCharset.h"

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

#include <map>

namespace
{
// Returns a pointer into the table itself, or nullptr for a character it lacks. The cast through
// unsigned char keeps a negative char from becoming a huge code point.
const PixelArtTables::Glyph* glyphFor (char character)
{
    for (const auto& glyph : PixelArtTables::glyphs)
        if (glyph.character == (char32_t) (unsigned char) character)
            return &glyph;
    return nullptr;
}

/** The PNG chunks by type, with their data lengths. */
std::map<std::string, size_t> chunkLengths (const void* data, int size)
{
    std::map<std::string, size_t> chunks;
    const auto* bytes = static_cast<const uint8_t*> (data);
    // A PNG starts with an 8-byte signature. Each chunk then has a 4-byte big-endian length, a
    // 4-byte type, the data and a 4-byte checksum, hence the step of 12 + length: 21 bytes for a
    // PLTE of 9. A type that occurs more than once keeps its last length.
    for (int at = 8; at + 8 <= size;)
    {
        const auto length = (size_t) bytes[at] << 24 | (size_t) bytes[at + 1] << 16 | (size_t) bytes[at + 2] << 8 | bytes[at + 3];
        chunks[std::string ((const char*) bytes + at + 4, 4)] = length;
        at += 12 + (int) length;
    }
    return chunks;
}

struct SheetCase
{
    const char* resource;
    const void* data;
    int size;
    int glyphWidth;
    bool large;
};
} // namespace

TEST (Resources, FontSheetsMatchTheGlyphTablePixelForPixel)
{
    const SheetCase sheets[] = {
        { "pixelFONT1_png (6 x 8)", BinaryData::pixelFONT1_png, BinaryData::pixelFONT1_pngSize, 6, false },
        { "pixelFONT2_png (8 x 8)", BinaryData::pixelFONT2_png, BinaryData::pixelFONT2_pngSize, 8, true },
    };

    for (const auto& sheetCase : sheets)
    {
        SCOPED_TRACE (sheetCase.resource);
        const auto sheet = juce::ImageFileFormat::loadFrom (sheetCase.data, (size_t) sheetCase.size);
        ASSERT_TRUE (sheet.isValid());
        // Two rows of 53 cells, each 8 pixels high, make the small sheet 318 x 16 and the large
        // one 424 x 16.
        ASSERT_EQ (sheet.getWidth(), 53 * sheetCase.glyphWidth);
        ASSERT_EQ (sheet.getHeight(), 16);

        const auto chunks = chunkLengths (sheetCase.data, sheetCase.size);
        // A palette entry takes 3 bytes and its transparency 1, so both lengths stand for the same
        // three entries. at() throws when the chunk is absent, which fails the test too.
        EXPECT_EQ (chunks.at ("PLTE"), 9u); // three entries
        EXPECT_EQ (chunks.at ("tRNS"), 3u);

        const std::string charset (pixelFontCharsetText);
        int litPixels = 0;
        for (int row = 0; row < 2; ++row)
            for (int cell = 0; cell < 53; ++cell)
            {
                const size_t number = (size_t) (row * 53 + cell);
                const PixelArtTables::Glyph* glyph = nullptr;
                // The sheet has 106 cells for 104 characters, so cells 104 and 105 must be blank.
                // A character that occurs again later in the charset is expected only in its first
                // cell, and the later one must be blank as well.
                if (number < charset.size() && charset.find (charset[number]) == number)
                    glyph = glyphFor (charset[number]);

                for (int y = 0; y < 8; ++y)
                    for (int x = 0; x < sheetCase.glyphWidth; ++x)
                    {
                        // Without a glyph the row has no bits set, so the whole cell is checked to
                        // be transparent.
                        const auto rowBits = glyph == nullptr ? 0 : (sheetCase.large ? glyph->large : glyph->small)[(size_t) y];
                        const bool lit = (rowBits & (0x80 >> x)) != 0;
                        const auto pixel = sheet.getPixelAt (cell * sheetCase.glyphWidth + x, row * 8 + y);
                        ASSERT_EQ (pixel.getAlpha(), lit ? 255 : 0) << "cell " << number << " (" << x << ", " << y << ")";
                        if (lit)
                        {
                            ASSERT_EQ (pixel.getARGB(), 0xFFFFFFFFu);
                            ++litPixels;
                        }
                    }
            }
        // Guards against an empty comparison: a blank sheet would match a table without lit bits.
        EXPECT_GT (litPixels, 500);
    }
}

TEST (Resources, KnobMatchesItsTablePixelForPixel)
{
    const auto knob = juce::ImageFileFormat::loadFrom (BinaryData::Mackie1402vlzPROblack_png,
                                                       (size_t) BinaryData::Mackie1402vlzPROblack_pngSize);
    ASSERT_TRUE (knob.isValid());
    ASSERT_EQ (knob.getWidth(), 10);
    ASSERT_EQ (knob.getHeight(), 20);
    EXPECT_GT (chunkLengths (BinaryData::Mackie1402vlzPROblack_png, BinaryData::Mackie1402vlzPROblack_pngSize).count ("PLTE"), 0u);

    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 10; ++x)
        {
            const auto expected = PixelArtTables::knobColour (PixelArtTables::knobRows[y][x]);
            const auto pixel = knob.getPixelAt (x, y);
            // For a fully transparent pixel only the alpha is compared, because its colour cannot
            // be seen and need not survive decoding.
            if ((expected >> 24) == 0)
            {
                EXPECT_EQ (pixel.getAlpha(), 0) << x << ", " << y;
            }
            else
                EXPECT_EQ (pixel.getARGB(), expected) << x << ", " << y;
        }
}

TEST (Resources, CharsetAndTableAgree)
{
    const std::string charset (pixelFontCharsetText);
    ASSERT_EQ (charset.size(), 104u);
    // These positions fix the layout of the sheet: 'a' at 53 is the first cell of the second row,
    // and '_' at 103 is the last character.
    EXPECT_EQ (charset.find (' '), 36u);
    EXPECT_EQ (charset.find ('a'), 53u);
    EXPECT_EQ (charset.find ('_'), 103u);
    for (char c : charset)
        EXPECT_NE (glyphFor (c), nullptr) << c;
}
