/*
 * Passes each kept take through one reused EditedTake and copies out its saved part, so the
 * entries point at bytes this set owns; a take that install refuses is left out, and copies,
 * entries and kit names stay in step by index.
 */
#include "takes/SavedSet.h"

#include "takes/EditedTake.h"
#include "takes/TakeBlock.h"

SavedSet::SavedSet (const std::vector<KeptTake>& takes)
{
    bytes.reserve (takes.size());
    EditedTake edited (TakeBlock::maximumBytes);
    for (const auto& take : takes)
    {
        if (! edited.install (take))
            continue;
        auto made = edited.fromStartPoint();
        // Copied before the next install remakes the take that made was read from.
        made.bytes = bytes.emplace_back (made.bytes, made.bytes + made.count).data();
        saved.push_back (made);
        kitNames.push_back (TakeKit::moduleNameOf (TakeKit::savedOffsetsOf (take)));
    }
}

std::vector<ProTrackerModule::Slot> SavedSet::moduleSlots() const
{
    std::vector<ProTrackerModule::Slot> slots;
    for (size_t i = 0; i < saved.size(); ++i)
    {
        slots.push_back (ProTrackerModule::slotNamedAsItsIff (saved[i]));
        if (! kitNames[i].empty())
            slots.back().name = kitNames[i];
    }
    return slots;
}

size_t SavedSet::moduleBytesOf (const std::vector<KeptTake>& takes) noexcept
{
    size_t total = (size_t) ProTrackerModule::headerBytes
                 + (size_t) ProTrackerModule::patternCount ((int) takes.size()) * ProTrackerModule::patternBytes;
    for (const auto& take : takes)
    {
        const auto part = EditedTake::savedPartOf (take);
        // A loop that is on ends the sample: start 100 and loop end 1101 give 1001 bytes, counted
        // as 1002.
        const int count = part.loop.isOn() ? part.loop.end - part.start : part.end - part.start;
        total += (size_t) (count + (count & 1)); // ProTracker-safe: even
    }
    return total;
}
