#pragma once

#include "amiga/KeptTake.h"
#include "amiga/SavedTake.h"
#include "amiga/TakeEdit.h"
#include "amiga/TakeLoop.h"
#include "amiga/TakeTuning.h"

#include <cstdint>
#include <optional>
#include <vector>

/** The take the musician works on: the recording, where its saved part starts and ends, its
    loop, whether it is normalised and the tools used on it, and the bytes all that makes (what
    playback plays and files save): the recording's levels with the level tools applied in
    order, normalised when asked, quantised once. With no tool used and not normalised they are
    the recorded bytes themselves.

    Message thread (its owner guards it), or a converter's worker. It never reaches the audio
    thread: its owner publishes what it makes to the engine's hand-over after every change. */
class EditedTake
{
public:
    /** maxBytes: the longest take it accepts (the engine's capture). */
    explicit EditedTake (int maxBytes);

    int size() const noexcept { return kept.size(); }
    bool empty() const noexcept { return kept.empty(); }
    /** The bytes heard and saved. */
    const int8_t* bytes() const noexcept;
    /** The levels the bytes are quantised from before normalising: the recording's with the
        level tools applied. nullptr without a take. */
    const float* levels() const noexcept;
    /** The recording (never changed once made), or nullptr without a take. */
    const TakeAsRecorded* recording() const noexcept { return kept.recording.get(); }
    /** What the take plays and is saved at: as recorded, or at the tuner's finetune. */
    TakeTuning tuning() const noexcept;

    /** Where playback and saved files begin, as set (callers keep it before the end point). */
    int startPoint() const noexcept { return kept.startPoint; }
    /** Where they end (exclusive): the take's size unless an end point was set. */
    int endPoint() const noexcept;
    TakeLoop loop() const noexcept { return kept.loop; }
    bool isNormalised() const noexcept { return kept.normalised; }
    /** The tools used, oldest first (UNDO takes back the last). */
    const std::vector<TakeEdit>& edits() const noexcept { return kept.edits; }

    /** The take with its edits, sharing the recording; the start point inside the take. */
    KeptTake keep() const;

    /** Makes a kept take this take, as it was kept; its loop made usable. A take longer than
        maxBytes, or with a level missing for a byte, is refused (there is then no take):
        returns whether it was taken. Edits that do not fit the take (a damaged block's) are
        left out. */
    bool install (const KeptTake&);
    /** No take: start point 0, no end point, no loop, not normalised, no edits. */
    void clear();

    /** Sets the start point; the loop stays as it is (see keepLoopInsideSavedPart). */
    void setStartPoint (int index) noexcept { kept.startPoint = index; }
    /** Sets the end point (size or more: the take's end); the loop stays as it is. */
    void setEndPoint (int index) noexcept { kept.endPoint = index >= size() ? 0 : index; }
    /** Keeps the loop usable after the start or end point moved. */
    void keepLoopInsideSavedPart() noexcept { setLoop (kept.loop); }
    /** Sets the loop, moved to the nearest usable place in the saved part (see TakeLoop). */
    void setLoop (TakeLoop requested) noexcept;

    /** Scales the whole take so that its largest level reaches full scale (127), quantising
        again from the levels, so no rounding is added. Returns the gain in decibels, or nothing
        for an empty or silent take, which is left alone. The loop and the start point stay. */
    std::optional<float> normalise();
    /** Puts back the take as it was before normalising. */
    void restoreAsRecorded();

    /** Whether the take has room for another edit (see TakeEdit::maximumPerTake). */
    bool canTakeMoreEdits() const noexcept { return (int) kept.edits.size() < TakeEdit::maximumPerTake; }

    /** Applies a level tool's edit or a tune. Returns false, changing nothing, when it does not
        fit the take, the take has no room for it, or it is a trim (see trimTo). */
    bool apply (const TakeEdit&);
    /** TRIM: the saved part becomes [start, end), kept as an edit holding where it was, so UNDO
        brings that back. The loop is kept inside. False, changing nothing, when the span does
        not fit the take or the take has no room for another edit. */
    bool trimTo (int start, int end);
    /** Takes back the last edit (a trim's start and end points come back); the edit undone, or
        nothing when there was none. */
    std::optional<TakeEdit> undo();

    /** What a sample file holds: the saved part, its loop, rate and note. */
    SavedTake fromStartPoint() const noexcept;

    /** Where a kept take's saved part starts and ends and its loop, as installing it would make
        them, without making its bytes. */
    struct SavedPart
    {
        int start = 0;
        int end = 0;
        TakeLoop loop;
    };
    static SavedPart savedPartOf (const KeptTake&) noexcept;

private:
    const int maxBytes;
    KeptTake kept;
    std::vector<float> editedLevels; // the recording's levels after the level tools; empty without any
    std::vector<int8_t> editedBytes; // quantised from them (normalised or not); empty when the bytes are the recording's

    int clampedStartPoint() const noexcept;
    /** The levels made again from the recording's and the edits, then the bytes. */
    void quantiseAgain();
    /** The bytes from the levels as they are. */
    void quantiseFromLevels();
    float normalisingGain() const noexcept;
};
