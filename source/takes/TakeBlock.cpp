/*
 * Turns a kept take into one self-contained block of bytes and back. The block is a fixed header,
 * the recorded bytes, their levels as floats, then whichever sections the version calls for:
 * making, kit starts, edits. The writer picks the version from what the take holds, and
 * encodedSize, appendTo, lengthOf and read all work out the section offsets from the same size
 * helpers, so a change to the layout has to reach all of them. The reader builds a take only after
 * the sizes, ranges, checksum and byte-to-level agreement have all held.
 */
#include "takes/TakeBlock.h"

#include "amiga/AmigaRate.h"
#include "amiga/Dither.h"
#include "amiga/Quantiser.h"
#include "takes/TakeEdits.h"
#include "takes/TakeKit.h"

#include <cmath>
#include <cstring>

namespace TakeBlock
{
namespace
{
    constexpr char magic[4] = { 'Q', 'B', 'T', 'K' };
    constexpr uint32_t plainVersion = 1;  // the take as recorded with its start, loop and normalising
    constexpr uint32_t editedVersion = 2; // and after the levels: its end point and its edits
    constexpr uint32_t madeVersion = 3;   // and before those: how its levels were taken
    constexpr uint32_t kitVersion = 4;    // and after that: where a kit's takes start
    constexpr size_t editBytes = 28;

    // Writes the lowest byte first whatever the host's own order: 0x0102 becomes 02 01 00 00.
    void putU32 (uint8_t* out, uint32_t v) noexcept
    {
        for (int i = 0; i < 4; ++i)
            out[i] = (uint8_t) (v >> (8 * i));
    }
    uint32_t getU32 (const uint8_t* in) noexcept
    {
        return (uint32_t) in[0] | ((uint32_t) in[1] << 8) | ((uint32_t) in[2] << 16) | ((uint32_t) in[3] << 24);
    }
    void putU64 (uint8_t* out, uint64_t v) noexcept
    {
        putU32 (out, (uint32_t) v);
        putU32 (out + 4, (uint32_t) (v >> 32));
    }
    uint64_t getU64 (const uint8_t* in) noexcept { return getU32 (in) | ((uint64_t) getU32 (in + 4) << 32); }

    // Copies the bit pattern instead of converting the number, so a level or rate comes back bit
    // for bit.
    uint32_t bitsOf (float f) noexcept
    {
        uint32_t bits;
        std::memcpy (&bits, &f, 4);
        return bits;
    }
    float floatOf (uint32_t bits) noexcept
    {
        float f;
        std::memcpy (&f, &bits, 4);
        return f;
    }

    /** A 64-bit checksum of the payload, eight bytes at a time: fast enough for a state that is
        stored and restored within a frame, and any changed bit changes it. */
    uint64_t checksum (const uint8_t* data, size_t size) noexcept
    {
        constexpr uint64_t prime = 0x100000001b3ull;
        // The size is mixed into the starting value, so the length counts as well as the contents.
        uint64_t h = 0xcbf29ce484222325ull ^ size;
        size_t i = 0;
        for (; i + 8 <= size; i += 8)
        {
            uint64_t word;
            std::memcpy (&word, data + i, 8);
            h = (h ^ word) * prime;
            // Multiplying carries changes only towards the higher bits; this folds them back down
            // before the next word.
            h ^= h >> 29;
        }
        // The tail that does not fill a word goes in byte by byte: 13 bytes make one word and five
        // single steps.
        for (; i < size; ++i)
            h = (h ^ data[i]) * prime;
        return h ^ (h >> 32);
    }

    // Header layout (byte offsets).
    enum : size_t
    {
        magicAt = 0, versionAt = 4, headerSizeAt = 8, countAt = 12, rateAt = 16, noteAt = 20,
        palAt = 24, normalisedAt = 25, fineTuneAt = 26, startAt = 28, loopStartAt = 32, loopEndAt = 36, checksumAt = 40
    };
    // Fails the build if a header field is added or moved without headerBytes following.
    static_assert (checksumAt + 8 == headerBytes);

