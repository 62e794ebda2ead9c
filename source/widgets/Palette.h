#pragma once

#include <juce_graphics/juce_graphics.h>

/** Every colour of the panel, in one place: 32-bit ARGB values as juce::Colour takes them. */
namespace Palette
{
// The panel and its captions.
inline constexpr juce::uint32 panelBackground = 0xFF111122; // behind the artwork
inline constexpr juce::uint32 captionCream = 0xFFEFE4C8;    // button captions, labels, the info line
inline constexpr juce::uint32 litBlue = 0xFF639FAB;         // a lit switch, the gain sliders
inline constexpr juce::uint32 fileBlue = 0xFF0044CC;        // SAVE IFF, SAVE RAW, CLEAR lit
inline constexpr juce::uint32 playGreen = 0xFF007722;       // PLAY lit
inline constexpr juce::uint32 alertRed = 0xFFBB2200;        // RECORD lit, alert texts
inline constexpr juce::uint32 statusGreen = 0xFF00FF66;     // the status line
inline constexpr juce::uint32 sliderTrack = 0xFF13273B;     // the panel's slider tracks
inline constexpr juce::uint32 startYellow = 0xFFFFDD00;     // the start slider and marker
inline constexpr juce::uint32 white = 0xFFFFFFFF;

// The pixel button.
inline constexpr juce::uint32 buttonFill = 0xFF222233;
inline constexpr juce::uint32 buttonFillLit = 0xFF0044CC;
inline constexpr juce::uint32 buttonFillStyled = 0xFF7F7444; // the off fill once a button has its look
inline constexpr juce::uint32 buttonInactiveFill = 0xFF2F2400;
inline constexpr juce::uint32 buttonInactiveText = 0xFF3F3400;
inline constexpr juce::uint32 buttonOutlineOn = 0xFFA3CFD3;
inline constexpr juce::uint32 buttonOutlineOff = 0xFF444444;

// The pixel slider's own defaults.
inline constexpr juce::uint32 sliderFill = 0xFF003388;
inline constexpr juce::uint32 sliderTrackDefault = 0xFF111122;

// The two displays.
inline constexpr juce::uint32 displayBackground = 0xFF000D08;
inline constexpr juce::uint32 traceGreen = 0xFF00FF77;
inline constexpr juce::uint32 gridColour = 0x66005032;
inline constexpr juce::uint32 glowColour = 0x4000FF77;
inline constexpr juce::uint32 shade = 0x88000000; // over what is not saved
inline constexpr juce::uint32 meterRed = 0xFFFF2200;
inline constexpr juce::uint32 meterAmber = 0xFFFFAA00;
} // namespace Palette
