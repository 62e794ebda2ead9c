#pragma once

#include "amiga/HugePageAllocator.h"
#include "amiga/Sampling.h"
#include "amiga/TakeEdit.h"
#include "amiga/TakeLoop.h"

#include <cstdint>
#include <memory>
#include <vector>

/** A finished recording as it came from the recorder: never changed once made, so every place
    that keeps the take (the history, the stored state, the takes folder) shares one copy. */
struct TakeAsRecorded
{
    std::vector<int8_t> bytes;  // as recorded
    std::vector<float, HugePageAllocator<float>> levels; // the unquantised level of each byte, which normalising needs
    float rate = 0.0f;          // the hold rate it was recorded at, Hz
    int note = 0;               // note index
    int fineTune = 0;           // -8..+7
    bool pal = true;
    Sampling sampling = Sampling::hold; // how its levels were taken from the input
    uint32_t ditherSeed = 0;            // its bytes' dither (see Dither), 0: rounded without
    std::vector<int> kitStarts;         // a kit's (see TakeKit): where each take stacked in it starts; empty for any other take
};

/** A take with what the user made of it since: where its saved part starts and ends, its loop,
    whether it is normalised and the tools used on it, in order. Cheap to copy. */
struct KeptTake
{
    std::shared_ptr<const TakeAsRecorded> recording;
    int startPoint = 0;
    TakeLoop loop;
    bool normalised = false;
    int endPoint = 0;            // where the saved part ends (exclusive); 0: at the take's end
    std::vector<TakeEdit> edits; // the tools' presses, oldest first

    int size() const noexcept { return recording != nullptr ? (int) recording->bytes.size() : 0; }
    bool empty() const noexcept { return size() == 0; }
    bool sameEditsAs (const KeptTake& other) const noexcept
    {
        return startPoint == other.startPoint && loop == other.loop && normalised == other.normalised
            && endPoint == other.endPoint && edits == other.edits;
    }
    /** Takes over what the user made of other (the same recording). */
    void copyEditsFrom (const KeptTake& other)
    {
        startPoint = other.startPoint;
        loop = other.loop;
        normalised = other.normalised;
        endPoint = other.endPoint;
        edits = other.edits;
    }
};
