#pragma once

// The 600 x 311 panel artwork, drawn from code: logo, frames, slots, the lower band and labels.
// Its geometry follows the panel layout (scope 50,40 500x70; tracker row y 111; status and info
// bars y 122 and 133; note grid 54..546 x 146..196; transport row y 200; gain slider tracks at
// x 41 and 555; sample view from y 231 with the waveform at 51,237 498x40 and the START and ZOOM
// sliders at y 284 and 296).

#include <cstdint>
#include <vector>

namespace PanelArtwork
{
inline constexpr int width = 600;
inline constexpr int height = 311;

/** RGB pixels, rows top first, 3 bytes a pixel. */
std::vector<uint8_t> draw();
} // namespace PanelArtwork
