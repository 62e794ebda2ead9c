#pragma once

#include "editor/PanelLayout.h"
#include "widgets/Palette.h"
#include "widgets/PixelButton.h"

#include <juce_core/juce_core.h>

#include <cstddef>

// The panel's buttons, one row each: where it sits (its place's name is the name tests and
// scripts find it by), its caption, font and colours, what a click does, when it can be
// clicked, and the help shown when the pointer rests on it. The panel builds its buttons from the first table, in its order (the order they are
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
    options,
    dither,     // recordings quantised with TPDF dither
    setMark,    // the take now in the set or out of it
    chipMemory, // the set's size against the Amiga chosen; a click chooses the next
    saveModule,
    saveKit,
    kitSlots    // a kit's slots as long as the longest take, or packed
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

/** When a button is in sight at all. */
enum class ShownWhen
{
    always,
    historyHasTakes, // SET, as the take history's buttons
    setHasTakes      // what acts on the set
};

/** What the panel is doing, as far as a button's ActiveWhen asks. */
struct PanelActivity
{
    bool hasTake = false;
    bool recording = false;
    bool playing = false;
    bool midiAtLowest = false;
    bool midiAtHighest = false;
    bool historyHasTakes = false;
    bool setHasTakes = false;

    constexpr bool shows (ShownWhen when) const noexcept
    {
        return when == ShownWhen::always || (when == ShownWhen::historyHasTakes && historyHasTakes)
            || (when == ShownWhen::setHasTakes && setHasTakes);
    }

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
    const char* tip;      // hover help
    ShownWhen shown = ShownWhen::always;
};

