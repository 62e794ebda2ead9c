#pragma once

#include "engine/MidiNotes.h"

#include <array>
#include <atomic>
#include <cstdint>

/** The computer keyboard's notes on their way to the audio thread, which plays them at the start
    of its next block as it plays MIDI: the voice (its note, rate, level and position) then has one
    writer. One producer, the message thread; one consumer, the audio thread. A full queue (64
    presses within one block) refuses the newest. Allocates nothing, locks nothing. */
class KeyNoteQueue
{
public:
    static constexpr uint32_t capacity = 64;

    /** Message thread. False when the queue is full. */
    bool push (const MidiNotes::Message& message) noexcept
    {
        const auto at = written.load (std::memory_order_relaxed);
        if (at - taken.load (std::memory_order_acquire) >= capacity)
            return false;
        slots[at % capacity] = message;
        written.store (at + 1, std::memory_order_release);
        return true;
    }

    /** Message thread: whether messages pushed are still waiting for the audio thread. Once it
        says no, whatever the handler did with them is seen (they are marked taken after they
        were handled). */
    bool hasWaiting() const noexcept
    {
        return written.load (std::memory_order_relaxed) != taken.load (std::memory_order_acquire);
    }

    /** Audio thread: hands every queued message to handle, oldest first. */
    template <typename Handler>
    void drain (Handler&& handle) noexcept
    {
        const auto end = written.load (std::memory_order_acquire);
        auto at = taken.load (std::memory_order_relaxed);
        if (at == end)
            return;
        for (; at != end; ++at)
            handle (slots[at % capacity]);
        taken.store (end, std::memory_order_release);
    }

private:
    std::array<MidiNotes::Message, capacity> slots {};
    std::atomic<uint32_t> written { 0 }; // written by the producer only
    std::atomic<uint32_t> taken { 0 };   // written by the consumer only
};
