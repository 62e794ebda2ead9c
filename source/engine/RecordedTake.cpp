#include "engine/RecordedTake.h"

#include <algorithm>
#include <cstring>

RecordedTake::RecordedTake (int capacity)
    : capacityInBytes (std::max (0, capacity))
{
    for (auto& slot : slots)
        slot.bytes.reset (new int8_t[(size_t) capacityInBytes]());
}

void RecordedTake::replace (const int8_t* source, int count) noexcept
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

RecordedTake::View RecordedTake::claimForPlayback() noexcept
{
    int index = liveIndex.load();

    // Only this thread stores a claim, so it may read its own with a relaxed load. A claim that
    // was confirmed once stays valid until it is changed: every publication made since saw it.
    if (index == claimedIndex.load (std::memory_order_relaxed))
    {
        const auto& slot = slots[(size_t) index];
        return { slot.bytes.get(), slot.size.load (std::memory_order_relaxed) };
    }

    for (;;)
    {
        claimedIndex.store (index);
        const int now = liveIndex.load();
        if (now == index)
            break;
        index = now;
    }

    const auto& slot = slots[(size_t) index];
    return { slot.bytes.get(), slot.size.load() };
}
