/*
 * Turns a shared recording and a list of edits into the take as it is now, without changing the
 * recording. The recording, edits, points, loop and normalise switch stand in kept; editedLevels
 * and editedBytes are derived from them and stay empty while the recording's own data serve. Level
 * edits and normalising work out the levels first, then the bytes. Trims move only the points and
 * the loop, which is set after the points because it is constrained to them.
 */
#include "takes/EditedTake.h"

#include "amiga/AmigaRate.h"
#include "amiga/Dither.h"
#include "amiga/Quantiser.h"
#include "takes/TakeAnalysis.h"
#include "takes/TakeEdits.h"

#include <algorithm>
#include <cmath>

EditedTake::EditedTake (int maxBytesToAccept) : maxBytes (maxBytesToAccept) {}

const int8_t* EditedTake::bytes() const noexcept
{
    if (kept.empty())
        return nullptr;
    return editedBytes.empty() ? kept.recording->bytes.data() : editedBytes.data();
}

const float* EditedTake::levels() const noexcept
{
    if (kept.empty())
        return nullptr;
    return editedLevels.empty() ? kept.recording->levels.data() : editedLevels.data();
}

TakeTuning EditedTake::tuning() const noexcept
{
    if (kept.empty())
        return {};
    auto tuning = TakeTuning::of (*kept.recording);
    // Searched from the newest edit back, so the last tuning wins and undoing it brings back the
    // one before, or the recording's own.
    for (auto edit = kept.edits.rbegin(); edit != kept.edits.rend(); ++edit)
    {
        if (edit->kind == TakeEdit::Kind::tune)
        {
            tuning.fineTune = edit->fineTune;
            tuning.rate = AmigaRate::rateFor ((float) tuning.note, tuning.pal ? 1.0f : 0.0f, (float) edit->fineTune);
            break;
        }
    }
    return tuning;
}

EditedTake::SavedPart EditedTake::savedPartOf (const KeptTake& take) noexcept
{
    // A start point left over from a longer take must never index outside this one.
    const int n = take.size();
    SavedPart part;
    part.start = n > 0 ? std::clamp (take.startPoint, 0, n - 1) : 0;
    // An end point of 0 means the take's end; otherwise the end is exclusive and at least one byte
    // after the start. With 100 bytes, start 60 and end 40 give 60 to 61. The inner min keeps the
    // clamp's limits in order for an empty take.
    part.end = take.endPoint > 0 ? std::clamp (take.endPoint, std::min (part.start + 1, n), n) : n;
    part.loop = take.loop.constrainedTo (part.start, part.end);
    return part;
}

int EditedTake::endPoint() const noexcept
{
    return savedPartOf (kept).end;
}

int EditedTake::clampedStartPoint() const noexcept
{
    return savedPartOf (kept).start;
}

KeptTake EditedTake::keep() const
{
    KeptTake copy = kept;
    copy.startPoint = clampedStartPoint();
    const int end = endPoint();
    // Stored in the form savedPartOf reads: an end that is the whole take's end becomes 0.
    copy.endPoint = end < size() ? end : 0;
    return copy;
}

// A refused take leaves this one empty, not as it was. The recording goes in before the edits,
// which are checked against its size.
bool EditedTake::install (const KeptTake& take)
{
    const bool fits = ! take.empty() && take.size() <= maxBytes
                   && take.recording->levels.size() == take.recording->bytes.size();
    if (! fits)
    {
        clear();
        return false;
    }

    clear();
    const auto& recording = *take.recording;
    const int note = AmigaRate::clampNote (recording.note);
    const int fineTune = AmigaRate::fineTuneFromRaw ((float) recording.fineTune);
    if (note == recording.note && fineTune == recording.fineTune)
    {
        kept.recording = take.recording;
    }
    else
    {
        // A damaged state's note or finetune, put in range once, for every later keeper too.
        auto mended = std::make_shared<TakeAsRecorded> (recording);
        mended->note = note;
        mended->fineTune = fineTune;
        kept.recording = std::move (mended);
    }

    for (const auto& edit : take.edits)
        if (TakeEditing::fits (edit, size()) && canTakeMoreEdits())
            kept.edits.push_back (edit);
    kept.startPoint = std::clamp (take.startPoint, 0, size() - 1);
    setEndPoint (take.endPoint > kept.startPoint ? take.endPoint : size());
    kept.normalised = take.normalised;
    quantiseAgain();
    if (kept.normalised && editedBytes.empty())
        kept.normalised = false; // silent: nothing to normalise
    setLoop (take.loop);
    return true;
}

void EditedTake::clear()
{
    kept = {};
    editedLevels.clear();
    editedBytes.clear();
}

void EditedTake::setLoop (TakeLoop requested) noexcept
{
    kept.loop = requested.constrainedTo (clampedStartPoint(), endPoint());
}

float EditedTake::normalisingGain() const noexcept
{
    // The peak covers the whole take with its level edits, also outside the saved part: 0.5 gives
    // a gain of 2, and silence gives 0, which stands for no usable gain.
    const float peak = TakeAnalysis::peakOf (levels(), size());
    return peak > 0.0f ? 1.0f / peak : 0.0f;
}

