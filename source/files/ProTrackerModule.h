#pragma once

#include "files/SampleFileWriter.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

/** A ProTracker module ("M.K.": 31 sample slots, 4 channels) holding a set of takes, one a slot,
    with an audition song that plays each slot once at the note and finetune it was recorded at.

    The file, every integer big-endian: the title (20 bytes), 31 sample headers of 30 bytes (name
    22, length in words, finetune nibble, volume, loop start and loop length in words, a length
    of one word meaning no loop), the song's length in positions, 127, the order table (128
    bytes), "M.K.", the patterns (64 rows of 4 channels of 4 bytes), then the samples' bytes in
    slot order. Every slot is ProTracker-safe (even length, a one-shot's first word zero).

    The audition: slot k's note on channel 1 at row 8k (eight slots a pattern), volume 0 four rows
    later, and a pattern break after the last slot's silence so that the song ends there. */
namespace ProTrackerModule
{
inline constexpr int maximumSlots = 31;
inline constexpr int maximumSlotBytes = 2 * 65535; // the length field counts words in 16 bits
inline constexpr int headerBytes = 1084;
inline constexpr int patternBytes = 64 * 4 * 4;
inline constexpr int rowsPerSlot = 8;
inline constexpr int silentAfterRows = 4;
inline constexpr int slotsPerPattern = 64 / rowsPerSlot;
inline constexpr int titleLength = 20;
inline constexpr int nameLength = 22;

/** A take in a slot: its bytes to save (see SavedTake; PT SAFE is applied whatever it says) and
    the slot's name (printable ASCII is kept, anything else written as '_', cut at 22). */
struct Slot
{
    SavedTake take;
    std::string name;
};

/** A take in a slot named as its IFF is ("SMPL_C2 +3"). */
Slot slotNamedAsItsIff (const SavedTake&);

/** Why a set cannot be a module; `slot` (0-based) and `bytes` say which slot and how long. */
struct Check
{
    enum class Problem { none, empty, tooManySlots, slotTooLong };
    Problem problem = Problem::none;
    int slot = 0;
    int bytes = 0;

    bool ok() const noexcept { return problem == Problem::none; }
};

Check check (const std::vector<Slot>&) noexcept;

/** The bytes a slot takes in the module: its saved part, ProTracker-safe. */
int slotBytes (const SavedTake&) noexcept;

/** Patterns the audition song of this many slots needs. */
int patternCount (int slots) noexcept;

/** The whole module's size in bytes, which is also what it takes of an Amiga's chip memory: the
    header, the patterns and every slot's bytes. */
size_t size (const std::vector<Slot>&) noexcept;

/** The module's image; the set must pass check(). */
std::vector<uint8_t> image (const std::string& title, const std::vector<Slot>&);

/** Writes the module whole or not at all (see SafeFileWrite; flushToDisk as in SavedTake); EINVAL
    in *error when the set does not pass check(), ENOMEM when the image could not be made, else as
    the sample writers. */
bool write (const SampleFileWriter::Destination&, const std::string& title, const std::vector<Slot>&, bool flushToDisk,
            int* error = nullptr);
} // namespace ProTrackerModule
