#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

/** The finished recording, handed from the message thread to the audio thread without locks.

    Three fixed buffers are reserved at construction. The message thread always fills a buffer
    that is neither the published one nor the one the audio thread has claimed, then publishes
    it; the audio thread claims the published buffer when it reads the take and keeps it claimed until it claims another or releases it. A finished recording therefore never
    overwrites bytes that a playback block is reading, clearing never frees storage, and neither
    side allocates, locks or waits.

    Message thread: data(), operator[], replace(), clear(). Any thread: size(), empty() (two
    atomic loads: what was published last).
    Audio thread: claimForPlayback() at the start of every block that reads the take;
    releasePlaybackClaim() when it no longer needs it (optional: a kept claim only keeps one of
    the three buffers off the message thread's list, which the other two always cover). */
class TakeHandover
{
public:
    explicit TakeHandover (int capacityInBytes);

    // ---- message thread -------------------------------------------------------------------
    int size() const noexcept { return live().size.load (std::memory_order_relaxed); }
    bool empty() const noexcept { return size() == 0; }
    const int8_t* data() const noexcept { return live().bytes.get(); }
    int8_t operator[] (int index) const noexcept { return data()[index]; }
    const int8_t* begin() const noexcept { return data(); }
    const int8_t* end() const noexcept { return data() + size(); }
    int capacity() const noexcept { return capacityInBytes; }

    /** Publishes a copy of the first count bytes of source (count is clamped to the capacity). */
    void replace (const int8_t* source, int count) noexcept;
    /** The same with moreCount bytes from more after them (the whole clamped to the capacity). */
    void replace (const int8_t* source, int count, const int8_t* more, int moreCount) noexcept;

    /** Publishes an empty take; the storage is kept. */
    void clear() noexcept { replace (nullptr, 0); }

    /** Writes every slot once, so no later take pays for fresh memory's page faults (the
        storage is otherwise touched only as far as takes fill it). Before any take is published. */
    void touchStorage() noexcept;

    // ---- audio thread ---------------------------------------------------------------------
    struct View
    {
        const int8_t* bytes = nullptr;
        int size = 0;
    };

    /** Claims the published take for this block. Never waits: it only re-reads when the message
        thread has published in between. When the published take is the one already claimed,
        it costs one load: the claim has stood since the message thread last looked. */
    View claimForPlayback() noexcept;
    void releasePlaybackClaim() noexcept { claimedIndex.store (noClaim, std::memory_order_release); }

private:
    struct Slot
    {
        std::unique_ptr<int8_t[]> bytes;
        std::atomic<int> size { 0 };
    };

    static constexpr int numSlots = 3;
    static constexpr int noClaim = -1;

    const Slot& live() const noexcept { return slots[(size_t) liveIndex.load()]; }

    const int capacityInBytes;
    std::array<Slot, numSlots> slots;
    std::atomic<int> liveIndex { 0 };
    std::atomic<int> claimedIndex { noClaim };
};

// Inline: it runs at the start of every playback block, where a call costs more than its body.
inline TakeHandover::View TakeHandover::claimForPlayback() noexcept
{
    int index = liveIndex.load();

    // Only this thread stores a claim, so it may read its own with a relaxed load. A claim that
    // was confirmed once stays valid until it is changed: every publication made since saw it.
    if (index == claimedIndex.load (std::memory_order_relaxed))
    {
        const auto& slot = slots[(size_t) index];
        return { slot.bytes.get(), slot.size.load (std::memory_order_relaxed) };
    }

    for (;;)
    {
        claimedIndex.store (index);
        const int now = liveIndex.load();
        if (now == index)
            break;
        index = now;
    }

    const auto& slot = slots[(size_t) index];
    return { slot.bytes.get(), slot.size.load() };
}
