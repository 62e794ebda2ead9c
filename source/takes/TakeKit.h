#pragma once

#include "amiga/KeptTake.h"
#include "amiga/SavedTake.h"

#include <cstdint>
#include <string>
#include <vector>

/** Takes stacked into one sample for ProTracker's sample offset command: 9xx starts a sample
    xx * 256 bytes in, so each take starts on a 256-byte boundary, silence filling the gaps, and
    9 with the slot's value plays that take. The takes must share their rate (the same note,
    finetune and clock), or the kit would play some of them out of tune. Each take's saved part
    goes in whole; a take's loop does not (the kit is one sample played once). */
namespace TakeKit
{
inline constexpr int boundary = 256;
inline constexpr int highestOffset = 0xff; // 9FF: the farthest a slot may start
inline constexpr int maximumSlots = highestOffset + 1;

enum class Layout
{
    packed,     // each take starts on the first boundary after the one before it
    equalSlots  // every slot as long as the longest take (rounded up to a boundary)
};

struct Check
{
    enum class Problem { none, empty, differentRates, outOfReach };
    Problem problem = Problem::none;
    int slot = 0;  // the take that differs from the first, or the first that starts out of reach
    int start = 0; // where that one would start, in bytes

    bool ok() const noexcept { return problem == Problem::none; }
};

Check check (const std::vector<SavedTake>&, Layout) noexcept;

/** Where each take starts in the kit, in bytes (past the int range for takes far too many or
    long for a kit: check says so). */
std::vector<int64_t> startsOf (const std::vector<SavedTake>&, Layout);

struct Kit
{
    std::vector<int8_t> bytes;
    std::vector<int> starts; // each take's first byte, a multiple of 256
    float rate = 0.0f;
    int note = 0;
    int fineTune = 0;

    /** The 9xx parameter that starts a slot. */
    int offsetOf (int slot) const noexcept { return starts[(size_t) slot] / boundary; }

    /** The 9xx values that start the slots. */
    std::vector<int> offsets() const;

    /** "9xx: 900 904 90A", the IFF's annotation. */
    std::string annotation() const;

    /** "9xx 00 04 0A" when it fits a module's 22-character sample name, else empty. */
    std::string moduleName() const;

    /** The kit as a take to save (a one-shot; no annotation is set). */
    SavedTake saved() const noexcept;
};

/** The takes stacked; they must pass check(). */
Kit stack (const std::vector<SavedTake>&, Layout);

/** The kit as a take of its own (recorded at the clock given), which keeps where its slots
    start: it plays, saves and goes in a set as any take, and a module names its slot after its
    9xx values. Its levels are its bytes' own, so that it quantises to itself. */
KeptTake asTake (const Kit&, bool pal);

/** The 9xx values that start a kit take's slots in what is saved of it: from its start point
    on, the slots that start there or later on a 256-byte step, before the saved part's end.
    Empty for a take that is not a kit, or whose start point is off the 256-byte steps. */
std::vector<int> savedOffsetsOf (const KeptTake&);

/** The 9xx values that start slots at these bytes (multiples of 256). */
std::vector<int> offsetsOf (const std::vector<int>& starts);

/** "9xx: 900 904 90A" for these 9xx values; empty for none. */
std::string annotationOf (const std::vector<int>& offsets);
/** "9xx 00 04 0A" for these 9xx values when it fits a module's 22-character sample name, else
    (or for none) empty. */
std::string moduleNameOf (const std::vector<int>& offsets);
} // namespace TakeKit
