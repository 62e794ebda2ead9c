#pragma once

#include <cstdint>
#include <vector>

/** The tools a take is edited with, each kept as what it did, with its numbers, so that the
    take's bytes are always the recording's levels with the edits applied in order and then
    quantised: an edit can be undone (the list without it), applied again to the levels after a
    restore, and stored with the take. The tools work on the levels (unquantised), never on
    the bytes, for the reason normalising does: no rounding is added to rounding.

    - fadeIn, fadeOut: linear over [start, end), both ends exact: a fade in rises from silence at
      start to the full level at end - 1, a fade out falls from the full level at start to
      silence at end - 1.
    - boost: ProTracker's sample editor's BOOST, y[n] = x[n] + (x[n] - x[n-1]) / 4 over
      [start, end) with x the levels before it (x[start - 1] as it was; none before the take's
      first byte), clipped to full scale as the bytes would be.
    - fixDc: removes the mean of [start, end) from it. The mean, not a high-pass at a few hertz:
      it is exact on a short one-shot, adds no settling at the sample's start and leaves the
      lowest fundamentals untouched.
    - loopCrossfade: the last `length` bytes of the loop [start, end) blend, equal-power, into
      the bytes just before the loop's start, so that the jump from the loop's end back to its
      start continues the sound as the bytes before the start did.
    Any thread; allocates. */
struct TakeEdit
{
    enum class Kind : uint8_t { fadeIn = 1, fadeOut, boost, fixDc, loopCrossfade };

    Kind kind = Kind::fadeIn;
    int start = 0, end = 0; // the bytes it spans (the loop, for a crossfade)
    int length = 0;         // a crossfade's bytes

    bool operator== (const TakeEdit& other) const noexcept
    {
        return kind == other.kind && start == other.start && end == other.end && length == other.length;
    }
};

namespace TakeEditing
{
/** Whether the edit fits a take of size bytes (an edit read from a damaged block may not). */
bool fits (const TakeEdit&, int size) noexcept;

/** Applies one edit to the levels in place; an edit that does not fit them is left out. */
void apply (const TakeEdit&, float* levels, int size);

/** The levels of a recording with its edits applied in order. */
template <typename Levels>
std::vector<float> levelsAfter (const Levels& recorded, const std::vector<TakeEdit>& edits)
{
    std::vector<float> levels (recorded.begin(), recorded.end());
    for (const auto& edit : edits)
        apply (edit, levels.data(), (int) levels.size());
    return levels;
}
} // namespace TakeEditing
