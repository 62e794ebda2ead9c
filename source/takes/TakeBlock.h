#pragma once

#include "amiga/KeptTake.h"
#include "amiga/TakeEdit.h"

#include <juce_core/juce_core.h>

#include <cstddef>
#include <optional>

/** A take as one block of bytes, the form it has in a host's stored state and in the takes
    folder's files: a fixed header (magic "QBTK", version, sizes, rate, note, clock, normalised,
    finetune (a byte that was zero before there was one), start point, loop, a checksum), the
    bytes as recorded and their levels as 32-bit floats, and, in a version 2 block or later only,
    the end point and the take's edits (28 bytes each); a version 3 block has before them how the
    bytes were made (the Sampling, then the dither seed, 0 for none); a version 4 block has after
    that where a kit's takes start (a count, then each start: see TakeKit); every number
    little-endian. A take made by HOLD without dither, with no end point and no edits, is a
    version 1 block, as it always was: 48 + 5 bytes a sample byte, 655 KB at ProTracker's limit;
    one with either a version 2 block, as before; only a CLEAN or dithered take needs version 3,
    and only a kit version 4, which a reader that knows fewer versions refuses as a whole. The
    checksum covers everything after the header.

    Reading checks everything before it builds anything: a block that is short or long, has a
    wrong field, a start point, end point, loop, edit or kit start that does not fit the take, a
    checksum that does not match, or a byte that is not its level quantised (with its dither),
    gives no take. */
namespace TakeBlock
{
inline constexpr size_t headerBytes = 48;
/** The longest take there is: the capture buffer's size. */
inline constexpr int maximumBytes = 960000;
/** The most edits a block holds (as many as a take keeps). */
inline constexpr size_t maximumEdits = (size_t) TakeEdit::maximumPerTake;

size_t encodedSize (const KeptTake&) noexcept;

/** Appends the take's block to dest (nothing for an empty take). */
void appendTo (juce::MemoryBlock& dest, const KeptTake&);

/** The take in exactly these bytes, or nothing when they are not a whole, sound take block. */
std::optional<KeptTake> read (const void* data, size_t size);

/** How long the take block these bytes begin with says it is (what read would then be given),
    or nothing when they do not begin with a block's header or are shorter than it says. */
std::optional<size_t> lengthOf (const void* data, size_t size) noexcept;
} // namespace TakeBlock
