#pragma once

// The characters of the pixel fonts in sheet order: a character's position here is its glyph
// number (sheet row = number / 53, column = number % 53). The 17 blanks pad the first row so the
// lowercase letters begin the second; a blank is always found at its first position, 36.
inline constexpr char pixelFontCharsetText[] =
    "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"
    "                 "
    "abcdefghijklmnopqrstuvwxyz .,:|#%/-+@!?()[]"
    "'\\\"><"
    "*=_";

inline constexpr int pixelFontGlyphsPerRow = 53;
inline constexpr int pixelFontCellHeight = 8;

static_assert (sizeof (pixelFontCharsetText) - 1 == 104, "the sheets hold 104 positions");
