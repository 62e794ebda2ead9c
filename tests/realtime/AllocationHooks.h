#pragma once

#include <cstddef>

/** Counts heap allocations and mutex acquisitions made by the calling thread while a probe is
    armed. The hooks replace malloc, calloc, realloc, operator new and the pthread lock calls for
    this whole test program. */
namespace AllocationHooks
{
struct Counts
{
    long allocations = 0;
    long locks = 0;
};

void arm();
Counts disarm();

/** Makes every calloc of at least this many bytes fail (0 turns it off). */
void failCallocsFrom (size_t bytes);
} // namespace AllocationHooks
