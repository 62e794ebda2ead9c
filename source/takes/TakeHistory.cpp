#include "takes/TakeHistory.h"

#include <algorithm>

const TakeHistory::Entry& TakeHistory::add (KeptTake take)
{
    entries.push_back ({ next++, std::move (take) });
    while ((int) entries.size() > capacity)
        entries.pop_front();
    current = size() - 1;
    return entries.back();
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
    if (kept.sameEditsAs (now))
        return false;
    kept.copyEditsFrom (now);
    return true;
}

void TakeHistory::restore (std::vector<Entry> restored, std::optional<uint64_t> currentNumber, uint64_t firstFreeNumber)
{
    std::sort (restored.begin(), restored.end(), [] (const Entry& a, const Entry& b) { return a.number < b.number; });
    entries.clear();
    current = -1;
    const size_t first = restored.size() > (size_t) capacity ? restored.size() - (size_t) capacity : 0;
    for (size_t i = first; i < restored.size(); ++i)
    {
        if (restored[i].take.empty())
            continue;
        entries.push_back (std::move (restored[i]));
        if (currentNumber.has_value() && entries.back().number == *currentNumber)
            current = size() - 1;
    }
    next = std::max<uint64_t> (1, firstFreeNumber);
    for (const auto& e : restored)
        next = std::max (next, e.number + 1);
}
