#pragma once

#include "amiga/AmigaRate.h"
#include "amiga/ProTrackerPeriods.h"

#include <cmath>

/** What the take's tuner tells a musician, from the pitch found in the take: which note the
    sound is and how far off (equal temperament, A4 = 440 Hz), and the finetune at which the
    tracker plays it closest in tune at the chosen note. A tracker note means a pitch class
    (C-2 plays a recorded C as a C), so "in tune" is the nearest octave of the chosen note's
    pitch class. Any thread; allocates nothing. */
namespace TuningAdvice
{
/** The nearest note, as a MIDI number (60 = middle C), and the cents from it (-50 to +50). */
struct SoundNote
{
    int midiNote = 0;
    double cents = 0.0;
};

inline SoundNote soundNoteOf (double hz) noexcept
{
    const double midi = 69.0 + 12.0 * std::log2 (hz / 440.0);
    const double nearest = std::round (midi);
    return { (int) nearest, (midi - nearest) * 100.0 };
}

/** The cents from hz to the nearest pitch of a pitch class (0 = C .. 11 = B), -600 to +600. */
inline double centsFromPitchClass (double hz, int pitchClass) noexcept
{
    const double cents = (69.0 + 12.0 * std::log2 (hz / 440.0) - (double) pitchClass) * 100.0;
    return std::remainder (cents, 1200.0);
}

/** The finetune that plays a take closest in tune at a tracker note, and how far off it then
    sounds (cents; more than a finetune can mend when the sound is over a semitone away). */
struct Advice
{
    int note = AmigaRate::defaultNote;
    int fineTune = 0;
    double centsOff = 0.0;
};

/** soundHz: the sound's pitch in the take as it plays at takeRate, the rate it was held at. */
inline Advice bestFineTune (double soundHz, double takeRate, int note, bool pal) noexcept
{
    const double clock = pal ? (double) AmigaRate::palClock : (double) AmigaRate::ntscClock;
    const int pitchClass = AmigaRate::clampNote (note) % 12;
    Advice best { AmigaRate::clampNote (note), 0, 1.0e9 };
    for (int fineTune = AmigaRate::lowestFineTune; fineTune <= AmigaRate::highestFineTune; ++fineTune)
    {
        const double playedRate = clock / (double) ProTrackerPeriods::periodOf (note, fineTune);
        const double off = centsFromPitchClass (soundHz * playedRate / takeRate, pitchClass);
        // Ties go to the finetune nearer 0.
        if (std::abs (off) < std::abs (best.centsOff) - 1.0e-9
            || (std::abs (std::abs (off) - std::abs (best.centsOff)) <= 1.0e-9 && std::abs (fineTune) < std::abs (best.fineTune)))
            best = { best.note, fineTune, off };
    }
    return best;
}
} // namespace TuningAdvice
