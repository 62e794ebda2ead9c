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
    replace (source, count, nullptr, 0);
}

void TakeHandover::replace (const int8_t* source, int count, const int8_t* more, int moreCount) noexcept
{
    count = std::clamp (source != nullptr ? count : 0, 0, capacityInBytes);
    moreCount = std::clamp (more != nullptr ? moreCount : 0, 0, capacityInBytes - count);

    // The free slot is neither published nor claimed. The audio thread may still be about to
    // claim the slot it read as published a moment ago; it re-checks the published index after
    // claiming (sequentially consistent on both sides), so it never keeps a slot written here.
    const int published = liveIndex.load();
    const int claimed = claimedIndex.load();
    int target = 0;
    while (target == published || target == claimed)
        ++target;

    auto& slot = slots[(size_t) target];
    if (count > 0)
        std::memcpy (slot.bytes.get(), source, (size_t) count);
    if (moreCount > 0)
        std::memcpy (slot.bytes.get() + count, more, (size_t) moreCount);

    slot.size.store (count + moreCount);
    liveIndex.store (target);
}


void TakeHandover::touchStorage() noexcept
{
    for (auto& slot : slots)
        std::memset (slot.bytes.get(), 0, (size_t) capacityInBytes);
}
