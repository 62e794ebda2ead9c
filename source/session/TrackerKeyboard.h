#pragma once

#include "amiga/AmigaRate.h"

/** The computer keyboard as trackers lay it out: the lower letter row Z S X D C V G B H N J M
    plays C to B of the chosen octave, the upper row Q 2 W 3 E R 5 T 6 Y 7 U the octave above
    (I 9 O 0 P go on into the next one), and F1, F2, F3 choose the octave (1, 2 or 3). Notes past
    B-3 are not played. */
class TrackerKeyboard
{
public:
    static constexpr int lowestOctave = 1, highestOctave = 3;

    int octave() const noexcept { return chosenOctave; }
    void setOctave (int newOctave) noexcept
    {
        chosenOctave = newOctave < lowestOctave ? lowestOctave : (newOctave > highestOctave ? highestOctave : newOctave);
    }

    /** The tracker note (0 = C-1 .. 35 = B-3) a character key plays, or -1. Letters count in
        either case, so Shift or Caps Lock change nothing. */
    int noteForKey (int character) const noexcept
    {
        if (character >= 'A' && character <= 'Z')
            character += 'a' - 'A';
        const int semitones = semitonesAbove (character);
        if (semitones < 0)
            return -1;
        const int note = (chosenOctave - 1) * 12 + semitones;
        return note < AmigaRate::numNotes ? note : -1;
    }

private:
    int chosenOctave = lowestOctave;

    /** Semitones of a key above C of the chosen octave, or -1. */
    static int semitonesAbove (int character) noexcept
    {
        constexpr const char* lowerRow = "zsxdcvgbhnjm";
        constexpr const char* upperRow = "q2w3er5t6y7ui9o0p";
        for (int i = 0; lowerRow[i] != 0; ++i)
            if (lowerRow[i] == character)
                return i;
        for (int i = 0; upperRow[i] != 0; ++i)
            if (upperRow[i] == character)
                return 12 + i;
        return -1;
    }
};