    bool hasEditsSection (const KeptTake& take) noexcept { return take.endPoint != 0 || ! take.edits.empty(); }
    /** Whether the take was made otherwise than by HOLD without dither. */
    bool hasMakingSection (const KeptTake& take) noexcept
    {
        return take.recording->sampling != Sampling::hold || take.recording->ditherSeed != 0;
    }

    // Versions are cumulative: a kit gets version 4 and so carries the making and edits sections
    // even when both hold only defaults, and a dithered take without edits still writes an edits
    // section with a count of 0.
    uint32_t versionFor (const KeptTake& take) noexcept
    {
        if (! take.recording->kitStarts.empty())
            return kitVersion;
        return hasMakingSection (take) ? madeVersion : hasEditsSection (take) ? editedVersion : plainVersion;
    }

    // An end point and a count come first, 4 bytes each, then the edit records.
    size_t editsSectionSize (size_t editCount) noexcept { return 8 + editBytes * editCount; }
    constexpr size_t makingSectionSize = 8; // the sampling and the dither seed
    size_t kitSectionSize (size_t slotCount) noexcept { return 4 + 4 * slotCount; }

    /** Where the edits section begins in a block of version 2 or later, given the block's bytes
        (at least up to the kit section's count), or nothing when the kit section's count is wrong. */
    std::optional<size_t> editsSectionAt (const uint8_t* in, size_t size, uint32_t version, uint32_t count) noexcept
    {
        // Each recorded byte takes five here: itself and its 4-byte level. With a count of 100 the
        // levels end at 548; the edits begin there in version 2, at 556 in version 3, and at 572
        // in version 4 with three kit starts.
        const size_t levelsEnd = headerBytes + 5 * (size_t) count;
        if (version < madeVersion)
            return levelsEnd;
        const size_t kitAt = levelsEnd + makingSectionSize;
        if (version == madeVersion)
            return kitAt;
        // The kit's count has to lie inside the block before it can be read.
        if (size < kitAt + kitSectionSize (0))
            return {};
        const auto slots = getU32 (in + kitAt);
        if (slots == 0 || slots > (uint32_t) TakeKit::maximumSlots)
            return {};
        return kitAt + kitSectionSize (slots);
    }

