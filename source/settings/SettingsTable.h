#pragma once

#include <array>
#include <cstddef>

/** Every setting the processor stores beside its parameters, in the order the state block writes
    them. A new setting is one enumerator here and one row in settingsTable. */
enum class Setting : int
{
    zoomed,       // the panel's 2x switch
    monitor,      // the user's monitoring switch
    recordLimit,  // which tracker's sample length ends a recording (RecordLimit)
    amigaModel,   // the output model heard while monitoring and playing (AmigaOutputFilter::Model)
    ledFilter,    // the model's LED filter
    trigger,      // a recording waits for the input to reach the trigger level
    triggerLevel, // dBFS of the mono input after the input gain
    preRollMs,    // milliseconds kept before the sample that fired the trigger
    ptSafe,       // saved files get an even length and a zero first word
    saveWav,      // the second save button writes 8-bit WAV instead of raw bytes
    midiBaseNote, // the MIDI note that plays C-1, the lowest of the take's three octaves
    trimLevel,    // TRIM's level, dB below the saved part's peak
    fadeMs,       // FADE IN and FADE OUT's length
    crossfadeMs,  // XFADE's length
    sampling,     // how the hold takes its levels from the input (Sampling)
    dither,       // recordings are quantised with TPDF dither (Dither)
    chipMemory,   // the Amiga whose chip memory the set is measured against (ChipMemory)
    kitSlots,     // a kit's takes in slots as long as the longest, not packed
    count
};

/** How a setting's attribute is read back from a state block, and what a value set from
    anywhere else is brought to. */
enum class SettingReading
{
    flag,       // "1" is on; any other text, or none, is off
    anyInteger, // a decimal integer taken as it is, without a range check
    choice,     // a decimal integer; one outside [minimum, maximum] gives the default
    clamped     // a number (text that is none gives the default), brought into [minimum, maximum]
};

/** The form a value takes in the processor and in the state block. */
enum class SettingType
{
    flag,    // written "1" or "0"
    integer, // written as a decimal integer
    level    // a single-precision number, written as JUCE writes a double
};

/** One stored setting: everything the state writer, the reader, the clamps and the panel need. */
struct SettingDeclaration
{
    Setting setting;
    const char* attribute;
    SettingType type;
    SettingReading reading;
    double defaultValue;
    double minimum;
    double maximum;
    bool writtenOnlyWhenChanged; // settings added after the first release: absent at their default
};

inline constexpr std::array<SettingDeclaration, (size_t) Setting::count> settingsTable { {
    // setting                 attribute       type                  reading                      default minimum maximum only-when-changed
    { Setting::zoomed,       "zoomed",       SettingType::flag,    SettingReading::flag,        0,      0,      1,      false },
    { Setting::monitor,      "monitor",      SettingType::flag,    SettingReading::flag,        0,      0,      1,      false },
    { Setting::recordLimit,  "recLimit",     SettingType::integer, SettingReading::anyInteger,  1,      0,      2,      false },
    { Setting::amigaModel,   "amigaModel",   SettingType::integer, SettingReading::choice,      0,      0,      2,      true },
    { Setting::ledFilter,    "ledFilter",    SettingType::flag,    SettingReading::flag,        0,      0,      1,      true },
    { Setting::trigger,      "trigger",      SettingType::flag,    SettingReading::flag,        0,      0,      1,      true },
    { Setting::triggerLevel, "triggerLevel", SettingType::level,   SettingReading::clamped,     -30,    -60,    0,      true },
    { Setting::preRollMs,    "preRollMs",    SettingType::integer, SettingReading::clamped,     50,     0,      500,    true },
    { Setting::ptSafe,       "ptSafe",       SettingType::flag,    SettingReading::flag,        0,      0,      1,      true },
    { Setting::saveWav,      "saveWav",      SettingType::flag,    SettingReading::flag,        0,      0,      1,      true },
    { Setting::midiBaseNote, "midiBaseNote", SettingType::integer, SettingReading::clamped,     48,     0,      92,     true },
    { Setting::trimLevel,    "trimLevel",    SettingType::level,   SettingReading::clamped,     -48,    -90,    -6,     true },
    { Setting::fadeMs,       "fadeMs",       SettingType::integer, SettingReading::clamped,     10,     1,      600000, true },
    { Setting::crossfadeMs,  "crossfadeMs",  SettingType::integer, SettingReading::clamped,     10,     1,      1000,   true },
    { Setting::sampling,     "sampling",     SettingType::integer, SettingReading::choice,      0,      0,      1,      true },
    { Setting::dither,       "dither",       SettingType::flag,    SettingReading::flag,        0,      0,      1,      true },
    { Setting::chipMemory,   "chipMemory",   SettingType::integer, SettingReading::choice,      0,      0,      2,      true },
    { Setting::kitSlots,     "kitSlots",     SettingType::flag,    SettingReading::flag,        0,      0,      1,      true },
} };

/** The declaration of a setting. */
constexpr const SettingDeclaration& declarationOf (Setting setting) noexcept
{
    return settingsTable[(size_t) setting];
}

// The table is indexed by the enumerators: each row must stand in its enumerator's place.
constexpr bool settingsTableIsInOrder() noexcept
{
    for (size_t i = 0; i < settingsTable.size(); ++i)
        if ((size_t) settingsTable[i].setting != i)
            return false;
    return true;
}
static_assert (settingsTableIsInOrder(), "settingsTable rows must follow the Setting enumerators");
