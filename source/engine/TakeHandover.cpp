#include "engine/TakeHandover.h"

#include <algorithm>
#include <cstring>

TakeHandover::TakeHandover (int capacity)
    : capacityInBytes (std::max (0, capacity))
{
    // Not zeroed: only bytes a replace wrote below the published size are ever read, and pages
    // never written are never touched.
    for (auto& slot : slots)
        slot.bytes.reset (new int8_t[(size_t) capacityInBytes]);
}

void TakeHandover::replace (const int8_t* source, int count) noexcept
{
    count = std::clamp (count, 0, capacityInBytes);

    // The free slot is neither published nor claimed. The audio thread may still be about to
    // claim the slot it read as published a moment ago; it re-checks the published index after
    // claiming (sequentially consistent on both sides), so it never keeps a slot written here.
    const int published = liveIndex.load();
    const int claimed = claimedIndex.load();
    int target = 0;
    while (target == published || target == claimed)
        ++target;

    auto& slot = slots[(size_t) target];
    if (count > 0 && source != nullptr)
        std::memcpy (slot.bytes.get(), source, (size_t) count);
    else
        count = 0;

    slot.size.store (count);
    liveIndex.store (target);
}


void TakeHandover::touchStorage() noexcept
{
    for (auto& slot : slots)
        std::memset (slot.bytes.get(), 0, (size_t) capacityInBytes);
}
