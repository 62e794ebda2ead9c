/*
 * Packs a set of takes into one block and unpacks it again, leaving the encoding of each take to
 * TakeBlock. Writing and reading walk the slots in the same order, each length telling the reader
 * where the next slot begins. Reading is all or nothing: one bad slot refuses the whole set.
 */
#include "takes/SetBlock.h"

#include "takes/TakeBlock.h"
#include "takes/TakeHistory.h"

#include <cstring>

namespace SetBlock
{
namespace
{
constexpr char magic[4] = { 'Q', 'B', 'S', 'T' };
constexpr uint32_t version = 1;
constexpr size_t headerBytes = 12;

void putU32 (juce::MemoryBlock& dest, uint32_t value)
{
    const uint32_t little = juce::ByteOrder::swapIfBigEndian (value);
    dest.append (&little, 4);
}

uint32_t getU32 (const uint8_t* at) noexcept
{
    return juce::ByteOrder::littleEndianInt (at);
}
} // namespace

void appendTo (juce::MemoryBlock& dest, const std::vector<KeptTake>& set, int slotOfTakeNow)
{
    if (set.empty())
        return;
    dest.append (magic, 4);
    putU32 (dest, version);
    putU32 (dest, (uint32_t) set.size());
    for (size_t i = 0; i < set.size(); ++i)
    {
        // Slots count from 1 here, so a slotOfTakeNow of 0 matches none and every take is written
        // out.
        if ((int) i + 1 == slotOfTakeNow)
        {
            putU32 (dest, 0);
            continue;
        }
        putU32 (dest, (uint32_t) TakeBlock::encodedSize (set[i]));
        TakeBlock::appendTo (dest, set[i]);
    }
}

std::optional<std::vector<std::optional<KeptTake>>> read (const void* data, size_t size)
{
    if (data == nullptr || size < headerBytes)
        return {};
    const auto* in = static_cast<const uint8_t*> (data);
    const auto count = getU32 (in + 8);
    if (std::memcmp (in, magic, 4) != 0 || getU32 (in + 4) != version || count == 0
        || count > (uint32_t) TakeHistory::maximumSetSize)
        return {};

    std::vector<std::optional<KeptTake>> slots;
    size_t at = headerBytes;
    bool takeNowSeen = false;
    for (uint32_t slot = 0; slot < count; ++slot)
    {
        // at never passes size, so this subtraction cannot wrap round.
        if (size - at < 4)
            return {};
        const size_t length = getU32 (in + at);
        at += 4;
        if (length == 0)
        {
            if (takeNowSeen)
                return {}; // the take now is in one slot only
            takeNowSeen = true;
            slots.emplace_back();
            continue;
        }
        // Compared with what is left rather than by adding to at, so a huge length cannot
        // overflow.
        if (length > size - at)
            return {};
        auto take = TakeBlock::read (in + at, length);
        if (! take.has_value())
            return {};
        slots.emplace_back (std::move (take));
        at += length;
    }
    // Bytes left over after the last slot refuse the block too.
    if (at != size)
        return {};
    return slots;
}
} // namespace SetBlock
