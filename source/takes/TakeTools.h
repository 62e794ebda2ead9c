#pragma once

#include "amiga/TuningAdvice.h"
#include "takes/EditedTake.h"

/** The take tools as the panel and `quillbeck convert` use them: each turns what the musician
    asked for (a length in milliseconds, a level) into an edit of the take as it is now and
    applies it, so both make the same bytes. Message thread or a converter's worker. */
namespace TakeTools
{
inline constexpr double defaultTrimDb = -48.0;  // below the saved part's peak
inline constexpr double trimMarginMs = 5.0;     // kept before the sound's first and after its last loud byte
inline constexpr int defaultFadeMs = 10;
inline constexpr int defaultCrossfadeMs = 10;

enum class Outcome
{
    done,
    noTake,
    silent,        // TRIM: nothing reaches the level
    nothingToDo,   // a length of 0, or the take already there
    noLoop,        // XFADE without a loop
    noRoomBeforeLoop, // XFADE: the loop starts at the take's first byte
    noPitch,       // TUNE: the tuner hears no pitch
    tooManyEdits   // the take keeps no more edits (TakeEdit::maximumPerTake): UNDO some first
};

/** Milliseconds as bytes at the rate the take plays at (at least 1 for more than 0 ms). */
int bytesOf (const EditedTake&, double milliseconds) noexcept;

/** TRIM: the saved part's start and end move in to where its sound first rises to and last
    falls from levelDb below its peak, trimMarginMs left each side. */
Outcome trim (EditedTake&, double levelDb = defaultTrimDb);
/** FADE IN / FADE OUT over the first / last milliseconds of the saved part (all of it when it
    is shorter). */
Outcome fadeIn (EditedTake&, double milliseconds);
Outcome fadeOut (EditedTake&, double milliseconds);
/** BOOST and FIX DC over the saved part. */
Outcome boost (EditedTake&);
Outcome fixDc (EditedTake&);
/** XFADE: the loop's last milliseconds (at most half the loop, and no more than there are bytes
    before it) blended into the bytes before its start. */
Outcome crossfadeLoop (EditedTake&, double milliseconds = defaultCrossfadeMs);

/** What the tuner hears in the saved part: the sound's pitch as the take plays, the note it is
    nearest and the finetune that plays it closest in tune at the take's note. */
struct TunerReading
{
    bool found = false;
    double hz = 0.0;
    TuningAdvice::SoundNote sound;
    TuningAdvice::Advice advice;
};
TunerReading listen (const EditedTake&);
/** TUNE: the take plays and is saved at the finetune the tuner advises. */
Outcome tune (EditedTake&);
} // namespace TakeTools
