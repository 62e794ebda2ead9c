/*
 * Lays takes one after another in a single sample, each beginning on a 256-byte step, and turns
 * those beginnings into 9xx values and names. startsOf decides the layout for both check and
 * stack, so what was checked is what gets built. check has to pass first, because stack narrows
 * the starts to int and takes rate, note and finetune from the first take alone. asTake wraps the
 * result as a take that carries its starts, and savedOffsetsOf reads them back relative to the
 * part that is saved.
 */
#include "takes/TakeKit.h"

#include "amiga/Quantiser.h"
#include "takes/EditedTake.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace TakeKit
{
namespace
{
int roundedUp (int bytes) noexcept
{
    // Division drops the remainder, so 255 is added first: 1 gives 256, 256 stays 256, 257 gives
    // 512 and 0 stays 0.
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
        // Takes of 100, 600 and 50 bytes start at 0, 256 and 1024 when packed, and at 0, 768 and
        // 1536 in equal slots. A packed take of 0 bytes adds nothing, so the next one shares its
        // start.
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
    // The last start that passes is 255 * 256 = 65280. Only starts are tested, so the final take
    // may run on past it.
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
    // The last packed take is not padded: 300 bytes starting at 512 end the kit at 812.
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

std::vector<int> Kit::offsets() const
{
    return offsetsOf (starts);
}

std::vector<int> offsetsOf (const std::vector<int>& starts)
{
    std::vector<int> values;
    for (const int start : starts)
        values.push_back (start / boundary);
    return values;
}

std::string Kit::annotation() const
{
    return annotationOf (offsets());
}

std::string Kit::moduleName() const
{
    return moduleNameOf (offsets());
}

std::string annotationOf (const std::vector<int>& offsets)
{
    if (offsets.empty())
        return {};
    std::string text = "9xx:";
    for (const int offset : offsets)
        text += " 9" + hex (offset);
    return text;
}

std::string moduleNameOf (const std::vector<int>& offsets)
{
    if (offsets.empty())
        return {};
    std::string name = "9xx";
    for (const int offset : offsets)
        name += " " + hex (offset);
    // Six values fit (3 + 6 * 3 = 21 characters); a seventh makes 24, and the name is dropped
    // whole rather than cut.
    return name.size() <= 22 ? name : std::string();
}

KeptTake asTake (const Kit& kit, bool pal)
{
    auto recording = std::make_shared<TakeAsRecorded>();
    // -128 is no level's byte: a kit stacked from takes never holds it, and one that did would
    // play the same as -127.
    for (const auto byte : kit.bytes)
        recording->bytes.push_back (std::max<int8_t> (byte, -127));
    recording->levels.reserve (recording->bytes.size());
    // Read from the clamped bytes, not from kit.bytes, so that levels and bytes agree.
    for (const auto byte : recording->bytes)
        recording->levels.push_back (Quantiser::toLevel (byte));
    recording->rate = kit.rate;
    recording->note = kit.note;
    recording->fineTune = kit.fineTune;
    recording->pal = pal;
    recording->kitStarts = kit.starts;
    KeptTake take;
    take.recording = std::move (recording);
    return take;
}

std::vector<int> savedOffsetsOf (const KeptTake& take)
{
    std::vector<int> values;
    if (take.empty() || take.recording->kitStarts.empty())
        return values;
    const auto part = EditedTake::savedPartOf (take);
    const int end = part.loop.isOn() ? part.loop.end : part.end;
    // Slot starts are multiples of 256, so a part beginning between steps would leave every slot
    // between steps too, where no 9xx value lands.
    if (part.start % boundary != 0)
        return values;
    // A part from 512 to 2048 with slots at 0, 512 and 1024 gives the values 0 and 2.
    for (const int start : take.recording->kitStarts)
        if (start >= part.start && start < end)
            values.push_back ((start - part.start) / boundary);
    return values;
}

SavedTake Kit::saved() const noexcept
{
    SavedTake take;
    // Points into the kit's own vector: the kit must outlive the SavedTake and leave its bytes
    // alone meanwhile.
    take.bytes = bytes.data();
    take.count = (int) bytes.size();
    take.rate = rate;
    take.note = note;
    take.fineTune = fineTune;
    return take;
}
} // namespace TakeKit
