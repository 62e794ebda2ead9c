/*
 * Owns every live kernel on the message thread; the audio thread sees only raw pointers to them.
 */
#include "engine/KernelHandover.h"

#include <algorithm>

void KernelHandover::publish (BandLimitedInterpolator kernel)
{
    // Numbers start at 1, so 0 finds nothing; growing the vector leaves each kernel's address
    // unchanged.
    kernels.push_back (std::make_unique<Published> (Published { std::move (kernel), ++lastNumber }));
    current.store (kernels.back().get());
    freeUnused();
}

const BandLimitedInterpolator* KernelHandover::published() const noexcept
{
    const auto* kernel = current.load();
    return kernel != nullptr ? &kernel->kernel : nullptr;
}

const BandLimitedInterpolator* KernelHandover::find (uint64_t number) const noexcept
{
    const auto found = std::find_if (kernels.begin(), kernels.end(), [number] (const auto& k) { return k->number == number; });
    return found != kernels.end() ? &(*found)->kernel : nullptr;
}

void KernelHandover::freeUnused()
{
    const auto* published = current.load();
    // A claim marking a replaced kernel after this load finds current changed and retries, so
    // erasing it is sound.
    const auto* marked = inUse.load();
    kernels.erase (std::remove_if (kernels.begin(), kernels.end(),
                                   [&] (const auto& k) { return k.get() != published && k.get() != marked; }),
                   kernels.end());
}
