#pragma once

#include "amiga/AmigaRate.h"
#include "plugin/ParameterIds.h"
#include "takes/TakeTools.h"
#include "settings/SettingsTable.h"

#include <array>

/** Every option of `quillbeck convert`, one row each: its names, its value, its range and default
    (from the settings table and the parameters where the panel has the same thing) and its help
    line. The parser, --help, the manual page and the tests read this table. */
enum class ConvertOptionId
{
    note, noteIndex, fineTune, ntsc, pal, gain, tracker, trigger, preRoll, sampling, dither,
    start, end, trim, loop, fixDc, boost, fadeIn, fadeOut, crossfade, tune, normalise, ptSafe,
    format, output, outDir, module, kit, equalSlots, recursive, force, jobs, quiet, help, version
};

/** How an option's value is read. */
enum class ConvertValue
{
    none,    // a flag: it takes no value
    integer, // a whole number, optionally signed, within [minimum, maximum]
    decimal, // a number with an optional fraction (no exponent), within [minimum, maximum]
    text,    // a word the option reads itself (a note, a name, a path, START:END)
    optionalInteger, // a flag that may be given a whole number after '=' (--xfade=20)
    optionalDecimal  // the same with a decimal number (--trim=-40)
};

struct ConvertOptionRow
{
    ConvertOptionId id;
    const char* section;     // the heading it is listed under
    const char* longName;    // without the dashes
    char shortName;          // 0 when it has none
    const char* alias;       // another long name that means the same, or nullptr
    ConvertValue value;
    const char* valueName;   // "NOTE", "DB" ... (nullptr for a flag)
    double minimum;
    double maximum;
    const char* defaultText; // nullptr: no default to say
    const char* help;        // the help line, before the range and the default
};

