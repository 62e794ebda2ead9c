#pragma once

#include <array>
#include <cstddef>

// The Amiga plays a sample at (system clock / period). These are the clocks and the standard
// tracker periods of octaves 1 to 3 at finetune 0, shared by every part of the program; the
// periods at the other finetunes are ProTracker's (ProTrackerPeriods.h).
namespace AmigaRate
{
inline constexpr float palClock = 3546895.0f;
inline constexpr float ntscClock = 3579545.0f;

inline constexpr int numNotes = 36;
inline constexpr int defaultNote = 12; // C2
inline constexpr int lowestFineTune = -8;  // eighths of a semitone, as ProTracker's finetune
inline constexpr int highestFineTune = 7;
// Below this period Paula's DMA cannot fetch the samples in time on a real Amiga (the previous
// sample is played again): A#3 and B-3 at finetune 0, more notes with a positive finetune.
// Emulators play them, so they are recorded all the same.
inline constexpr int lowestSafePeriod = 124;

inline constexpr std::array<int, numNotes> PeriodTable {
    856, 808, 762, 720, 678, 640, 604, 570, 538, 508, 480, 453,
    428, 404, 381, 360, 339, 320, 302, 285, 269, 254, 240, 226,
    214, 202, 190, 180, 170, 160, 151, 143, 135, 127, 120, 113
};

inline constexpr std::array<const char*, numNotes> NoteNames {
    "C1", "C#1", "D1", "D#1", "E1", "F1", "F#1", "G1", "G#1", "A1", "A#1", "B1",
    "C2", "C#2", "D2", "D#2", "E2", "F2", "F#2", "G2", "G#2", "A2", "A#2", "B2",
    "C3", "C#3", "D3", "D#3", "E3", "F3", "F#3", "G3", "G#3", "A3", "A#3", "B3"
};

/** Clamps a note index to the table, so no caller can index outside it. */
constexpr int clampNote (int noteIndex) noexcept
{
    return noteIndex < 0 ? 0 : (noteIndex >= numNotes ? numNotes - 1 : noteIndex);
}

/** True when the raw value of the PAL switch selects the PAL clock (0.5 itself is NTSC). */
constexpr bool isPal (float rawPalMode) noexcept { return rawPalMode > 0.5f; }

/** The rate in hertz for the raw parameter values: truncated, clamped note and finetune; clock
    over ProTracker's period for them, in single precision (at finetune 0 the periods above).
    Any thread; allocates nothing. */
float rateFor (float rawNoteIndex, float rawPalMode, float rawFineTune = 0.0f) noexcept;

/** Note index from a raw parameter value, truncated toward zero and clamped; NaN gives 0. */
int noteFromRaw (float rawNoteIndex) noexcept;

/** Finetune (-8..+7) from a raw parameter value, truncated toward zero and clamped; NaN gives 0. */
int fineTuneFromRaw (float rawFineTune) noexcept;

/** The period of the raw note and finetune. */
int periodFor (float rawNoteIndex, float rawFineTune) noexcept;

/** Whether a real Amiga plays a period as it should (see lowestSafePeriod). */
constexpr bool isSafePeriod (int period) noexcept { return period >= lowestSafePeriod; }
} // namespace AmigaRate
