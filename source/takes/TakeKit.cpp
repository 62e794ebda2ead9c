#include "takes/TakeKit.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace TakeKit
{
namespace
{
int roundedUp (int bytes) noexcept
{
    return (bytes + boundary - 1) / boundary * boundary;
}

std::string hex (int value)
{
    char text[4];
    std::snprintf (text, sizeof text, "%02X", value & 0xff);
    return text;
}
} // namespace

std::vector<int64_t> startsOf (const std::vector<SavedTake>& takes, Layout layout)
{
    int longest = 0;
    for (const auto& take : takes)
        longest = std::max (longest, take.count);
    std::vector<int64_t> starts;
    int64_t at = 0;
    for (const auto& take : takes)
    {
        starts.push_back (at);
        at += layout == Layout::equalSlots ? roundedUp (longest) : roundedUp (take.count);
    }
    return starts;
}

Check check (const std::vector<SavedTake>& takes, Layout layout) noexcept
{
    if (takes.empty())
        return { Check::Problem::empty };
    for (size_t i = 1; i < takes.size(); ++i)
        if (takes[i].rate != takes[0].rate || takes[i].note != takes[0].note)
            return { Check::Problem::differentRates, (int) i };
    const auto starts = startsOf (takes, layout);
    for (size_t i = 0; i < starts.size(); ++i)
        if (starts[i] > (int64_t) highestOffset * boundary)
            return { Check::Problem::outOfReach, (int) i, (int) std::min<int64_t> (starts[i], INT32_MAX) };
    return {};
}

Kit stack (const std::vector<SavedTake>& takes, Layout layout)
{
    Kit kit;
    if (takes.empty())
        return kit;
    const auto starts = startsOf (takes, layout);
    int longest = 0;
    for (const auto& take : takes)
        longest = std::max (longest, take.count);
    const auto end = layout == Layout::equalSlots ? starts.back() + roundedUp (longest) : starts.back() + takes.back().count;
    kit.bytes.assign ((size_t) end, 0);
    for (size_t i = 0; i < takes.size(); ++i)
    {
        if (takes[i].count > 0)
            std::memcpy (kit.bytes.data() + starts[i], takes[i].bytes, (size_t) takes[i].count);
        kit.starts.push_back ((int) starts[i]);
    }
    kit.rate = takes[0].rate;
    kit.note = takes[0].note;
    kit.fineTune = takes[0].fineTune;
    return kit;
}

std::string Kit::annotation() const
{
    std::string text = "9xx:";
    for (size_t i = 0; i < starts.size(); ++i)
        text += " 9" + hex (offsetOf ((int) i));
    return text;
}

std::string Kit::moduleName() const
{
    std::string name = "9xx";
    for (size_t i = 0; i < starts.size(); ++i)
        name += " " + hex (offsetOf ((int) i));
    return name.size() <= 22 ? name : std::string();
}

SavedTake Kit::saved() const noexcept
{
    SavedTake take;
    take.bytes = bytes.data();
    take.count = (int) bytes.size();
    take.rate = rate;
    take.note = note;
    take.fineTune = fineTune;
    return take;
}
} // namespace TakeKit
