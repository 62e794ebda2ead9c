// Draws the PNG resources from their tables: the two font sheets and the fader knob.
//
//   quillbeck_resource_generator <folder>
//
// writes pixelFONT1.png (6 x 8 cells, 318 x 16), pixelFONT2.png (8 x 8 cells, 424 x 16) and
// Mackie1402vlzPROblack.png (10 x 20) as 8-bit palette PNGs, the 600 x 311 panel artwork
// Quillbeck.png as an RGB PNG, and the application icon as icons/NxN.png palette PNGs (16, 32,
// 48, 128 and 256 pixels), into the folder. The output is deterministic, so a test can compare
// it with the committed files.

#include "PanelArtwork.h"
#include "PixelArtTables.h"
#include "widgets/PixelFontCharset.h"

#include <png.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
struct PaletteEntry
{
    uint8_t red, green, blue, alpha;
};

struct PaletteImage
{
    int width = 0, height = 0;
    std::vector<PaletteEntry> palette;
    std::vector<uint8_t> indices; // one palette index per pixel, rows top first
};

/** Writes 8-bit rows of the given PNG colour type; a palette (with its transparency) when the
    image has one. compressionLevel -1 keeps libpng's default. */
bool writePngRows (const std::string& path, int width, int height, int colourType, int bytesPerPixel,
                   const std::vector<uint8_t>& pixels, const std::vector<PaletteEntry>& palette, int compressionLevel)
{
    FILE* file = std::fopen (path.c_str(), "wb");
    if (file == nullptr)
        return false;

    auto* png = png_create_write_struct (PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    auto* info = png_create_info_struct (png);
    if (setjmp (png_jmpbuf (png)))
    {
        png_destroy_write_struct (&png, &info);
        std::fclose (file);
        return false;
    }

    png_init_io (png, file);
    if (compressionLevel >= 0)
        png_set_compression_level (png, compressionLevel);
    png_set_IHDR (png, info, (png_uint_32) width, (png_uint_32) height, 8, colourType, PNG_INTERLACE_NONE,
                  PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);

    std::vector<png_color> colours;
    std::vector<png_byte> alphas;
    for (const auto& entry : palette)
    {
        colours.push_back ({ entry.red, entry.green, entry.blue });
        alphas.push_back (entry.alpha);
    }
    if (! palette.empty())
    {
        png_set_PLTE (png, info, colours.data(), (int) colours.size());
        png_set_tRNS (png, info, alphas.data(), (int) alphas.size(), nullptr);
    }

    png_write_info (png, info);
    for (int y = 0; y < height; ++y)
        png_write_row (png, pixels.data() + (size_t) (y * width * bytesPerPixel));
    png_write_end (png, info);
    png_destroy_write_struct (&png, &info);
    return std::fclose (file) == 0;
}

bool writePng (const std::string& path, const PaletteImage& image)
{
    return writePngRows (path, image.width, image.height, PNG_COLOR_TYPE_PALETTE, 1, image.indices, image.palette, -1);
}

bool writeRgbPng (const std::string& path, int width, int height, const std::vector<uint8_t>& rgb)
{
    return writePngRows (path, width, height, PNG_COLOR_TYPE_RGB, 3, rgb, {}, 9);
}

const PixelArtTables::Glyph* findGlyph (char32_t character)
{
    for (const auto& glyph : PixelArtTables::glyphs)
        if (glyph.character == character)
            return &glyph;
    return nullptr;
}

/** A sheet of 2 rows of 53 cells: opaque white glyph pixels, everything else transparent. */
PaletteImage fontSheet (int glyphWidth, bool large)
{
    constexpr uint8_t white = 1, clear = 2; // entry 0 is opaque black, unused by the glyphs
    PaletteImage sheet;
    sheet.width = pixelFontGlyphsPerRow * glyphWidth;
    sheet.height = 2 * pixelFontCellHeight;
    sheet.palette = { { 0, 0, 0, 255 }, { 255, 255, 255, 255 }, { 255, 255, 255, 0 } };
    sheet.indices.assign ((size_t) (sheet.width * sheet.height), clear);

    const std::string charset (pixelFontCharsetText);
    for (size_t number = 0; number < charset.size(); ++number)
    {
        const char character = charset[number];
        if (charset.find (character) != number)
            continue; // a repeated blank: only its first position is ever addressed

        const auto* glyph = findGlyph ((unsigned char) character);
        if (glyph == nullptr)
            continue;

        const auto& rows = large ? glyph->large : glyph->small;
        const int cellX = (int) (number % pixelFontGlyphsPerRow) * glyphWidth;
        const int cellY = (int) (number / pixelFontGlyphsPerRow) * pixelFontCellHeight;
        for (int row = 0; row < pixelFontCellHeight; ++row)
            for (int column = 0; column < glyphWidth; ++column)
                if (rows[(size_t) row] & (0x80 >> column))
                    sheet.indices[(size_t) ((cellY + row) * sheet.width + cellX + column)] = white;
    }
    return sheet;
}

/** One letter a pixel, each letter a palette entry, every pixel repeated scale x scale times. */
template <typename ColourOfLetter, size_t numRows>
PaletteImage fromLetters (const std::string& letters, ColourOfLetter colourOf, const char* const (&rows)[numRows],
                          int width, int scale)
{
    PaletteImage image;
    image.width = width * scale;
    image.height = (int) numRows * scale;
    for (char letter : letters)
    {
        const auto argb = colourOf (letter);
        image.palette.push_back ({ (uint8_t) (argb >> 16), (uint8_t) (argb >> 8), (uint8_t) argb, (uint8_t) (argb >> 24) });
    }
    for (const char* row : rows)
        for (int repeat = 0; repeat < scale; ++repeat)
            for (int x = 0; x < image.width; ++x)
                image.indices.push_back ((uint8_t) letters.find (row[x / scale]));
    return image;
}

PaletteImage knob()
{
    return fromLetters ("TBDGW", PixelArtTables::knobColour, PixelArtTables::knobRows, PixelArtTables::knobWidth, 1);
}

bool writeIcons (const std::string& folder)
{
    std::error_code error;
    std::filesystem::create_directories (folder + "/icons", error);
    for (const int size : PixelArtTables::iconPixelSizes)
    {
        const auto icon = fromLetters ("TKFDLGR", PixelArtTables::iconColour, PixelArtTables::iconRows,
                                       PixelArtTables::iconSize, size / PixelArtTables::iconSize);
        const auto name = std::to_string (size) + "x" + std::to_string (size) + ".png";
        if (! writePng (folder + "/icons/" + name, icon))
            return false;
    }
    return true;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }

    const std::string folder = argv[1];
    const bool ok = writePng (folder + "/pixelFONT1.png", fontSheet (6, false))
                 && writePng (folder + "/pixelFONT2.png", fontSheet (8, true))
                 && writePng (folder + "/Mackie1402vlzPROblack.png", knob())
                 && writeRgbPng (folder + "/Quillbeck.png", PanelArtwork::width, PanelArtwork::height, PanelArtwork::draw())
                 && writeIcons (folder);
    if (! ok)
        std::fprintf (stderr, "could not write the resources into %s\n", folder.c_str());
    return ok ? 0 : 1;
}
