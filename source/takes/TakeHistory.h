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

    Bounded: at most capacity entries, each at most one capture with its levels. Message thread
    (the session guards it). */
class TakeHistory
{
public:
    static constexpr int capacity = 16;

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

    /** Replaces everything with entries from elsewhere (oldest first, the last capacity of them
        kept), the one numbered currentNumber as the take now; new takes are numbered after
        them and from firstFreeNumber on. */
    void restore (std::vector<Entry>, std::optional<uint64_t> currentNumber, uint64_t firstFreeNumber = 1);

private:
    std::deque<Entry> entries;
    int current = -1;
    uint64_t next = 1;
};
