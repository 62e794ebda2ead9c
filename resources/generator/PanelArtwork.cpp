#include "PanelArtwork.h"

#include "PixelArtTables.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace PanelArtwork
{
namespace
{
struct Rgb
{
    uint8_t r, g, b;
};

constexpr Rgb rgb (uint32_t hex) { return { (uint8_t) (hex >> 16), (uint8_t) (hex >> 8), (uint8_t) hex }; }

class Canvas
{
public:
    Canvas() : pixels ((size_t) (width * height * 3), 0) {}

    void set (int x, int y, Rgb c)
    {
        if (x < 0 || y < 0 || x >= width || y >= height)
            return;
        auto* p = &pixels[(size_t) ((y * width + x) * 3)];
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
    }

    void fill (int x, int y, int w, int h, Rgb c)
    {
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i)
                set (i, j, c);
    }

    /** A raised (light top-left) or sunken (dark top-left) frame of the given thickness just
        outside the rectangle (x, y, w, h). */
    void bevel (int x, int y, int w, int h, int thickness, bool raised)
    {
        const Rgb light = rgb (0x8A93B8), dark = rgb (0x070910);
        const Rgb topLeft = raised ? light : dark, bottomRight = raised ? dark : light;
        for (int t = 1; t <= thickness; ++t)
        {
            fill (x - t, y - t, w + 2 * t, 1, topLeft);
            fill (x - t, y - t, 1, h + 2 * t, topLeft);
            fill (x - t, y + h + t - 1, w + 2 * t, 1, bottomRight);
            fill (x + w + t - 1, y - t, 1, h + 2 * t, bottomRight);
        }
    }

    /** Text in the 8 x 8 (or 6 x 8) glyphs, each glyph pixel a scale x scale block. */
    void text (const std::string& s, int x, int y, int scale, bool large, Rgb c)
    {
        const int cell = large ? 8 : 6;
        for (char ch : s)
        {
            for (const auto& glyph : PixelArtTables::glyphs)
                if (glyph.character == (char32_t) (unsigned char) ch)
                    for (int row = 0; row < 8; ++row)
                        for (int col = 0; col < cell; ++col)
                            if ((large ? glyph.large : glyph.small)[(size_t) row] & (0x80 >> col))
                                fill (x + col * scale, y + row * scale, scale, scale, c);
            x += cell * scale;
        }
    }

    std::vector<uint8_t> pixels;
};

/** An ordered 2 x 2 dither between two colours, so flat areas read as Amiga-era texture. */
void dither (Canvas& c, int x, int y, int w, int h, Rgb a, Rgb b)
{
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i)
            c.set (i, j, ((i + j) & 1) != 0 && (j & 1) == 0 ? b : a);
}

void screw (Canvas& c, int x, int y)
{
    c.fill (x, y, 5, 5, rgb (0x5A6280));
    c.fill (x + 1, y + 1, 3, 3, rgb (0x9AA3C8));
    c.fill (x + 1, y + 2, 3, 1, rgb (0x2A3048));
}

void logo (Canvas& c)
{
    // Copper bars behind the name: a strip of colour bands, as the Amiga's copper would paint.
    const uint32_t bars[] = { 0x1B1F3A, 0x2B1F4A, 0x45205A, 0x6A2260, 0x93305A, 0xB84A48, 0xD77038,
                              0xE9A03A, 0xF2CC58, 0xE9A03A, 0xD77038, 0xB84A48, 0x93305A, 0x6A2260,
                              0x45205A, 0x2B1F4A, 0x1B1F3A };
    const int top = 4;
    for (int i = 0; i < 17; ++i)
        c.fill (150, top + 2 * i, 300, 2, rgb (bars[i]));
    c.bevel (150, top, 300, 34, 1, false);

    // QUILLBECK in the 8 x 8 glyphs at triple size, with a hard drop shadow.
    const std::string name = "QUILLBECK";
    const int scale = 3;
    const int textWidth = (int) name.size() * 8 * scale;
    const int x = (width - textWidth) / 2;
    c.text (name, x + 2, top + 2 + 2, scale, true, rgb (0x0A0B14));
    c.text (name, x, top + 2, scale, true, rgb (0xF7F3E3));
}
} // namespace

std::vector<uint8_t> draw()
{
    Canvas c;

    // Upper panel: a cool slate plate with a light rim.
    dither (c, 0, 0, width, 231, rgb (0x2C3350), rgb (0x323A5A));
    c.fill (0, 0, width, 1, rgb (0x8A93B8));
    c.fill (0, 0, 1, 231, rgb (0x8A93B8));
    c.fill (width - 1, 0, 1, 231, rgb (0x0B0D16));
    c.fill (0, 230, width, 1, rgb (0x0B0D16));

    logo (c);

    // The display block: scope, tracker row and the two text bars in one sunken frame, with
    // dark separators in the one-pixel gaps between them.
    c.fill (50, 39, 500, 106, rgb (0x0A0C14));
    c.bevel (50, 39, 500, 106, 2, false);
    c.bevel (48, 37, 504, 110, 1, true);

    // The note grid.
    c.fill (52, 144, 496, 54, rgb (0x14182A));
    c.bevel (52, 144, 496, 54, 1, false);

    // The transport row gets a shallow raised ledge.
    c.bevel (58, 198, 484, 18, 1, true);

    // Slots behind the gain-slider tracks (the tracks are 4 wide at x 41 and x 555).
    for (int trackX : { 41, 555 })
    {
        c.fill (trackX - 2, 38, 8, 179, rgb (0x070910));
        c.bevel (trackX - 2, 38, 8, 179, 1, false);
    }
    // Labels under the slots.
    c.text ("IN", 37, 218, 1, false, rgb (0xEFE4C8));
    c.text ("OUT", 552, 218, 1, false, rgb (0xEFE4C8));

    screw (c, 4, 4);
    screw (c, width - 9, 4);
    screw (c, 4, 221);

    // Lower band of the sample view: darker, with a frame around the waveform.
    dither (c, 0, 231, width, 80, rgb (0x1A1E31), rgb (0x1E2338));
    c.fill (0, 231, width, 1, rgb (0x5A6280));
    c.fill (0, height - 1, width, 1, rgb (0x0B0D16));
    c.fill (51, 237, 498, 40, rgb (0x000D08));
    c.bevel (51, 237, 498, 40, 2, false);

    // START and ZOOM left of their sliders, with slots behind the tracks.
    c.text ("START", 58, 284, 1, false, rgb (0xFFDD00));
    c.text ("ZOOM", 64, 296, 1, false, rgb (0x00FF77));
    for (int y : { 284, 296 })
        c.bevel (96, y, 452, 8, 1, false);

    screw (c, 4, 300);
    screw (c, width - 9, 300);
    return c.pixels;
}
} // namespace PanelArtwork
