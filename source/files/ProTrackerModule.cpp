/*
 * Lays out a set of takes as a module in memory and saves it in one write. Lengths, loops and data
 * all come from SampleFileWriter::bodyOf with the ProTracker-safe flag forced on, so the total
 * size, the sample headers and the copied bytes agree. The image starts zero-filled, and whatever
 * is not written stays an empty cell, a text pad or a pad byte. image does not test its input: the
 * set must pass check first, as write sees to.
 */
#include "files/ProTrackerModule.h"

#include "amiga/ProTrackerPeriods.h"
#include "files/IffImage.h"
#include "files/SafeFileWrite.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

namespace ProTrackerModule
{
namespace
{
SavedTake protrackerSafe (SavedTake take) noexcept
{
    // The take is a copy, so the caller's own flag stays as it was.
    take.protrackerSafe = true;
    return take;
}

/** Text as a module field: printable ASCII kept, anything else '_', cut or zero-padded. */
void putText (uint8_t* to, const std::string& text, int length) noexcept
{
    for (int i = 0; i < length && i < (int) text.size(); ++i)
    {
        // This goes byte by byte, so a letter that takes two bytes in UTF-8 becomes two
        // underscores.
        const auto c = (unsigned char) text[(size_t) i];
        to[i] = c >= 0x20 && c < 0x7f ? c : '_';
    }
}

void putWord (uint8_t* to, int value) noexcept
{
    to[0] = (uint8_t) (value >> 8);
    to[1] = (uint8_t) value;
}

/** One channel's cell of a row: the period, the sample number (1-based, 0 for none), the effect. */
void putCell (uint8_t* to, int period, int sample, int effect, int parameter) noexcept
{
    // The sample number is split over two bytes, around the 12-bit period. Sample 31 (0x1f) at
    // period 428 (0x1ac) without an effect gives 11 ac f0 00.
    to[0] = (uint8_t) ((sample & 0xf0) | ((period >> 8) & 0x0f));
    to[1] = (uint8_t) period;
    to[2] = (uint8_t) (((sample & 0x0f) << 4) | (effect & 0x0f));
    to[3] = (uint8_t) parameter;
}

constexpr int sampleHeaderBytes = 30;
constexpr int songLengthOffset = titleLength + maximumSlots * sampleHeaderBytes; // 950
constexpr int orderTableOffset = songLengthOffset + 2;
constexpr int tagOffset = orderTableOffset + 128;
constexpr int channels = 4;
constexpr int rowBytes = channels * 4;
constexpr int setVolume = 0xc, patternBreak = 0xd;
// 950 + 2 + 128 + 4 = 1084; the patterns are placed at headerBytes, so the two sums must agree.
static_assert (tagOffset + 4 == headerBytes);
} // namespace

Slot slotNamedAsItsIff (const SavedTake& take)
{
    return { take, IffImage::sampleName (take.note, take.fineTune).toStdString() };
}

int slotBytes (const SavedTake& take) noexcept
{
    return SampleFileWriter::bodyOf (protrackerSafe (take)).length();
}

Check check (const std::vector<Slot>& slots) noexcept
{
    if (slots.empty())
        return { Check::Problem::empty };
    if ((int) slots.size() > maximumSlots)
        return { Check::Problem::tooManySlots, (int) slots.size() };
    // Only the first slot that is too long is reported.
    for (size_t i = 0; i < slots.size(); ++i)
        if (const int bytes = slotBytes (slots[i].take); bytes > maximumSlotBytes)
            return { Check::Problem::slotTooLong, (int) i, bytes };
    return {};
}

int patternCount (int slots) noexcept
{
    // Rounds up: 8 slots fit one pattern, 9 need (9 + 7) / 8 = 2. An empty set still counts one.
    return std::max (1, (slots + slotsPerPattern - 1) / slotsPerPattern);
}

size_t size (const std::vector<Slot>& slots) noexcept
{
    size_t total = (size_t) headerBytes + (size_t) patternCount ((int) slots.size()) * patternBytes;
    for (const auto& slot : slots)
        total += (size_t) slotBytes (slot.take);
    return total;
}

std::vector<uint8_t> image (const std::string& title, const std::vector<Slot>& slots)
{
    std::vector<uint8_t> m (size (slots), 0);
    putText (m.data(), title, titleLength);

    // The sample headers; slots past the set stay empty (length 0, a one-word loop).
    for (int i = 0; i < maximumSlots; ++i)
    {
        uint8_t* header = m.data() + titleLength + i * sampleHeaderBytes;
        if (i >= (int) slots.size())
        {
            putWord (header + 28, 1);
            continue;
        }
        const auto& take = slots[(size_t) i].take;
        const auto body = SampleFileWriter::bodyOf (protrackerSafe (take));
        putText (header, slots[(size_t) i].name, nameLength);
        // Lengths are in words; the safe form has padded an odd take, so 4095 samples are stored
        // as 4096 bytes, or 2048 words.
        putWord (header + 22, body.length() / 2);
        // The low four bits hold the finetune in two's complement: -4 becomes 0xc, 3 stays 3.
        header[24] = (uint8_t) (take.fineTune & 0x0f);
        header[25] = 64;
        // The loop starts where the one-shot part ends: 1000 bytes before a loop of 2000 give
        // start 500 and length 1000.
        putWord (header + 26, body.repeat > 0 ? body.oneShot / 2 : 0);
        putWord (header + 28, body.repeat > 0 ? body.repeat / 2 : 1);
    }

    // The song: its patterns in order, once.
    const int patterns = patternCount ((int) slots.size());
    m[songLengthOffset] = (uint8_t) patterns;
    m[songLengthOffset + 1] = 127;
    for (int p = 0; p < patterns; ++p)
        m[(size_t) (orderTableOffset + p)] = (uint8_t) p;
    std::memcpy (m.data() + tagOffset, "M.K.", 4);

    // The audition: each slot's note (the pattern holds the period at finetune 0; the player
    // applies the slot's finetune), silenced four rows later; the song ends after the last.
    uint8_t* const rows = m.data() + headerBytes;
    for (int i = 0; i < (int) slots.size(); ++i)
    {
        const auto& take = slots[(size_t) i].take;
        // Patterns lie back to back, so a running row number is enough: slot index 9 starts at row
        // 72, which is row 8 of the second pattern.
        const int row = i * rowsPerSlot; // counted across the patterns: 64 a pattern
        putCell (rows + row * rowBytes, ProTrackerPeriods::periodOf (take.note, 0), i + 1, 0, 0);
        // No period and no sample number here, so the cell only changes the volume of the note
        // already playing.
        putCell (rows + (row + silentAfterRows) * rowBytes, 0, 0, setVolume, 0);
        // The break goes on the last of the slot's eight rows, 4 bytes in, which is channel 2. For
        // slot index 8 that is row 71, so the rest of the second pattern is not played.
        if (i + 1 == (int) slots.size())
            putCell (rows + (row + rowsPerSlot - 1) * rowBytes + 4, 0, 0, patternBreak, 0);
    }

    // The slots' bytes, in slot order.
    uint8_t* data = rows + (size_t) patterns * patternBytes;
    // The module stores no data offsets; a player adds up the header lengths, so this order must
    // match the headers.
    for (const auto& slot : slots)
    {
        const auto body = SampleFileWriter::bodyOf (protrackerSafe (slot.take));
        if (body.count > 0)
            std::memcpy (data, slot.take.bytes, (size_t) body.count);
        // Done after the copy, which would otherwise put the samples back, and only in the image:
        // the take's own bytes stay unchanged.
        if (body.zeroFirstWord)
            std::memset (data, 0, (size_t) std::min (2, body.length()));
        // Moves past the pad byte too, which is still zero from the image's creation.
        data += body.length();
    }
    return m;
}

bool write (const SampleFileWriter::Destination& file, const std::string& title, const std::vector<Slot>& slots,
            bool flushToDisk, int* error)
{
    if (! check (slots).ok())
        return SampleFileWriter::finishedWith (error, EINVAL);
    std::vector<uint8_t> bytes;
    // Nothing has touched the disk yet, so running out of memory leaves an existing file as it
    // was.
    try
    {
        bytes = image (title, slots);
    }
    catch (const std::bad_alloc&)
    {
        return SampleFileWriter::finishedWith (error, ENOMEM);
    }
    return SampleFileWriter::finishedWith (error, SafeFileWrite::write (file.path, bytes.data(), bytes.size(), flushToDisk, file.existing));
}
} // namespace ProTrackerModule
