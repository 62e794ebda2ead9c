#pragma once

#include "dsp/BandLimitedInterpolator.h"

#include <atomic>
#include <memory>
#include <vector>

/** The band-limited kernel CLEAN sampling uses, built on the message thread for a note and a
    device rate and handed to the audio thread without locks. A kernel the audio thread may still
    be reading is never freed: the audio thread marks the one it claims (and re-checks that it is
    still the published one), and the message thread frees a replaced kernel only once it is not
    marked. Both sides use sequentially consistent operations, so one of them always sees the
    other's store.

    Message thread: publish(), published(), owns(), freeUnused(). Audio thread: claim(). */
class KernelHandover
{
public:
    /** Makes kernel the one claim() returns from now on, and frees replaced ones no longer in use. */
    void publish (std::unique_ptr<BandLimitedInterpolator> kernel);
    const BandLimitedInterpolator* published() const noexcept { return current.load(); }
    /** Whether kernel is still alive (published, or replaced but not yet freed). */
    bool owns (const BandLimitedInterpolator* kernel) const noexcept;
    /** Frees the replaced kernels the audio thread no longer reads. */
    void freeUnused();

    /** The published kernel, marked as in use until the next claim (nullptr before the first). */
    const BandLimitedInterpolator* claim() noexcept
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
    std::atomic<const BandLimitedInterpolator*> current { nullptr };
    std::atomic<const BandLimitedInterpolator*> inUse { nullptr };
    std::vector<std::unique_ptr<BandLimitedInterpolator>> kernels; // message thread: every one alive
};
