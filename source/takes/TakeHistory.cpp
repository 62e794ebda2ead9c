/*
 * Keeps a bounded list of takes in rising number order, the index of the take now, and the set as
 * a list of numbers. The set uses numbers because erasing an entry shifts the indices behind it;
 * trim corrects current for the same reason. Adding or restoring ends in trim, once current and
 * the set are up to date, as those decide what it may remove.
 */
#include "takes/TakeHistory.h"

#include <algorithm>

const TakeHistory::Entry& TakeHistory::add (KeptTake take)
{
    entries.push_back ({ next++, std::move (take) });
    current = size() - 1;
    trim();
    return entries.back();
}

void TakeHistory::trim()
{
    // After an erase the next entry slides into place i, so i moves on only past a spared one.
    // With 32 entries and the oldest in the set, entry 1 goes and a current of 31 becomes 30. If
    // nothing can go, the list stays one over.
    for (int i = 0; size() > capacity && i < size();)
    {
        if (i == current || inSet (entries[(size_t) i].number))
        {
            ++i;
            continue;
        }
        entries.erase (entries.begin() + i);
        if (current > i)
            --current;
    }
}

void TakeHistory::select (int index) noexcept
{
    if (index >= -1 && index < size())
        current = index;
}

bool TakeHistory::keepEdits (const KeptTake& now)
{
    if (current < 0)
        return false;
    auto& kept = entries[(size_t) current].take;
    // Compared first, so that false means the kept take was left untouched.
    if (kept.sameEditsAs (now))
        return false;
    kept.copyEditsFrom (now);
    return true;
}

void TakeHistory::restore (std::vector<Entry> restored, std::optional<uint64_t> currentNumber, uint64_t firstFreeNumber,
                           const std::vector<uint64_t>& restoredSet)
{
    std::sort (restored.begin(), restored.end(), [] (const Entry& a, const Entry& b) { return a.number < b.number; });
    entries.clear();
    current = -1;
    setNumbers.clear();
    next = std::max<uint64_t> (1, firstFreeNumber);
    // Runs before empty takes are dropped, so their numbers are not used again. With
    // firstFreeNumber 5 and a highest entry of 9, the next take is 10.
    for (const auto& e : restored)
        next = std::max (next, e.number + 1);

    for (auto& entry : restored)
    {
        if (entry.take.empty())
            continue;
        entries.push_back (std::move (entry));
        if (currentNumber.has_value() && entries.back().number == *currentNumber)
            current = size() - 1;
    }
    // The set as listed, each take once, only takes that are here.
    for (const auto number : restoredSet)
        if ((int) setNumbers.size() < maximumSetSize && ! inSet (number)
            && std::any_of (entries.begin(), entries.end(), [number] (const Entry& e) { return e.number == number; }))
            setNumbers.push_back (number);
    // Last, because until the set is filled in trim would treat its takes like the others.
    trim();
}

bool TakeHistory::inSet (uint64_t number) const noexcept
{
    return std::find (setNumbers.begin(), setNumbers.end(), number) != setNumbers.end();
}

int TakeHistory::slotOf (int index) const noexcept
{
    if (index < 0 || index >= size())
        return 0;
    const auto found = std::find (setNumbers.begin(), setNumbers.end(), entries[(size_t) index].number);
    return found == setNumbers.end() ? 0 : (int) (found - setNumbers.begin()) + 1;
}

bool TakeHistory::toggleInSet (int index)
{
    if (index < 0 || index >= size())
        return false;
    const auto number = entries[(size_t) index].number;
    if (const auto found = std::find (setNumbers.begin(), setNumbers.end(), number); found != setNumbers.end())
    {
        // It stays in the history until newer takes push it out.
        setNumbers.erase (found);
        return true;
    }
    if ((int) setNumbers.size() >= maximumSetSize)
        return false;
    // Slots are positions in this list: with 4, 7 and 9 in the set, taking 7 out moves 9 to slot
    // 2.
    setNumbers.push_back (number);
    return true;
}

const TakeHistory::Entry* TakeHistory::inSlot (int slot) const noexcept
{
    if (slot < 1 || slot > (int) setNumbers.size())
        return nullptr;
    const auto number = setNumbers[(size_t) slot - 1];
    for (const auto& e : entries)
        if (e.number == number)
            return &e;
    return nullptr;
}

const TakeHistory::Entry* TakeHistory::addToSet (KeptTake take)
{
    // Checked before next rises, so a refused take uses up no number.
    if ((int) setNumbers.size() >= maximumSetSize)
        return nullptr;
    const auto number = next++;
    entries.push_back ({ number, std::move (take) });
    setNumbers.push_back (number);
    trim(); // never the new take: it is in the set
    return &entries.back();
}

void TakeHistory::copyEdits (int index, const KeptTake& take)
{
    if (index >= 0 && index < size())
        entries[(size_t) index].take.copyEditsFrom (take);
}
