#pragma once

#include "amiga/AmigaRate.h"

#include <cstdint>

/** What a MIDI message asks of the take's voice. The three tracker octaves lie on the MIDI
    keyboard from a lowest note on (C-1; the setting midiBaseNote); every channel is heard. */
namespace MidiNotes
{
enum class Kind { other, noteOn, noteOff, allOff };

struct Message
{
    Kind kind = Kind::other;
    int note = -1;         // the tracker note index, 0..35 (note messages only)
    float velocity = 0.0f; // 0..1 (note-on only)
};

/** Reads one raw message. A note-on with velocity 0 is a note-off; notes outside the three
    octaves are other; controllers 120 (all sound off) and 123 (all notes off) are allOff. */
inline Message read (const uint8_t* data, int size, int lowestNote) noexcept
{
    if (data == nullptr || size < 3)
        return {};

    const int status = data[0] & 0xf0;
    if (status == 0xb0 && (data[1] == 120 || data[1] == 123))
        return { Kind::allOff };
    if (status != 0x90 && status != 0x80)
        return {};

    const int note = (data[1] & 0x7f) - lowestNote;
    if (note < 0 || note >= AmigaRate::numNotes)
        return {};

    const int velocity = data[2] & 0x7f;
    if (status == 0x80 || velocity == 0)
        return { Kind::noteOff, note };
    return { Kind::noteOn, note, (float) velocity / 127.0f };
}
} // namespace MidiNotes
