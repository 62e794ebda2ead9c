#pragma once

#include "amiga/KeptTake.h"
#include "amiga/SavedTake.h"
#include "amiga/TakeLoop.h"

#include <cstdint>
#include <optional>
#include <vector>

/** The take the musician works on: the recording, where it starts, its loop and whether it is
    normalised, and the bytes all that makes (what playback plays and files save).

    Message thread (its owner guards it). It never reaches the audio thread: its owner publishes
    what it makes to the engine's hand-over after every change. */
class EditedTake
{
public:
    /** maxBytes: the longest take it accepts (the engine's capture). */
    explicit EditedTake (int maxBytes);

    int size() const noexcept { return kept.size(); }
    bool empty() const noexcept { return kept.empty(); }
    /** The bytes heard and saved: normalised, or as recorded. */
    const int8_t* bytes() const noexcept;
    /** The recording (never changed once made), or nullptr without a take. */
    const TakeAsRecorded* recording() const noexcept { return kept.recording.get(); }

    /** Where playback and saved files begin, as set (callers keep it inside the take). */
    int startPoint() const noexcept { return kept.startPoint; }
    TakeLoop loop() const noexcept { return kept.loop; }
    bool isNormalised() const noexcept { return kept.normalised; }

    /** The take with its edits, sharing the recording; the start point inside the take. */
    KeptTake keep() const;

    /** Makes a kept take this take, as it was kept; its loop made usable. A take longer than
        maxBytes, or with a level missing for a byte, is refused (there is then no take):
        returns whether it was taken. */
    bool install (const KeptTake&);
    /** No take: start point 0, no loop, not normalised. */
    void clear();

    /** Sets the start point; the loop stays as it is (see keepLoopInsideSavedPart). */
    void setStartPoint (int index) noexcept { kept.startPoint = index; }
    /** Keeps the loop usable after the start point moved. */
    void keepLoopInsideSavedPart() noexcept { setLoop (kept.loop); }
    /** Sets the loop, moved to the nearest usable place for the take and the start point (see
        TakeLoop). */
    void setLoop (TakeLoop requested) noexcept;

    /** Scales the whole take so that its largest unquantised level reaches full scale (127),
        quantising again from the levels kept beside the bytes, so no rounding is added. Returns
        the gain in decibels, or nothing for an empty or silent take (every byte zero), which is
        left alone. The loop and the start point stay. */
    std::optional<float> normalise();
    /** Puts back the take as it was recorded. */
    void restoreAsRecorded() noexcept { kept.normalised = false; }

    /** What a sample file holds: the take from the start point on, its loop, rate and note. */
    SavedTake fromStartPoint() const noexcept;

private:
    const int maxBytes;
    KeptTake kept;
    std::vector<int8_t> normalisedBytes; // the recording quantised again at the normalising gain

    int clampedStartPoint() const noexcept;
};
