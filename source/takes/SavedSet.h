#pragma once

#include "amiga/KeptTake.h"
#include "amiga/SavedTake.h"
#include "files/ProTrackerModule.h"
#include "takes/TakeKit.h"

#include <vector>

/** The set's takes as files save them: each take's saved part with its edits made, exactly what
    SAVE IFF writes of it when it is the take now; the bytes are owned here. Message thread. */
class SavedSet
{
public:
    explicit SavedSet (const std::vector<KeptTake>&);
    SavedSet (const SavedSet&) = delete;
    SavedSet& operator= (const SavedSet&) = delete;

    const std::vector<SavedTake>& takes() const noexcept { return saved; }
    bool empty() const noexcept { return saved.empty(); }

    /** A module's slots: each take named as its IFF is, a kit after its 9xx values when they
        fit (see TakeKit::moduleNameOf). */
    std::vector<ProTrackerModule::Slot> moduleSlots() const;

    /** The size of the module of these takes (ProTrackerModule::size), from where their saved
        parts start and end alone: cheap enough for the panel to ask after every change. */
    static size_t moduleBytesOf (const std::vector<KeptTake>&) noexcept;

private:
    std::vector<std::vector<int8_t>> bytes;
    std::vector<SavedTake> saved;
    std::vector<std::string> kitNames; // each take's: empty unless it is a kit
};
