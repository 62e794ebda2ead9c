// Normalising a finished take: quantised again from the levels the recorder kept beside its
// bytes, and undone from the bytes as recorded. Message thread; the new bytes reach playback
// through the take's lock-free hand-over.

#include "engine/AmigaEngine.h"
#include "amiga/Quantiser.h"

#include <algorithm>
#include <cmath>

std::optional<float> AmigaEngine::normaliseTake()
{
    const int size = (int) takeAsRecorded.size();
    if (size == 0 || size != recordedSample.size() || size != (int) takeLevels.size())
        return {};
    if (std::all_of (takeAsRecorded.begin(), takeAsRecorded.end(), [] (int8_t b) { return b == 0; }))
        return {};

    // The largest level that the recorder saw (levels that are not numbers quantise to 0 and
    // have no say).
    float peak = 0.0f;
    for (const float level : takeLevels)
        if (std::isfinite (level))
            peak = std::max (peak, std::abs (level));
    if (! (peak > 0.0f))
        return {};

    const float gain = 1.0f / peak;
    normalisedBytes.resize ((size_t) size); // within what was reserved: no allocation
    for (int i = 0; i < size; ++i)
        normalisedBytes[(size_t) i] = (int8_t) Quantiser::toByte (takeLevels[(size_t) i] * gain);

    recordedSample.replace (normalisedBytes.data(), size);
    takeNormalised = true;
    return 20.0f * std::log10 (gain);
}

void AmigaEngine::restoreTakeAsRecorded()
{
    if (! takeNormalised)
        return;
    recordedSample.replace (takeAsRecorded.data(), (int) takeAsRecorded.size());
    takeNormalised = false;
}