namespace ConvertOptionTable
{
inline constexpr double noRange = 0.0;

inline constexpr std::array<ConvertOptionRow, 35> rows { {
    { ConvertOptionId::note, "Sound", "note", 0, nullptr, ConvertValue::text, "NOTE", noRange, noRange, "C2",
      "the note to record at: C1..B3, also written C-2, C#2, Db2" },
    { ConvertOptionId::noteIndex, "Sound", "note-index", 0, nullptr, ConvertValue::integer, "N", 0, AmigaRate::numNotes - 1,
      nullptr, "the same as a number, 0 (C1) to 35 (B3)" },
    { ConvertOptionId::fineTune, "Sound", "finetune", 0, nullptr, ConvertValue::integer, "N", AmigaRate::lowestFineTune,
      AmigaRate::highestFineTune, "0", "ProTracker's finetune in eighths of a semitone" },
    { ConvertOptionId::ntsc, "Sound", "ntsc", 0, nullptr, ConvertValue::none, nullptr, noRange, noRange, nullptr,
      "the NTSC clock (default PAL)" },
    { ConvertOptionId::pal, "Sound", "pal", 0, nullptr, ConvertValue::none, nullptr, noRange, noRange, nullptr,
      "the PAL clock" },
    { ConvertOptionId::gain, "Sound", "gain", 0, nullptr, ConvertValue::decimal, "DB", GainRange::lowestDb,
      GainRange::highestDb, "0", "input gain in decibels" },
    { ConvertOptionId::tracker, "Sound", "tracker", 0, nullptr, ConvertValue::text, "NAME", noRange, noRange, "oktalyzer",
      "protracker (131,070 bytes), oktalyzer (130,560) or octamed (960,000): the sample-length limit" },
    { ConvertOptionId::trigger, "Sound", "trigger", 0, nullptr, ConvertValue::decimal, "DB",
      declarationOf (Setting::triggerLevel).minimum, declarationOf (Setting::triggerLevel).maximum, nullptr,
      "start at the first sample at or above DB dBFS" },
    { ConvertOptionId::preRoll, "Sound", "pre-roll", 0, nullptr, ConvertValue::integer, "MS",
      declarationOf (Setting::preRollMs).minimum, declarationOf (Setting::preRollMs).maximum, "50",
      "with --trigger: milliseconds kept before it" },
    { ConvertOptionId::sampling, "Sound", "sampling", 0, nullptr, ConvertValue::text, "HOW", noRange, noRange, "hold",
      "hold (the raw sample-and-hold, with its aliasing) or clean (band-limited at each sample's exact instant)" },
    { ConvertOptionId::dither, "Sound", "dither", 0, nullptr, ConvertValue::none, nullptr, noRange, noRange, nullptr,
      "quantise with TPDF dither, one step each side: a quiet sound's distortion becomes a steady hiss" },
    { ConvertOptionId::start, "Take", "start", 0, nullptr, ConvertValue::integer, "N", noRange, noRange, nullptr,
      "the saved part starts at byte N of the take (ProTracker's 9xx reaches steps of 256)" },
    { ConvertOptionId::end, "Take", "end", 0, nullptr, ConvertValue::integer, "N", noRange, noRange, nullptr,
      "the saved part ends before byte N of the take" },
    { ConvertOptionId::trim, "Take", "trim", 0, nullptr, ConvertValue::optionalDecimal, "DB",
      declarationOf (Setting::trimLevel).minimum, declarationOf (Setting::trimLevel).maximum, "-48",
      "start and end where the sound rises above and falls below DB under its peak, 5 ms left each side" },
    { ConvertOptionId::loop, "Take", "loop", 0, nullptr, ConvertValue::text, "START:END", noRange, noRange, nullptr,
      "loop bytes START to END of the take (moved to even places in the saved part)" },
    { ConvertOptionId::fixDc, "Take", "fix-dc", 0, nullptr, ConvertValue::none, nullptr, noRange, noRange, nullptr,
      "remove the saved part's DC offset (its mean)" },
    { ConvertOptionId::boost, "Take", "boost", 0, nullptr, ConvertValue::none, nullptr, noRange, noRange, nullptr,
      "ProTracker's BOOST on the saved part: y = x + (x - previous x) / 4" },
    { ConvertOptionId::fadeIn, "Take", "fade-in", 0, nullptr, ConvertValue::integer, "MS",
      0, declarationOf (Setting::fadeMs).maximum, nullptr,
      "fade the saved part in over its first MS milliseconds" },
    { ConvertOptionId::fadeOut, "Take", "fade-out", 0, nullptr, ConvertValue::integer, "MS",
      0, declarationOf (Setting::fadeMs).maximum, nullptr,
      "fade it out over its last MS milliseconds" },
    { ConvertOptionId::crossfade, "Take", "xfade", 0, nullptr, ConvertValue::optionalInteger, "MS",
      declarationOf (Setting::crossfadeMs).minimum, declarationOf (Setting::crossfadeMs).maximum, "10",
      "with --loop, blend the loop's last MS milliseconds into the bytes before it (at most half the loop)" },
    { ConvertOptionId::tune, "Take", "tune", 0, nullptr, ConvertValue::none, nullptr, noRange, noRange, nullptr,
      "save at the finetune that plays the sound's pitch closest to the note" },
    { ConvertOptionId::normalise, "Take", "normalise", 0, "normalize", ConvertValue::none, nullptr, noRange, noRange, nullptr,
      "bring the take's peak to full scale" },
    { ConvertOptionId::ptSafe, "Take", "pt-safe", 0, nullptr, ConvertValue::none, nullptr, noRange, noRange, nullptr,
      "even length and a zero first word, as ProTracker needs" },
    { ConvertOptionId::format, "Output", "format", 0, nullptr, ConvertValue::text, "FORMAT", noRange, noRange, nullptr,
      "iff (IFF 8SVX, default), raw (signed bytes) or wav (8-bit PCM WAV)" },
    { ConvertOptionId::output, "Output", "output", 'o', nullptr, ConvertValue::text, "FILE", noRange, noRange, nullptr,
      "the output file (one input only)" },
    { ConvertOptionId::outDir, "Output", "out-dir", 0, nullptr, ConvertValue::text, "DIR", noRange, noRange, nullptr,
      "where the outputs go, keeping the inputs' relative names" },
    { ConvertOptionId::module, "Output", "mod", 0, nullptr, ConvertValue::text, "FILE", noRange, noRange, nullptr,
      "one ProTracker module of all the inputs instead: a sample each (at most 31, PT SAFE), and a song that plays each once; "
      "an input given as FILE@NOTE is made at that note" },
    { ConvertOptionId::kit, "Output", "kit", 0, nullptr, ConvertValue::text, "FILE", noRange, noRange, nullptr,
      "one kit of all the inputs instead: one sample, each take on a 256-byte boundary for 9xx, as its name's format says" },
    { ConvertOptionId::equalSlots, "Output", "equal-slots", 0, nullptr, ConvertValue::none, nullptr, noRange, noRange, nullptr,
      "with --kit: every slot as long as the longest take" },
    { ConvertOptionId::recursive, "Output", "recursive", 'r', nullptr, ConvertValue::none, nullptr, noRange, noRange, nullptr,
      "take audio files in subfolders of a FOLDER too" },
    { ConvertOptionId::force, "Output", "force", 'f', nullptr, ConvertValue::none, nullptr, noRange, noRange, nullptr,
      "overwrite existing files (never an input)" },
    { ConvertOptionId::jobs, "Output", "jobs", 'j', nullptr, ConvertValue::integer, "N", 1, 256, "the number of cores",
      "files converted at once" },
    { ConvertOptionId::quiet, "Output", "quiet", 'q', nullptr, ConvertValue::none, nullptr, noRange, noRange, nullptr,
      "print nothing but errors" },
    { ConvertOptionId::help, "Output", "help", 'h', nullptr, ConvertValue::none, nullptr, noRange, noRange, nullptr,
      "print this help" },
    { ConvertOptionId::version, "Output", "version", 0, nullptr, ConvertValue::none, nullptr, noRange, noRange, nullptr,
      "print the version" },
} };

/** Whether a row's value may be left out (then only given after '='). */
constexpr bool valueIsOptional (const ConvertOptionRow& row) noexcept
{
    return row.value == ConvertValue::optionalInteger || row.value == ConvertValue::optionalDecimal;
}

/** Whether a row's value has a range to check and to name. */
constexpr bool hasRange (const ConvertOptionRow& row) noexcept
{
    return row.value != ConvertValue::none && row.value != ConvertValue::text && row.minimum < row.maximum;
}
} // namespace ConvertOptionTable
