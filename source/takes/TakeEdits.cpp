/*
 * Checks edits against a take's size and applies the level-changing ones in place to an array of
 * floats. apply asks fits first, so the arithmetic after it can rely on a region of at least one
 * byte inside the levels. Nothing is kept between calls; an edit works on the levels the edits
 * before it left.
 */
#include "takes/TakeEdits.h"

#include "amiga/AmigaRate.h"

#include <algorithm>
#include <cmath>

namespace TakeEditing
{
bool fits (const TakeEdit& edit, int size) noexcept
{
    switch (edit.kind)
    {
        case TakeEdit::Kind::trim:
            return edit.start >= 0 && edit.start < size && (edit.end == 0 || (edit.end > edit.start && edit.end <= size))
                && edit.loopStart >= 0 && edit.loopEnd >= 0 && edit.loopStart <= size && edit.loopEnd <= size;
        case TakeEdit::Kind::tune:
            return edit.fineTune >= AmigaRate::lowestFineTune && edit.fineTune <= AmigaRate::highestFineTune;
        default:
            break;
    }
    if (edit.start < 0 || edit.end > size || edit.end <= edit.start)
        return false;
    // The fade mixes in the bytes before the loop, so length may not exceed start. With start 100
    // and end 300 it may be 1 to 100; a one-byte loop has a limit of 0 and is refused.
    if (edit.kind == TakeEdit::Kind::loopCrossfade)
        return edit.length >= 1 && edit.length <= (edit.end - edit.start) / 2 && edit.length <= edit.start;
    return edit.kind >= TakeEdit::Kind::fadeIn && edit.kind <= TakeEdit::Kind::fixDc;
}

void apply (const TakeEdit& edit, float* levels, int size)
{
    if (levels == nullptr || ! edit.changesLevels() || ! fits (edit, size))
        return;
    const int n = edit.end - edit.start;
    float* const x = levels + edit.start;
    switch (edit.kind)
    {
        case TakeEdit::Kind::fadeIn:
        case TakeEdit::Kind::fadeOut:
            // From silence to the full level (or back) with both ends exact; one byte is silenced.
            for (int i = 0; i < n; ++i)
            {
                // Five bytes rise by 0, 0.25, 0.5, 0.75 and 1; a single byte would divide by zero.
                const double rise = n > 1 ? (double) i / (n - 1) : 0.0;
                x[i] *= (float) (edit.kind == TakeEdit::Kind::fadeIn ? rise : (n > 1 ? 1.0 - rise : 0.0));
            }
            break;
        case TakeEdit::Kind::boost:
        {
            float previous = edit.start > 0 ? levels[edit.start - 1] : x[0];
            for (int i = 0; i < n; ++i)
            {
                const float here = x[i];
                // previous is the level before boosting, as x[i - 1] has already been changed. 0.9
                // after 0.1 gives 1.1, clipped to 1.
                x[i] = std::clamp (here + (here - previous) * 0.25f, -1.0f, 1.0f);
                previous = here;
            }
            break;
        }
        case TakeEdit::Kind::fixDc:
        {
            double sum = 0.0;
            // A NaN or infinity counts as 0; added in, it would spread through the mean to the
            // whole region.
            for (int i = 0; i < n; ++i)
                sum += std::isfinite (x[i]) ? (double) x[i] : 0.0;
            const auto mean = (float) (sum / n);
            for (int i = 0; i < n; ++i)
                x[i] -= mean;
            break;
        }
        case TakeEdit::Kind::loopCrossfade:
        {
            // The fade's last byte becomes the byte before the loop's start, which the loop's
            // first byte follows in the recording.
            const int length = edit.length;
            const float* const before = levels + edit.start - length;
            float* const tail = levels + edit.end - length;
            constexpr double quarter = 1.5707963267948966;
            for (int i = 0; i < length; ++i)
            {
                // With length 4, t is 0.25, 0.5, 0.75 and 1. The squares of the two gains add up
                // to 1, which keeps the power equal.
                const double t = (double) (i + 1) / length;
                tail[i] = (float) (std::cos (quarter * t) * tail[i] + std::sin (quarter * t) * before[i]);
            }
            break;
        }
        case TakeEdit::Kind::trim:
        case TakeEdit::Kind::tune:
            break;
    }
}
} // namespace TakeEditing
