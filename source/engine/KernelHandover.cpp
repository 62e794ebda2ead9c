/*
 * Holds the kernels in a list and, after each publication, erases those neither published nor
 * marked in use.
 */
#include "engine/KernelHandover.h"

#include <algorithm>

void KernelHandover::publish (std::unique_ptr<BandLimitedInterpolator> kernel)
{
    current.store (kernel.get());
    kernels.push_back (std::move (kernel));
    freeUnused();
}

bool KernelHandover::owns (const BandLimitedInterpolator* kernel) const noexcept
{
    return std::any_of (kernels.begin(), kernels.end(), [kernel] (const auto& k) { return k.get() == kernel; });
}

void KernelHandover::freeUnused()
{
    const auto* published = current.load();
    // Read only after publish has stored current: a claim whose mark is missed here then fails its
    // re-check and retries with the new kernel.
    const auto* marked = inUse.load();
    kernels.erase (std::remove_if (kernels.begin(), kernels.end(),
                                   [&] (const auto& k) { return k.get() != published && k.get() != marked; }),
                   kernels.end());
}
