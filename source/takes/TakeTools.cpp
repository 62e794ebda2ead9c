/*
 * Turns a request in musical terms into a change of one take and reports the result as an Outcome.
 * Each editing tool asks refusal before it changes anything, so an empty take or one with no room
 * for edits is left as it was. The fades, boost and DC tools share overSavedPart, while
 * crossfadeLoop and tune build their own edits and trim moves the take's points through trimTo.
 * listen only reads, and tune acts on what it returns. An edit that apply turns down is reported
 * as nothingToDo.
 */
#include "takes/TakeTools.h"

#include "dsp/PitchDetector.h"
#include "takes/TakeAnalysis.h"

#include <algorithm>
#include <optional>
#include <cmath>

namespace TakeTools
{
int bytesOf (const EditedTake& take, double milliseconds) noexcept
{
    // Negated so that a NaN length gives 0 as well.
    if (! (milliseconds > 0.0) || take.empty())
        return 0;
    // The tiny subtraction keeps rounding noise from pushing an exact count up by one: 10 ms at a
    // rate of 8000 is 80 bytes, not 81.
    const double bytes = std::ceil (milliseconds * 0.001 * (double) take.tuning().rate - 1.0e-9);
    return (int) std::clamp (bytes, 1.0, (double) take.size());
}

namespace
{
    /** Why no tool can act on the take now, if none can. */
    std::optional<Outcome> refusal (const EditedTake& take)
    {
        if (take.empty())
            return Outcome::noTake;
        if (! take.canTakeMoreEdits())
            return Outcome::tooManyEdits;
        return {};
    }
} // namespace

Outcome trim (EditedTake& take, double levelDb)
{
    if (const auto no = refusal (take))
        return *no;
    const int start = take.startPoint(), end = take.endPoint();
    // The search begins at the start point, so the bounds it returns count from there; start is
    // added back before trimTo.
    const auto sound = TakeAnalysis::soundBounds (take.levels() + start, end - start, levelDb, bytesOf (take, trimMarginMs));
    if (sound.empty())
        return Outcome::silent;
    if (sound.start == 0 && sound.end == end - start)
        return Outcome::nothingToDo;
    take.trimTo (start + sound.start, start + sound.end);
    return Outcome::done;
}

namespace
{
    Outcome overSavedPart (EditedTake& take, TakeEdit::Kind kind, int length)
    {
        if (const auto no = refusal (take))
            return *no;
        const int start = take.startPoint(), end = take.endPoint();
        length = std::min (length, end - start);
        if (length <= 0)
            return Outcome::nothingToDo;
        // Only the fades use the length. For a saved part from 1000 to 5000 and 200 bytes, a fade
        // in covers 1000 to 1200 and a fade out 4800 to 5000; the other kinds get the whole part.
        const TakeEdit edit { kind, kind == TakeEdit::Kind::fadeOut ? end - length : start,
                              kind == TakeEdit::Kind::fadeIn ? start + length : end };
        return take.apply (edit) ? Outcome::done : Outcome::nothingToDo;
    }
} // namespace

Outcome fadeIn (EditedTake& take, double milliseconds)
{
    return overSavedPart (take, TakeEdit::Kind::fadeIn, bytesOf (take, milliseconds));
}

Outcome fadeOut (EditedTake& take, double milliseconds)
{
    return overSavedPart (take, TakeEdit::Kind::fadeOut, bytesOf (take, milliseconds));
}

Outcome boost (EditedTake& take)
{
    return overSavedPart (take, TakeEdit::Kind::boost, take.size());
}

Outcome fixDc (EditedTake& take)
{
    return overSavedPart (take, TakeEdit::Kind::fixDc, take.size());
}

Outcome crossfadeLoop (EditedTake& take, double milliseconds)
{
    if (const auto no = refusal (take))
        return *no;
    const auto loop = take.loop();
    if (! loop.isOn())
        return Outcome::noLoop;
    if (loop.start == 0)
        return Outcome::noRoomBeforeLoop;
    // The shortest wins: 400 bytes asked for, a loop of 600 and 250 bytes before it give min (400,
    // 300, 250) = 250. A one-byte loop halves to 0 and ends as nothingToDo.
    const int length = std::min ({ bytesOf (take, milliseconds), loop.length() / 2, loop.start });
    if (length <= 0)
        return Outcome::nothingToDo;
    return take.apply ({ TakeEdit::Kind::loopCrossfade, loop.start, loop.end, length }) ? Outcome::done
                                                                                      : Outcome::nothingToDo;
}

TunerReading listen (const EditedTake& take)
{
    if (take.empty())
        return {};
    const int start = take.startPoint(), end = take.endPoint();
    const auto tuning = take.tuning();
    const auto pitch = PitchDetector::detect (take.levels() + start, end - start, (double) tuning.rate);
    if (! pitch.found)
        return {};
    // The advice gets the same rate as the detector, since the pitch in hz holds only at that
    // rate.
    return { true, pitch.hz, TuningAdvice::soundNoteOf (pitch.hz),
             TuningAdvice::bestFineTune (pitch.hz, (double) tuning.rate, tuning.note, tuning.pal) };
}

Outcome tune (EditedTake& take)
{
    if (const auto no = refusal (take))
        return *no;
    const auto reading = listen (take);
    if (! reading.found)
        return Outcome::noPitch;
    // Keeps a repeated TUNE from using up one of the take's limited edits on a finetune it already
    // has.
    if (reading.advice.fineTune == take.tuning().fineTune)
        return Outcome::nothingToDo;
    TakeEdit edit { TakeEdit::Kind::tune };
    edit.fineTune = reading.advice.fineTune;
    return take.apply (edit) ? Outcome::done : Outcome::nothingToDo;
}
} // namespace TakeTools
