#include "takes/EditedTake.h"

#include "amiga/AmigaRate.h"
#include "amiga/Quantiser.h"

#include <algorithm>
#include <cmath>

EditedTake::EditedTake (int maxBytesToAccept) : maxBytes (maxBytesToAccept) {}

const int8_t* EditedTake::bytes() const noexcept
{
    if (kept.empty())
        return nullptr;
    return kept.normalised ? normalisedBytes.data() : kept.recording->bytes.data();
}

int EditedTake::clampedStartPoint() const noexcept
{
    // A start point left over from a longer take must never index outside this one.
    return size() > 0 ? std::clamp (kept.startPoint, 0, size() - 1) : 0;
}

KeptTake EditedTake::keep() const
{
    KeptTake copy = kept;
    copy.startPoint = clampedStartPoint();
    return copy;
}

bool EditedTake::install (const KeptTake& take)
{
    const bool fits = ! take.empty() && take.size() <= maxBytes
                   && take.recording->levels.size() == take.recording->bytes.size();
    if (! fits)
    {
        clear();
        return false;
    }

    kept = {};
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

    kept.startPoint = std::clamp (take.startPoint, 0, size() - 1);
    if (take.normalised)
        normalise();
    setLoop (take.loop);
    return true;
}

void EditedTake::clear()
{
    kept = {};
}

void EditedTake::setLoop (TakeLoop requested) noexcept
{
    kept.loop = requested.constrainedTo (kept.startPoint, size());
}

std::optional<float> EditedTake::normalise()
{
    if (kept.empty())
        return {};
    const auto& recording = *kept.recording;
    if (std::all_of (recording.bytes.begin(), recording.bytes.end(), [] (int8_t b) { return b == 0; }))
        return {};

    // The largest level that the recorder saw (levels that are not numbers quantise to 0 and
    // have no say).
    float peak = 0.0f;
    for (const float level : recording.levels)
        if (std::isfinite (level))
            peak = std::max (peak, std::abs (level));
    if (! (peak > 0.0f))
        return {};

    const float gain = 1.0f / peak;
    normalisedBytes.resize (recording.bytes.size());
    for (size_t i = 0; i < normalisedBytes.size(); ++i)
        normalisedBytes[i] = (int8_t) Quantiser::toByte (recording.levels[i] * gain);
    kept.normalised = true;
    return 20.0f * std::log10 (gain);
}

SavedTake EditedTake::fromStartPoint() const noexcept
{
    if (kept.empty())
        return {};
    const int start = clampedStartPoint();
    SavedTake take { bytes() + start, size() - start, kept.recording->rate, kept.recording->note };
    const auto loop = kept.loop.constrainedTo (start, size());
    take.loopStart = loop.isOn() ? loop.start - start : 0;
    take.loopLength = loop.length();
    take.fineTune = kept.recording->fineTune;
    return take;
}