namespace PanelControls
{
using namespace Palette;
inline constexpr PanelControl table[] {
    { PanelCommand::pal, PanelLayout::pal, "PAL", CaptionFont::large, captionCream, litBlue, ActiveWhen::always, false,
      "PAL CLOCK: THE RATES A EUROPEAN AMIGA PLAYS AT" },
    { PanelCommand::ntsc, PanelLayout::ntsc, "NTSC", CaptionFont::large, captionCream, litBlue, ActiveWhen::always, false,
      "NTSC CLOCK: THE RATES AN AMERICAN AMIGA PLAYS AT" },
    { PanelCommand::monitor, PanelLayout::monitor, "MONITOR", CaptionFont::small, captionCream, litBlue, ActiveWhen::notPlaying, false,
      "HEAR THE INPUT AS THE AMIGA WILL PLAY IT" },
    { PanelCommand::record, PanelLayout::record, "RECORD", CaptionFont::small, captionCream, alertRed, ActiveWhen::always, false,
      "RECORD AT THE NOTE'S RATE, UP TO THE TRACKER'S LENGTH" },
    { PanelCommand::play, PanelLayout::play, "PLAY", CaptionFont::large, captionCream, playGreen, ActiveWhen::takeNotRecording, false,
      "PLAY THE TAKE FROM START, AS THE TRACKER WILL" },
    { PanelCommand::saveIff, PanelLayout::saveIff, "SAVE IFF", CaptionFont::large, captionCream, fileBlue, ActiveWhen::takeAtRest, false,
      "SAVE AN IFF 8SVX FILE: TRACKERS LOAD IT AT ITS PITCH" },
    { PanelCommand::saveRaw, PanelLayout::saveRaw, "SAVE RAW", CaptionFont::large, captionCream, fileBlue, ActiveWhen::takeAtRest, false,
      "SAVE THE BARE SIGNED BYTES (8-BIT WAV: SEE OPT)" },
    { PanelCommand::clear, PanelLayout::clear, "CLEAR", CaptionFont::large, captionCream, fileBlue, ActiveWhen::takeAtRest, false,
      "PUT THE TAKE AWAY; TAKE < BRINGS IT BACK" },
    { PanelCommand::protracker, PanelLayout::protracker, "PROTRACKER", CaptionFont::large, captionCream, litBlue, ActiveWhen::always, false,
      "STOP RECORDING AT PROTRACKER'S 131070 BYTES" },
    { PanelCommand::oktalyzer, PanelLayout::oktalyzer, "OKTALYZER", CaptionFont::large, captionCream, litBlue, ActiveWhen::always, false,
      "STOP RECORDING AT OKTALYZER'S 130560 BYTES" },
    { PanelCommand::octamed, PanelLayout::octamed, "OCTAMED", CaptionFont::large, captionCream, litBlue, ActiveWhen::always, false,
      "NO LENGTH LIMIT: STOP THE RECORDING YOURSELF" },
    { PanelCommand::zoom, PanelLayout::zoom, "X2", CaptionFont::large, white, litBlue, ActiveWhen::always, false,
      "THE PANEL AT DOUBLE SIZE" },
    { PanelCommand::options, PanelLayout::options, "OPT", CaptionFont::small, white, litBlue, ActiveWhen::always, true,
      "OPTIONS: AMIGA OUTPUT, MIDI, TRIGGER, FILES, KEYS" },
    { PanelCommand::dither, PanelLayout::dither, "DITHER", CaptionFont::small, white, litBlue, ActiveWhen::notRecording, false,
      "RECORD WITH TPDF DITHER: QUIET SOUNDS HISS, NOT BUZZ" },
    { PanelCommand::setMark, PanelLayout::setMark, "SET", CaptionFont::small, white, litBlue, ActiveWhen::takeNotRecording, false,
      "PUT THE TAKE IN THE SET FOR A MODULE OR A KIT, OR TAKE IT OUT", ShownWhen::historyHasTakes },
    { PanelCommand::chipMemory, PanelLayout::chipMemory, "", CaptionFont::small, statusGreen, litBlue, ActiveWhen::always, false,
      "THE SET'S MODULE IN CHIP MEMORY: CLICK FOR 512K, 1M OR 2M", ShownWhen::setHasTakes },
    { PanelCommand::saveModule, PanelLayout::saveModule, "MOD", CaptionFont::small, white, fileBlue, ActiveWhen::notRecording, false,
      "SAVE THE SET AS A PROTRACKER MODULE THAT PLAYS EACH TAKE", ShownWhen::setHasTakes },
    { PanelCommand::saveKit, PanelLayout::saveKit, "KIT", CaptionFont::small, white, fileBlue, ActiveWhen::notRecording, false,
      "SAVE THE SET AS ONE SAMPLE, EACH TAKE AT A 9XX OFFSET", ShownWhen::setHasTakes },
    { PanelCommand::kitSlots, PanelLayout::kitSlots, "EVEN", CaptionFont::small, white, litBlue, ActiveWhen::notRecording, false,
      "KIT SLOTS AS LONG AS THE LONGEST TAKE: EVEN 9XX STEPS", ShownWhen::setHasTakes },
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
    saveWav,
    sampling // HOLD or CLEAN
};

struct OptionControl
{
    OptionCommand command;
    PanelPlace place;
    const char* caption;
    const char* captionOff; // what a switch says while off; nullptr: its caption
    CaptionFont font;
    juce::uint32 captionColour;
    juce::uint32 litColour;
    ActiveWhen active;
    bool toggle;     // stays lit while on (drawn with a lamp); else an action
    const char* tip; // hover help
};

namespace OptionControls
{
using namespace Palette;
namespace Rows = PanelLayout::OptionsPageRows;
inline constexpr OptionControl table[] {
    { OptionCommand::amigaOff, Rows::modelOff, "OFF", nullptr, CaptionFont::large, captionCream, litBlue, ActiveWhen::always, true,
      "AMIGA OUT OFF: HEAR THE BYTES WITHOUT AN AMIGA'S FILTER" },
    { OptionCommand::a500, Rows::a500, "A500", nullptr, CaptionFont::large, captionCream, litBlue, ActiveWhen::always, true,
      "HEAR THE TAKE THROUGH AN A500'S OUTPUT FILTER" },
    { OptionCommand::a1200, Rows::a1200, "A1200", nullptr, CaptionFont::large, captionCream, litBlue, ActiveWhen::always, true,
      "HEAR THE TAKE THROUGH AN A1200'S OUTPUT FILTER" },
    { OptionCommand::led, Rows::led, "LED", nullptr, CaptionFont::large, captionCream, litBlue, ActiveWhen::always, true,
      "THE LED FILTER TOO, AS WITH THE POWER LIGHT BRIGHT" },
    { OptionCommand::midiDown, Rows::midiDown, "<", nullptr, CaptionFont::large, captionCream, litBlue, ActiveWhen::midiAboveLowest, false,
      "MIDI: A LOWER NOTE PLAYS C1" },
    { OptionCommand::midiValue, Rows::midiValue, "48", nullptr, CaptionFont::large, captionCream, litBlue, ActiveWhen::always, false,
      "THE MIDI NOTE THAT PLAYS C1; CLICK: BACK TO 48" },
    { OptionCommand::midiUp, Rows::midiUp, ">", nullptr, CaptionFont::large, captionCream, litBlue, ActiveWhen::midiBelowHighest, false,
      "MIDI: A HIGHER NOTE PLAYS C1" },
    { OptionCommand::keys, Rows::keys, "KEYS", nullptr, CaptionFont::large, captionCream, litBlue, ActiveWhen::always, true,
      "LIST THE KEYBOARD SHORTCUTS HERE" },
    { OptionCommand::trigger, Rows::trigger, "ON", "OFF", CaptionFont::large, captionCream, litBlue, ActiveWhen::always, true,
      "RECORD WAITS UNTIL THE INPUT REACHES THE LEVEL" },
    { OptionCommand::ptSafe, Rows::ptSafe, "PT SAFE", nullptr, CaptionFont::large, captionCream, litBlue, ActiveWhen::always, true,
      "PROTRACKER-SAFE FILES: EVEN LENGTH, SILENT FIRST WORD" },
    { OptionCommand::load, Rows::load, "LOAD", nullptr, CaptionFont::large, captionCream, litBlue, ActiveWhen::notRecording, false,
      "MAKE A TAKE OF AN AUDIO FILE (OR DROP ONE ON THE PANEL)" },
    { OptionCommand::saveWav, Rows::saveWav, "8-BIT WAV", nullptr, CaptionFont::large, captionCream, litBlue, ActiveWhen::always, true,
      "THE SECOND SAVE BUTTON WRITES 8-BIT WAV" },
    { OptionCommand::sampling, Rows::sampling, "CLEAN", "HOLD", CaptionFont::large, captionCream, litBlue, ActiveWhen::notRecording, true,
      "HOLD: RAW AND CRUNCHY; CLEAN: BAND-LIMITED, NO ALIASING" },
};

inline constexpr int count = (int) std::size (table);
static_assert (ControlRows::inCommandOrder (table));
} // namespace OptionControls

/** What a click on a button of the take tools' page does. */
enum class ToolCommand
{
    trim,
    fadeIn,
    fadeOut,
    boost,
    fixDc,
    crossfade,
    tune,
    undo
};

struct ToolControl
{
    ToolCommand command;
    PanelPlace place;
    const char* caption;
    const char* tip; // hover help
};

namespace ToolControls
{
namespace Rows = PanelLayout::ToolsPageRows;
inline constexpr ToolControl table[] {
    { ToolCommand::trim, Rows::trim, "TRIM", "START AND END IN TO THE SOUND (ITS LEVEL: SEE OPT)" },
    { ToolCommand::fadeIn, Rows::fadeIn, "FADE IN", "FADE THE SAVED PART IN OVER THE LENGTH" },
    { ToolCommand::fadeOut, Rows::fadeOut, "FADE OUT", "FADE THE SAVED PART OUT OVER THE LENGTH" },
    { ToolCommand::boost, Rows::boost, "BOOST", "PROTRACKER'S BOOST: BRIGHTER HIGHS" },
    { ToolCommand::fixDc, Rows::fixDc, "FIX DC", "REMOVE THE DC OFFSET (THE MEAN)" },
    { ToolCommand::crossfade, Rows::crossfade, "XFADE", "BLEND THE LOOP'S END INTO ITS START: NO CLICK" },
    { ToolCommand::tune, Rows::tune, "TUNE", "SAVE AT THE FINETUNE THAT PLAYS THE TAKE IN TUNE" },
    { ToolCommand::undo, Rows::undo, "UNDO", "TAKE BACK THE LAST TOOL (CTRL+Z)" },
};

inline constexpr int count = (int) std::size (table);
static_assert (ControlRows::inCommandOrder (table));
} // namespace ToolControls

/** The hover help of the controls that are not buttons of the two tables, by the name of
    their place (the note grid's buttons share one, "note_"). */
namespace OtherControlTips
{
struct Tip
{
    const char* name;
    const char* text;
};
inline constexpr Tip table[] {
    { "scope", "THE INPUT AS THE AMIGA WILL PLAY IT, WITH ITS LEVEL" },
    { "input_gain", "IN: THE INPUT'S GAIN BEFORE THE BYTES ARE MADE" },
    { "output_gain", "OUT: THE LEVEL YOU HEAR; THE BYTES STAY AS THEY ARE" },
    { "note_", "THE TRACKER NOTE: THE RATE THE TAKE IS MADE AT" },
    { "fine_down", "FINETUNE DOWN, AS A TRACKER'S SAMPLE FINETUNE" },
    { "fine_value", "THE FINETUNE; CLICK: BACK TO 0" },
    { "fine_up", "FINETUNE UP, AS A TRACKER'S SAMPLE FINETUNE" },
    { "take_back", "THE TAKE BEFORE THIS ONE" },
    { "take_number", "THIS TAKE AND HOW MANY ARE KEPT" },
    { "take_forward", "THE TAKE AFTER THIS ONE" },
    { "waveform", "THE TAKE; DRAG THE END (YELLOW, RIGHT) AND A LOOP'S CREAM MARKERS" },
    { "start", "WHERE PLAYING AND SAVED FILES BEGIN" },
    { "waveform_zoom", "ZOOM THE WAVEFORM DOWN TO SINGLE BYTES" },
    { "loop", "LOOP ALL THAT IS SAVED, OR NO LOOP" },
    { "norm", "NORMALISE TO FULL SCALE; AGAIN: AS RECORDED" },
    { "snap", "SNAP: START AND END IN 256-BYTE STEPS (9XX); ZERO: ON ZERO CROSSINGS" },
    { "tools", "THE TAKE'S TOOLS IN PLACE OF THE NOTES" },
    { "trim_level", "TRIM: HOW FAR BELOW THE PEAK THE SOUND BEGINS AND ENDS" },
    { "fade_length", "HOW LONG FADE IN AND FADE OUT TAKE" },
    { "xfade_length", "HOW LONG XFADE BLENDS (AT MOST HALF THE LOOP)" },
    { "fade_ms", "THE FADES' LENGTH; CLICK TO TYPE IT IN MS" },
    { "xfade_ms", "XFADE'S LENGTH; CLICK TO TYPE IT IN MS" },
    { "trigger_level", "THE LEVEL THAT STARTS A TRIGGERED RECORDING" },
    { "pre_roll", "HOW MUCH BEFORE THE TRIGGER THE TAKE KEEPS" },
};
} // namespace OtherControlTips
