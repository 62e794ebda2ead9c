#pragma once

#include "amiga/KeptTake.h"

#include <juce_core/juce_core.h>

#include <optional>
#include <vector>

/** The set in a host's stored state, after the take's own block: magic "QBST", a version, the
    number of slots, then for each slot the length of its take's block and the block (see
    TakeBlock), a length of 0 standing for the take now (whose block comes before, so it is not
    stored twice); every number little-endian. A state with no set has no such block. */
namespace SetBlock
{
/** Appends the set's block (nothing for an empty set); the take now's slot, 1-based, or 0. */
void appendTo (juce::MemoryBlock& dest, const std::vector<KeptTake>& set, int slotOfTakeNow);

/** The set in exactly these bytes: a take for each slot, nothing for the take now's; nothing
    at all when they are not a whole set block or any of its takes is unsound. */
std::optional<std::vector<std::optional<KeptTake>>> read (const void* data, size_t size);
} // namespace SetBlock
