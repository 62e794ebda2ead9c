#pragma once

#include "amiga/KeptTake.h"

#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

/** The last takes, oldest first, and which one is the take now (none after CLEAR). Every
    finished recording joins as the newest; the oldest leaves beyond the capacity. Each entry
    keeps the edits (start point, loop, normalising) the user made while it was the take, so
    stepping back to it brings it back as it was left.

    The set: the takes put in it, in slot order, for a module or a kit. A take in the set never
    leaves the history for a newer one; the oldest take outside it leaves instead.

    Bounded: at most capacity entries, one more when all of them are in the set, each at most
    one capture with its levels. Message thread (the session guards it). */
class TakeHistory
{
public:
    static constexpr int capacity = 31;    // a whole set fits
    static constexpr int maximumSetSize = 31; // ProTracker's sample slots

    struct Entry
    {
        uint64_t number = 0; // unique and rising: the order takes were made in
        KeptTake take;
    };

    int size() const noexcept { return (int) entries.size(); }
    bool empty() const noexcept { return entries.empty(); }
    const Entry& at (int index) const { return entries[(size_t) index]; }

    /** The index of the take now, or -1 for none. */
    int currentIndex() const noexcept { return current; }
    const Entry* currentEntry() const noexcept { return current >= 0 ? &entries[(size_t) current] : nullptr; }

    /** Adds a take as the newest and makes it the take now; numbered after every other. */
    const Entry& add (KeptTake);

    /** Makes entry index the take now, or none for -1 (indices outside are ignored). */
    void select (int index) noexcept;

    /** Keeps the edits of the take now; false when there is none or nothing changed. */
    bool keepEdits (const KeptTake& now);

    /** Replaces everything with entries from elsewhere (oldest first; the set's and the newest
        of the others kept, capacity in all), the one numbered currentNumber as the take now, the
        set as setNumbers lists it (numbers of no entry left out); new takes are numbered after
        them and from firstFreeNumber on. */
    void restore (std::vector<Entry>, std::optional<uint64_t> currentNumber, uint64_t firstFreeNumber = 1,
                  const std::vector<uint64_t>& setNumbers = {});

    // ---- the set ---------------------------------------------------------------------------
    /** The set's take numbers, slot 1 first. */
    const std::vector<uint64_t>& set() const noexcept { return setNumbers; }
    /** Entry index's slot in the set, 1-based; 0 when it is not in it. */
    int slotOf (int index) const noexcept;
    /** Puts entry index in the set as its last slot, or takes it out (the later slots move up).
        False, changing nothing, for an index outside or a full set. */
    bool toggleInSet (int index);
    /** The entry of set slot (1-based), or nullptr. */
    const Entry* inSlot (int slot) const noexcept;
    /** Empties the set (its takes stay in the history). */
    void clearSet() noexcept { setNumbers.clear(); }
    /** Adds a take as the newest, straight into the set's last slot; the take now stays the
        take now. Nothing (nullptr) when the set is full. */
    const Entry* addToSet (KeptTake);
    /** Gives entry index the edits of take (the same recording). */
    void copyEdits (int index, const KeptTake& take);

private:
    std::deque<Entry> entries;
    int current = -1;
    uint64_t next = 1;
    std::vector<uint64_t> setNumbers;

    bool inSet (uint64_t number) const noexcept;
    /** Removes the oldest entries outside the set (never the take now) down to the capacity. */
    void trim();
};
