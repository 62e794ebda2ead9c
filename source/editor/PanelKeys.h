#pragma once

#include "editor/PanelControls.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

/** The panel's keyboard shortcuts: one table, which the panel follows and the options page and
    the guide list. With the take's keys on (Tab, in the sample view) the letter keys play the
    take instead (TakeKeys); Space, the arrows, Delete, Insert, Tab and the Ctrl keys stay
    shortcuts. */
namespace PanelKeys
{
enum class Command
{
    none,
    playStop,     // Space
    record,       // R
    monitor,      // M
    saveIff,      // Ctrl+S
    saveRaw,      // Ctrl+Shift+S (SAVE WAV when 8-BIT WAV is on)
    startBack,    // Left: the start point one byte back (Shift: 256, as SNAP)
    startForward, // Right
    noteUp,       // Up
    noteDown,     // Down
    clear,        // Delete
    takeKeys,     // Tab: the keys play the take, or are shortcuts again
    guide,        // F1: the user guide
    undo,         // Ctrl+Z: the take's last tool taken back
    setMark       // Insert: the take now in the set or out of it
};

struct Shortcut
{
    Command command;
    const char* keys; // as the options page shows them
    /** The panel button it presses (a press of that button, only while the button is active). */
    std::optional<PanelCommand> button;
    /** What the options page lists it as; nullptr: the button's caption. */
    const char* what = nullptr;
    /** Listed as one entry with the next row: both keys, "LEFT/RIGHT", and this row's words. */
    bool listedWithNext = false;

    /** As listed, with the caption its button shows now (see PanelControls::captionNow). */
    juce::String listedAs (bool saveWavOn) const
    {
        return what != nullptr ? juce::String (what) : PanelControls::captionNow (*button, saveWavOn);
    }
};

inline constexpr Shortcut shortcuts[] {
    { Command::playStop, "SPACE", PanelCommand::play, "PLAY/STOP" },
    { Command::record, "R", PanelCommand::record },
    { Command::monitor, "M", PanelCommand::monitor },
    { Command::saveIff, "CTRL+S", PanelCommand::saveIff },
    { Command::undo, "CTRL+Z", {}, "UNDO" }, // listed here, where the three lines have room
    { Command::saveRaw, "CTRL+SHIFT+S", PanelCommand::saveRaw },
    { Command::startBack, "LEFT", {}, "START -/+1 (256)", true },
    { Command::startForward, "RIGHT", {}, "START +1/+256" },
    { Command::noteUp, "UP", {}, "NOTE +/-1", true },
    { Command::noteDown, "DOWN", {}, "NOTE -1" },
    { Command::clear, "DEL", PanelCommand::clear },
    { Command::takeKeys, "TAB", {}, "KEYS PLAY THE TAKE" },
    { Command::guide, "F1", {}, "GUIDE" },
    { Command::setMark, "INS", PanelCommand::setMark },
};

/** The table's row of a command (none has no row: nullptr). */
inline const Shortcut* shortcutOf (Command command) noexcept
{
    for (const auto& shortcut : shortcuts)
        if (shortcut.command == command)
            return &shortcut;
    return nullptr;
}

/** The list as lines of at most maxCharacters: "SPACE PLAY/STOP  R RECORD  ...", entries two
    spaces apart, never split; CTRL+SHIFT+S is SAVE WAV while 8-BIT WAV is on. */
inline juce::StringArray listedInLines (int maxCharacters, bool saveWavOn = false)
{
    juce::StringArray lines;
    juce::String line;
    for (size_t row = 0; row < std::size (shortcuts); ++row)
    {
        const auto& shortcut = shortcuts[row];
        auto keys = juce::String (shortcut.keys);
        if (shortcut.listedWithNext && row + 1 < std::size (shortcuts))
            keys << "/" << shortcuts[++row].keys;
        const auto entry = keys + " " + shortcut.listedAs (saveWavOn);
        if (line.isNotEmpty() && line.length() + 2 + entry.length() > maxCharacters)
        {
            lines.add (line);
            line.clear();
        }
        line += (line.isEmpty() ? "" : "  ") + entry;
    }
    if (line.isNotEmpty())
        lines.add (line);
    return lines;
}

/** The command of a key press. Letters count in either case; R and M without Ctrl or Alt. */
inline Command commandFor (const juce::KeyPress& key)
{
    const auto modifiers = key.getModifiers();
    const int code = key.getKeyCode();
    const bool ctrl = modifiers.isCtrlDown() || modifiers.isCommandDown();
    if (ctrl && ! modifiers.isAltDown() && (code == 'S' || code == 's'))
        return modifiers.isShiftDown() ? Command::saveRaw : Command::saveIff;
    if (ctrl && ! modifiers.isAltDown() && ! modifiers.isShiftDown() && (code == 'Z' || code == 'z'))
        return Command::undo;
    if (ctrl || modifiers.isAltDown())
        return Command::none;

    if (code == juce::KeyPress::spaceKey) return Command::playStop;
    if (code == 'r' || code == 'R') return Command::record;
    if (code == 'm' || code == 'M') return Command::monitor;
    if (code == juce::KeyPress::leftKey) return Command::startBack;
    if (code == juce::KeyPress::rightKey) return Command::startForward;
    if (code == juce::KeyPress::upKey) return Command::noteUp;
    if (code == juce::KeyPress::downKey) return Command::noteDown;
    if (code == juce::KeyPress::deleteKey) return Command::clear;
    if (code == juce::KeyPress::tabKey) return Command::takeKeys;
    if (code == juce::KeyPress::insertKey) return Command::setMark;
    if (code == juce::KeyPress::F1Key) return Command::guide;
    return Command::none;
}
} // namespace PanelKeys
