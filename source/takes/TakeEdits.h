#pragma once

#include "amiga/TakeEdit.h"

#include <cstdint>
#include <vector>

/** How the level tools change a take's levels. They work on the levels (unquantised), never on
    the bytes, for the reason normalising does: no rounding is added to rounding.

    - fadeIn, fadeOut: a fade in rises from silence at start to the full level at end - 1, a fade
      out falls from the full level at start to silence at end - 1.
    - boost: y[n] = x[n] + (x[n] - x[n-1]) / 4 over [start, end) with x the levels before it
      (x[start - 1] as it was; none before the take's first byte), clipped to full scale as the
      bytes would be.
    - fixDc: removes the mean of [start, end) from it. The mean, not a high-pass at a few hertz:
      it is exact on a short one-shot, adds no settling at the sample's start and leaves the
      lowest fundamentals untouched.
    - loopCrossfade: equal-power, so that the jump from the loop's end back to its start
      continues the sound as the bytes before the start did.
    Any thread; allocates. */
namespace TakeEditing
{
/** Whether the edit fits a take of size bytes (an edit read from a damaged block may not). A
    trim's end may be 0 (the take's end). */
bool fits (const TakeEdit&, int size) noexcept;

/** Applies one edit to the levels in place; an edit that does not fit them, or changes no level,
    is left out. */
void apply (const TakeEdit&, float* levels, int size);

/** The levels of a recording with its edits applied in order. */
template <typename Levels>
std::vector<float> levelsAfter (const Levels& recorded, const std::vector<TakeEdit>& edits)
{
    std::vector<float> levels (recorded.begin(), recorded.end());
    for (const auto& edit : edits)
        if (edit.changesLevels())
            apply (edit, levels.data(), (int) levels.size());
    return levels;
}
} // namespace TakeEditing
