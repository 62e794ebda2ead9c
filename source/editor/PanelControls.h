#pragma once

#include "editor/PanelLayout.h"
#include "widgets/Palette.h"
#include "widgets/PixelButton.h"

#include <juce_core/juce_core.h>

#include <cstddef>

// The panel's buttons, one row each: where it sits (its place's name is the name tests and
// scripts find it by), its caption, font and colours, what a click does and when it can be
// clicked. The panel builds its buttons from the first table, in its order (the order they are
// drawn in), the options page from the second; the shortcuts give the same commands. Adding a
// button is one row here and one case in its page's run().

/** What a click on a button of the table does. */
enum class PanelCommand
{
    pal,
    ntsc,
    monitor,
    record,
    play,
    saveIff,
    saveRaw, // SAVE WAV when 8-bit WAV is on
    clear,
    protracker,
    oktalyzer,
    octamed,
    zoom,
    options
};

enum class CaptionFont { small, large };

/** When a button can be clicked (otherwise it is drawn dark and ignores clicks). */
enum class ActiveWhen
{
    always,
    notPlaying,       // MONITOR: playback pauses monitoring
    takeNotRecording, // PLAY
    takeAtRest,       // SAVE and CLEAR: a take, neither recording nor playing
    notRecording,     // LOAD
    midiAboveLowest,  // MIDI C1 "<"
    midiBelowHighest  // MIDI C1 ">"
};

/** What the panel is doing, as far as a button's ActiveWhen asks. */
struct PanelActivity
{
    bool hasTake = false;
    bool recording = false;
    bool playing = false;
    bool midiAtLowest = false;
    bool midiAtHighest = false;

    constexpr bool allows (ActiveWhen when) const noexcept
    {
        switch (when)
        {
            case ActiveWhen::always: return true;
            case ActiveWhen::notPlaying: return ! playing;
            case ActiveWhen::takeNotRecording: return hasTake && ! recording;
            case ActiveWhen::takeAtRest: return hasTake && ! recording && ! playing;
            case ActiveWhen::notRecording: return ! recording;
            case ActiveWhen::midiAboveLowest: return ! midiAtLowest;
            case ActiveWhen::midiBelowHighest: return ! midiAtHighest;
        }
        return true;
    }
};

/** What both tables' rows have in common. */
namespace ControlRows
{
/** A table in the order of its commands, so that a command is its row's index. */
template <typename Row, std::size_t N>
constexpr bool inCommandOrder (const Row (&rows)[N]) noexcept
{
    for (std::size_t i = 0; i < N; ++i)
        if ((std::size_t) rows[i].command != i)
            return false;
    return true;
}

/** Gives a button its row's caption, font and colours. */
template <typename Row>
void styleButton (PixelButton& button, const Row& row, PixelFont* smallFont, PixelFont* largeFont)
{
    button.setup (row.font == CaptionFont::small ? smallFont : largeFont, row.caption, juce::Colour (row.captionColour),
                  juce::Colour (row.litColour));
}
} // namespace ControlRows

struct PanelControl
{
    PanelCommand command;
    PanelPlace place;
    const char* caption;
    CaptionFont font;
    juce::uint32 captionColour;
    juce::uint32 litColour;
    ActiveWhen active;
    bool overTheNoteGrid; // added after the notes: OPT, which shows the options page in their place
};

