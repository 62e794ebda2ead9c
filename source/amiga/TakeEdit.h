#pragma once

#include <cstdint>

/** One press of a take tool, kept as what it did with its numbers, so that the take is always
    the recording with its edits applied in order: an edit can be undone (the list without it),
    applied again after a restore, and stored with the take. The level tools work on the
    unquantised levels (see TakeEditing); TRIM and the tuner change no level and are kept so that
    UNDO can take them back too.

    - fadeIn, fadeOut: linear over [start, end), both ends exact.
    - boost: ProTracker's sample editor's BOOST over [start, end).
    - fixDc: removes the mean of [start, end) from it.
    - loopCrossfade: the last `length` bytes of the loop [start, end) blend into the bytes before
      the loop's start.
    - trim: the saved part was [start, end) before the press (end 0: to the take's end) and the
      loop [loopStart, loopEnd); TRIM itself moved the start and end points, which the take keeps
      as it keeps them when dragged.
    - tune: the take plays and is saved at `fineTune` from now on (its rate and name follow). */
struct TakeEdit
{
    /** The most edits a take keeps: far more than a take is ever given, and few enough that a
        damaged or hostile stored take cannot make its restore take long. */
    static constexpr int maximumPerTake = 1024;

    enum class Kind : uint8_t { fadeIn = 1, fadeOut, boost, fixDc, loopCrossfade, trim, tune };

    Kind kind = Kind::fadeIn;
    int start = 0, end = 0; // the bytes it spans (the loop, for a crossfade)
    int length = 0;         // a crossfade's bytes
    int fineTune = 0;       // tune's finetune, -8..+7
    int loopStart = 0, loopEnd = 0; // trim: the loop before it

    bool changesLevels() const noexcept { return kind <= Kind::loopCrossfade; }

    bool operator== (const TakeEdit& other) const noexcept
    {
        return kind == other.kind && start == other.start && end == other.end && length == other.length
            && fineTune == other.fineTune && loopStart == other.loopStart && loopEnd == other.loopEnd;
    }
};