// Replays the level edits from the recorded levels, which is how undo can drop one without having
// to invert it.
void EditedTake::quantiseAgain()
{
    if (kept.empty())
        return;
    const auto& recorded = kept.recording->levels;
    const bool anyLevelTool = std::any_of (kept.edits.begin(), kept.edits.end(), [] (const TakeEdit& e) { return e.changesLevels(); });
    if (anyLevelTool)
        editedLevels = TakeEditing::levelsAfter (recorded, kept.edits);
    else
        editedLevels.clear();

    quantiseFromLevels();
}

void EditedTake::quantiseFromLevels()
{
    const float gain = kept.normalised ? normalisingGain() : 1.0f;
    if (editedLevels.empty() && (! kept.normalised || gain == 0.0f))
    {
        editedBytes.clear(); // the recorded bytes themselves
        return;
    }
    // A dithered take is quantised again with the same noise at each byte, so undoing gives
    // back exactly the bytes as recorded.
    const float* const x = levels();
    const uint32_t seed = kept.recording->ditherSeed;
    editedBytes.resize ((size_t) size());
    // The gain is applied only to the bytes; editedLevels stay unscaled, so turning normalising
    // off needs no division.
    for (size_t i = 0; i < editedBytes.size(); ++i)
        editedBytes[i] = (int8_t) Dither::toByte (x[i] * gain, seed, (uint32_t) i);
}

std::optional<float> EditedTake::normalise()
{
    if (kept.empty())
        return {};
    const float gain = normalisingGain();
    const float* const x = levels();
    // Levels too faint to reach a byte other than 0 count as silence, so they are not raised to
    // full scale.
    const bool silent = std::all_of (x, x + size(), [] (float level) { return Quantiser::toByte (level) == 0; });
    if (silent || ! (gain > 0.0f))
        return {};
    kept.normalised = true;
    quantiseAgain();
    return 20.0f * std::log10 (gain);
}

void EditedTake::restoreAsRecorded()
{
    kept.normalised = false;
    quantiseAgain();
}

bool EditedTake::apply (const TakeEdit& edit)
{
    // A trim is refused because it must carry the points it replaces, which trimTo records.
    if (kept.empty() || edit.kind == TakeEdit::Kind::trim || ! TakeEditing::fits (edit, size()) || ! canTakeMoreEdits())
        return false;
    kept.edits.push_back (edit);
    if (edit.changesLevels())
    {
        // The levels so far need only the new edit; the first level edit starts from the
        // recording's.
        if (editedLevels.empty())
        {
            // The new edit is already in the list, so the replay includes it.
            quantiseAgain();
        }
        else
        {
            TakeEditing::apply (edit, editedLevels.data(), (int) editedLevels.size());
            quantiseFromLevels();
        }
    }
    return true;
}

bool EditedTake::trimTo (int start, int end)
{
    if (kept.empty() || start < 0 || end <= start || end > size() || ! canTakeMoreEdits())
        return false;
    const int endBefore = endPoint();
    // The edit holds the points before the trim, for undo to put back. With 100 bytes and points
    // 10 to 100, trimTo (20, 80) stores 10 and 0, and undo reads the 0 as 100.
    TakeEdit edit { TakeEdit::Kind::trim, clampedStartPoint(), endBefore < size() ? endBefore : 0 };
    edit.loopStart = kept.loop.start;
    edit.loopEnd = kept.loop.end;
    kept.edits.push_back (edit);
    kept.startPoint = start;
    setEndPoint (end);
    keepLoopInsideSavedPart();
    return true;
}

std::optional<TakeEdit> EditedTake::undo()
{
    if (kept.empty() || kept.edits.empty())
        return {};
    const auto last = kept.edits.back();
    kept.edits.pop_back();
    if (last.kind == TakeEdit::Kind::trim)
    {
        kept.startPoint = last.start;
        setEndPoint (last.end > 0 ? last.end : size());
        setLoop ({ last.loopStart, last.loopEnd });
    }
    if (last.changesLevels())
        quantiseAgain();
    return last;
}

SavedTake EditedTake::fromStartPoint() const noexcept
{
    if (kept.empty())
        return {};
    const int start = clampedStartPoint();
    const int end = endPoint();
    const auto tuned = tuning();
    SavedTake take;
    // A pointer into the bytes held here or in the recording, not a copy: a later edit or clear
    // can make it stale.
    take.bytes = bytes() + start;
    take.count = end - start;
    take.rate = tuned.rate;
    take.note = tuned.note;
    const auto loop = kept.loop.constrainedTo (start, end);
    // The loop is counted from the start point, as the bytes are: a start point of 100 and a loop
    // start of 300 give 200.
    take.loopStart = loop.isOn() ? loop.start - start : 0;
    take.loopLength = loop.length();
    take.fineTune = tuned.fineTune;
    return take;
}