namespace PanelControls
{
using namespace Palette;
inline constexpr PanelControl table[] {
    { PanelCommand::pal, PanelLayout::pal, "PAL", CaptionFont::large, captionCream, litBlue, ActiveWhen::always, false },
    { PanelCommand::ntsc, PanelLayout::ntsc, "NTSC", CaptionFont::large, captionCream, litBlue, ActiveWhen::always, false },
    { PanelCommand::monitor, PanelLayout::monitor, "MONITOR", CaptionFont::small, captionCream, litBlue, ActiveWhen::notPlaying, false },
    { PanelCommand::record, PanelLayout::record, "RECORD", CaptionFont::small, captionCream, alertRed, ActiveWhen::always, false },
    { PanelCommand::play, PanelLayout::play, "PLAY", CaptionFont::large, captionCream, playGreen, ActiveWhen::takeNotRecording, false },
    { PanelCommand::saveIff, PanelLayout::saveIff, "SAVE IFF", CaptionFont::large, captionCream, fileBlue, ActiveWhen::takeAtRest, false },
    { PanelCommand::saveRaw, PanelLayout::saveRaw, "SAVE RAW", CaptionFont::large, captionCream, fileBlue, ActiveWhen::takeAtRest, false },
    { PanelCommand::clear, PanelLayout::clear, "CLEAR", CaptionFont::large, captionCream, fileBlue, ActiveWhen::takeAtRest, false },
    { PanelCommand::protracker, PanelLayout::protracker, "PROTRACKER", CaptionFont::large, captionCream, litBlue, ActiveWhen::always, false },
    { PanelCommand::oktalyzer, PanelLayout::oktalyzer, "OKTALYZER", CaptionFont::large, captionCream, litBlue, ActiveWhen::always, false },
    { PanelCommand::octamed, PanelLayout::octamed, "OCTAMED", CaptionFont::large, captionCream, litBlue, ActiveWhen::always, false },
    { PanelCommand::zoom, PanelLayout::zoom, "X2", CaptionFont::large, white, litBlue, ActiveWhen::always, false },
    { PanelCommand::options, PanelLayout::options, "OPT", CaptionFont::small, white, litBlue, ActiveWhen::always, true },
};

inline constexpr int count = (int) std::size (table);
static_assert (ControlRows::inCommandOrder (table));

/** The caption a button shows now: the second save button writes 8-bit WAV when that setting is
    on, and says so. */
inline juce::String captionNow (PanelCommand command, bool saveWavOn)
{
    if (command == PanelCommand::saveRaw && saveWavOn)
        return "SAVE WAV";
    return table[(size_t) command].caption;
}
} // namespace PanelControls

/** What a click on a button of the options page does. */
enum class OptionCommand
{
    amigaOff,
    a500,
    a1200,
    led,
    midiDown,
    midiValue, // back to the default MIDI note for C-1
    midiUp,
    keys,      // the shortcuts listed in place of the rows
    trigger,
    ptSafe,
    load,
    saveWav
};

struct OptionControl
{
    OptionCommand command;
    PanelPlace place;
    const char* caption;
    CaptionFont font;
    juce::uint32 captionColour;
    juce::uint32 litColour;
    ActiveWhen active;
};

namespace OptionControls
{
using namespace Palette;
namespace Rows = PanelLayout::OptionsPageRows;
inline constexpr OptionControl table[] {
    { OptionCommand::amigaOff, Rows::modelOff, "OFF", CaptionFont::large, captionCream, litBlue, ActiveWhen::always },
    { OptionCommand::a500, Rows::a500, "A500", CaptionFont::large, captionCream, litBlue, ActiveWhen::always },
    { OptionCommand::a1200, Rows::a1200, "A1200", CaptionFont::large, captionCream, litBlue, ActiveWhen::always },
    { OptionCommand::led, Rows::led, "LED", CaptionFont::large, captionCream, litBlue, ActiveWhen::always },
    { OptionCommand::midiDown, Rows::midiDown, "<", CaptionFont::large, captionCream, litBlue, ActiveWhen::midiAboveLowest },
    { OptionCommand::midiValue, Rows::midiValue, "48", CaptionFont::large, captionCream, litBlue, ActiveWhen::always },
    { OptionCommand::midiUp, Rows::midiUp, ">", CaptionFont::large, captionCream, litBlue, ActiveWhen::midiBelowHighest },
    { OptionCommand::keys, Rows::keys, "KEYS", CaptionFont::large, captionCream, litBlue, ActiveWhen::always },
    { OptionCommand::trigger, Rows::trigger, "ON", CaptionFont::large, captionCream, litBlue, ActiveWhen::always },
    { OptionCommand::ptSafe, Rows::ptSafe, "PT SAFE", CaptionFont::large, captionCream, litBlue, ActiveWhen::always },
    { OptionCommand::load, Rows::load, "LOAD", CaptionFont::large, captionCream, litBlue, ActiveWhen::notRecording },
    { OptionCommand::saveWav, Rows::saveWav, "8-BIT WAV", CaptionFont::large, captionCream, litBlue, ActiveWhen::always },
};

inline constexpr int count = (int) std::size (table);
static_assert (ControlRows::inCommandOrder (table));
} // namespace OptionControls
