#pragma once

#include "dsp/BandLimitedInterpolator.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

/** The band-limited kernel CLEAN sampling uses, built on the message thread for a note and a
    device rate and handed to the audio thread without locks. A kernel the audio thread may still
    be reading is never freed: the audio thread marks the one it claims (and re-checks that it is
    still the published one), and the message thread frees a replaced kernel only once it is not
    marked. Both sides use sequentially consistent operations, so one of them always sees the
    other's store.

    Each kernel is published under a number of its own. What outlives a claim (a recording's
    tail) names its kernel by that number: a freed kernel's address is soon another's, with
    another note's width, while a number is never given twice.

    Message thread: publish(), published(), find(), freeUnused(). Audio thread: claim(). */
class KernelHandover
{
public:
    struct Published
    {
        BandLimitedInterpolator kernel;
        uint64_t number = 0;
    };

    /** Makes kernel the one claim() returns from now on, and frees replaced ones no longer in use. */
    void publish (BandLimitedInterpolator kernel);
    const BandLimitedInterpolator* published() const noexcept;
    /** The kernel published under number while it is alive (published, or replaced but not yet
        freed); nullptr once it is freed. */
    const BandLimitedInterpolator* find (uint64_t number) const noexcept;
    /** Frees the replaced kernels the audio thread no longer reads. */
    void freeUnused();

    /** The published kernel, marked as in use until the next claim (nullptr before the first). */
    const Published* claim() noexcept
    {
        for (;;)
        {
            const auto* kernel = current.load();
            inUse.store (kernel);
            if (current.load() == kernel)
                return kernel;
        }
    }

private:
    std::atomic<const Published*> current { nullptr };
    std::atomic<const Published*> inUse { nullptr };
    std::vector<std::unique_ptr<Published>> kernels; // message thread: every one alive
    uint64_t lastNumber = 0;
};
