#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

/** What the take's one voice plays at: a rate, the note it belongs to (-1: PLAY, the take's own
    rate) and a velocity. Published as one word, so a reader never pairs one note's rate with
    another note's number. The velocity travels in MIDI's 127 steps, which every velocity the
    voice is given is (a MIDI note's, or 1 for the keyboard and PLAY). */
struct PlayingVoice
{
    float rate = 0.0f;
    int note = -1;
    float velocity = 1.0f;

    uint64_t packed() const noexcept
    {
        uint32_t rateBits = 0;
        std::memcpy (&rateBits, &rate, sizeof rateBits);
        const auto steps = (uint64_t) std::lround (velocity * 127.0f) & 0xff;
        return (uint64_t) rateBits | ((uint64_t) (uint8_t) (note + 1) << 32) | (steps << 40);
    }

    static PlayingVoice unpacked (uint64_t word) noexcept { return { rateOf (word), noteOf (word), velocityOf (word) }; }

    // One part of a word, for the audio thread, which needs the note of every piece but the rate
    // and velocity only of a piece that plays.
    static float rateOf (uint64_t word) noexcept
    {
        const auto rateBits = (uint32_t) word;
        float rate = 0.0f;
        std::memcpy (&rate, &rateBits, sizeof rateBits);
        return rate;
    }
    static int noteOf (uint64_t word) noexcept { return (int) ((word >> 32) & 0xff) - 1; }
    static float velocityOf (uint64_t word) noexcept { return (float) ((word >> 40) & 0xff) / 127.0f; }
};