    bool fitsLittleEndianLayout() noexcept
    {
        const uint32_t one = 1;
        uint8_t first;
        std::memcpy (&first, &one, 1);
        return first == 1;
    }
} // namespace

// Must match byte for byte what appendTo writes, which sizes its buffer from this. A plain take of
// 1000 bytes needs 48 + 5000 = 5048; with dither 16 more for the making and empty edits sections,
// and each edit adds 28.
size_t encodedSize (const KeptTake& take) noexcept
{
    if (take.empty())
        return 0;
    const auto version = versionFor (take);
    return headerBytes + 5 * (size_t) take.size() + (version >= madeVersion ? makingSectionSize : 0)
         + (version == kitVersion ? kitSectionSize (take.recording->kitStarts.size()) : 0)
         + (version != plainVersion ? editsSectionSize (take.edits.size()) : 0);
}

void appendTo (juce::MemoryBlock& dest, const KeptTake& take)
{
    // Appends nothing at all for a take over the limits or without a level for each byte, leaving
    // dest as it was.
    if (take.empty() || take.size() > maximumBytes || take.recording->levels.size() != take.recording->bytes.size()
        || take.edits.size() > maximumEdits || take.recording->kitStarts.size() > (size_t) TakeKit::maximumSlots)
        return;

    const auto& recording = *take.recording;
    const auto count = (size_t) take.size();
    const size_t at = dest.getSize();
    // The block goes after whatever dest already holds. Resizing may move the memory, so the
    // pointer is fetched only afterwards.
    dest.setSize (at + encodedSize (take), false);
    auto* out = static_cast<uint8_t*> (dest.getData()) + at;

    uint8_t* payload = out + headerBytes;
    std::memcpy (payload, recording.bytes.data(), count);
    // On a little-endian host the floats already lie in memory as the block stores them, so they
    // are copied in one go.
    if (fitsLittleEndianLayout())
        std::memcpy (payload + count, recording.levels.data(), 4 * count);
    else
        for (size_t i = 0; i < count; ++i)
            putU32 (payload + count + 4 * i, bitsOf (recording.levels[i]));

    const auto version = versionFor (take);
    uint8_t* section = payload + 5 * count;
    if (version >= madeVersion)
    {
        putU32 (section, (uint32_t) recording.sampling);
        putU32 (section + 4, recording.ditherSeed);
        section += makingSectionSize;
    }
    if (version == kitVersion)
    {
        putU32 (section, (uint32_t) recording.kitStarts.size());
        for (size_t i = 0; i < recording.kitStarts.size(); ++i)
            putU32 (section + 4 + 4 * i, (uint32_t) recording.kitStarts[i]);
        section += kitSectionSize (recording.kitStarts.size());
    }
    if (version != plainVersion)
    {
        putU32 (section, (uint32_t) take.endPoint);
        putU32 (section + 4, (uint32_t) take.edits.size());
        uint8_t* record = section + 8;
        for (const auto& edit : take.edits)
        {
            // Seven 4-byte fields make up the 28 of editBytes. Negative values pass through
            // uint32_t and come back through the reader's int32_t casts.
            putU32 (record, (uint32_t) edit.kind);
            putU32 (record + 4, (uint32_t) edit.start);
            putU32 (record + 8, (uint32_t) edit.end);
            putU32 (record + 12, (uint32_t) edit.length);
            putU32 (record + 16, (uint32_t) edit.fineTune);
            putU32 (record + 20, (uint32_t) edit.loopStart);
            putU32 (record + 24, (uint32_t) edit.loopEnd);
            record += editBytes;
        }
    }
    // The checksum covers all that follows the header but not the header itself, whose fields read
    // checks one by one.
    const size_t checkedBytes = encodedSize (take) - headerBytes;

    // Clearing first also leaves the unused byte 27 at 0, which read insists on.
    std::memset (out, 0, headerBytes);
    std::memcpy (out + magicAt, magic, 4);
    putU32 (out + versionAt, version);
    putU32 (out + headerSizeAt, (uint32_t) headerBytes);
    putU32 (out + countAt, (uint32_t) count);
    putU32 (out + rateAt, bitsOf (recording.rate));
    putU32 (out + noteAt, (uint32_t) recording.note);
    out[palAt] = recording.pal ? 1 : 0;
    out[normalisedAt] = take.normalised ? 1 : 0;
    // Kept as one signed byte: -3 is stored as 253 and read back as -3.
    out[fineTuneAt] = (uint8_t) (int8_t) recording.fineTune;
    putU32 (out + startAt, (uint32_t) take.startPoint);
    // A loop that is off is always stored as 0 and 0, the one form of "off" that read accepts.
    putU32 (out + loopStartAt, (uint32_t) (take.loop.isOn() ? take.loop.start : 0));
    putU32 (out + loopEndAt, (uint32_t) (take.loop.isOn() ? take.loop.end : 0));
    putU64 (out + checksumAt, checksum (payload, checkedBytes));
}

// Finds how long the block at the front of data is, when other bytes may follow it. Only the
// header and the section counts are looked at, so a length here does not mean that read will
// accept the block. Version 2 with a count of 100 and two edits gives 48 + 500 + 8 + 56 = 612.
std::optional<size_t> lengthOf (const void* data, size_t size) noexcept
{
    if (data == nullptr || size < headerBytes)
        return {};
    const auto* in = static_cast<const uint8_t*> (data);
    const auto version = getU32 (in + versionAt);
    const auto count = getU32 (in + countAt);
    if (std::memcmp (in + magicAt, magic, 4) != 0 || version < plainVersion || version > kitVersion
        || getU32 (in + headerSizeAt) != headerBytes || count > (uint32_t) maximumBytes)
        return {};
    const size_t levelsEnd = headerBytes + 5 * (size_t) count;
    if (version == plainVersion)
        return levelsEnd <= size ? std::optional<size_t> (levelsEnd) : std::nullopt;
    const auto at = editsSectionAt (in, size, version, count);
    // editsSectionAt only works out an offset for versions 2 and 3, so whether the block reaches
    // that far is settled here, before the edit count is read.
    if (! at.has_value() || size < *at + editsSectionSize (0))
        return {};
    const size_t editsAt = *at;
    const auto editCount = getU32 (in + editsAt + 4);
    if (editCount > maximumEdits || editsAt + editsSectionSize (editCount) > size)
        return {};
    return editsAt + editsSectionSize (editCount);
}

// Needs exactly one block: size must equal the length the header and counts add up to, so a caller
// with more bytes after it has to cut them off first (see lengthOf). Any failed check returns
// nothing, never a partly filled take.
std::optional<KeptTake> read (const void* data, size_t size)
{
    if (data == nullptr || size < headerBytes)
        return {};
    const auto* in = static_cast<const uint8_t*> (data);

    const auto version = getU32 (in + versionAt);
    if (std::memcmp (in + magicAt, magic, 4) != 0 || version < plainVersion || version > kitVersion
        || getU32 (in + headerSizeAt) != headerBytes)
        return {};

    const auto count = getU32 (in + countAt);
    if (count == 0 || count > (uint32_t) maximumBytes)
        return {};
    const size_t levelsEnd = headerBytes + 5 * (size_t) count;
    size_t checkedBytes = 5 * (size_t) count;
    KeptTake take;
    Sampling making = Sampling::hold;
    uint32_t ditherSeed = 0;
    std::vector<int> kitStarts;
    if (version == plainVersion)
    {
        if (size != levelsEnd)
            return {};
    }
    else
    {
        const auto at = editsSectionAt (in, size, version, count);
        if (! at.has_value() || size < *at + editsSectionSize (0))
            return {};
        const size_t editsAt = *at;
        if (version >= madeVersion)
        {
            // A version 3 block is written only for a take made otherwise than by HOLD without dither.
            const auto sampling = getU32 (in + levelsEnd);
            ditherSeed = getU32 (in + levelsEnd + 4);
            // Version 4 may hold plain HOLD with seed 0, since its kit starts alone raise the
            // version.
            if (sampling > (uint32_t) Sampling::clean
                || (version == madeVersion && sampling == (uint32_t) Sampling::hold && ditherSeed == 0))
                return {};
            making = (Sampling) sampling;
        }
        if (version == kitVersion)
        {
            // Where the kit's takes start: the first at 0, then rising on 256-byte boundaries
            // inside the take, none past where 9FF reaches.
            const uint8_t* kit = in + levelsEnd + makingSectionSize;
            // Already known to be between 1 and maximumSlots, and the section to lie inside the
            // block, from editsSectionAt and the size check above.
            const auto slots = getU32 (kit);
            for (uint32_t i = 0; i < slots; ++i)
            {
                const auto start = getU32 (kit + 4 + 4 * i);
                // The first comparison demands 0 for the first start and refuses it for the
                // others. In a long enough take 0, 256, 512 passes, while 0, 512, 256 fails
                // because the last does not rise.
                if ((i == 0) != (start == 0) || start % TakeKit::boundary != 0 || start >= count
                    || start > (uint32_t) (TakeKit::highestOffset * TakeKit::boundary) || (i > 0 && start <= (uint32_t) kitStarts.back()))
                    return {};
                kitStarts.push_back ((int) start);
            }
        }
        const uint8_t* section = in + editsAt;
        const auto editCount = getU32 (section + 4);
        // The count is bounded before it is multiplied, and the size must then match exactly.
        if (editCount > maximumEdits || size != editsAt + editsSectionSize (editCount))
            return {};
        // Only stored for now; it is checked further down, once the start point is known.
        take.endPoint = (int32_t) getU32 (section);
        for (uint32_t i = 0; i < editCount; ++i)
        {
            const uint8_t* record = section + 8 + editBytes * i;
            // Checked as a number first, so that the cast below yields only kinds from fadeIn to
            // tune.
            const auto kind = getU32 (record);
            if (kind < (uint32_t) TakeEdit::Kind::fadeIn || kind > (uint32_t) TakeEdit::Kind::tune)
                return {};
            const TakeEdit edit { (TakeEdit::Kind) kind,           (int32_t) getU32 (record + 4),
                                  (int32_t) getU32 (record + 8),  (int32_t) getU32 (record + 12),
                                  (int32_t) getU32 (record + 16), (int32_t) getU32 (record + 20),
                                  (int32_t) getU32 (record + 24) };
            if (! TakeEditing::fits (edit, (int) count))
                return {};
            take.edits.push_back (edit);
        }
        // A take with nothing to say here is always written as a version 1 block.
        if (version == editedVersion && ! hasEditsSection (take))
            return {};
        // Takes in the sections after the levels, to match what appendTo summed.
        checkedBytes = size - headerBytes;
    }

    const float rate = floatOf (getU32 (in + rateAt));
    const auto note = (int32_t) getU32 (in + noteAt);
    const auto start = (int32_t) getU32 (in + startAt);
    const TakeLoop loop { (int32_t) getU32 (in + loopStartAt), (int32_t) getU32 (in + loopEndAt) };
    // An infinite or NaN rate is refused here, as are zero and negative ones.
    if (! std::isfinite (rate) || ! (rate > 0.0f) || rate > 65535.0f)
        return {};
    const auto fineTune = (int) (int8_t) in[fineTuneAt];
    if (note < 0 || note >= AmigaRate::numNotes || in[palAt] > 1 || in[normalisedAt] > 1 || in[27] != 0
        || fineTune < AmigaRate::lowestFineTune || fineTune > AmigaRate::highestFineTune)
        return {};
    if (start < 0 || (uint32_t) start >= count)
        return {};
    // An end point is the take's end (0) or lies after the start point, inside the take.
    if (take.endPoint != 0 && (take.endPoint <= start || (uint32_t) take.endPoint >= count))
        return {};
    // The saved part's end, for the loop check: the end point if one is set, otherwise the whole
    // take.
    const int end = take.endPoint != 0 ? take.endPoint : (int) count;
    // A loop is off (both ends 0) or exactly where the panel could have put it, inside the saved part.
    const bool loopInside = loop.start >= 0 && loop.end >= 0 && loop.end <= end;
    // constrainedTo must hand the loop back unchanged; one it would have to move is refused rather
    // than corrected.
    if (! (loop.start == 0 && loop.end == 0)
        && ! (loopInside && loop.isOn() && loop.constrainedTo (start, end) == loop))
        return {};

    const uint8_t* payload = in + headerBytes;
    // Comes after the cheaper range checks, as it has to go through the whole payload.
    if (checksum (payload, checkedBytes) != getU64 (in + checksumAt))
        return {};

    // The recorder makes every byte from its level (and its dither); a pair that disagrees is
    // not a take.
    const auto* bytes = reinterpret_cast<const int8_t*> (payload);
    const uint8_t* levelWords = payload + count;
    // Dither::toByte gets the seed and the byte's position, so each byte is made again just as it
    // was recorded. If its results ever change, blocks stored earlier will be refused here.
    for (size_t i = 0; i < count; ++i)
        if (Dither::toByte (floatOf (getU32 (levelWords + 4 * i)), ditherSeed, (uint32_t) i) != bytes[i])
            return {};

    // Nothing is allocated for the recording until every check has passed.
    auto recording = std::make_shared<TakeAsRecorded>();
    recording->bytes.assign (bytes, bytes + count);
    recording->levels.resize (count);
    if (fitsLittleEndianLayout())
        std::memcpy (recording->levels.data(), levelWords, 4 * count);
    else
        for (size_t i = 0; i < count; ++i)
            recording->levels[i] = floatOf (getU32 (levelWords + 4 * i));
    recording->rate = rate;
    recording->note = note;
    recording->pal = in[palAt] == 1;
    recording->fineTune = fineTune;
    recording->sampling = making;
    recording->ditherSeed = ditherSeed;
    recording->kitStarts = std::move (kitStarts);

    // The end point and edits were put in while reading the sections; this fills in the rest.
    take.recording = std::move (recording);
    take.startPoint = start;
    take.loop = loop;
    take.normalised = in[normalisedAt] == 1;
    return take;
}
} // namespace TakeBlock
