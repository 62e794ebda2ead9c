#pragma once

#include <cstddef>
#include <cstdlib>

#if defined(_WIN32)
 #include <malloc.h>
#else
 #include <sys/mman.h>
#endif

namespace Platform
{
/** bytes at an address that is a multiple of alignment (a power of two, at least a pointer's
    size); nullptr when there is not so much memory. Given back with freeAligned only. */
inline void* allocateAligned (size_t alignment, size_t bytes) noexcept
{
#if defined(_WIN32)
    return ::_aligned_malloc (bytes, alignment);
#else
    void* block = nullptr;
    return ::posix_memalign (&block, alignment, bytes) == 0 ? block : nullptr;
#endif
}

inline void freeAligned (void* block) noexcept
{
#if defined(_WIN32)
    ::_aligned_free (block);
#else
    std::free (block);
#endif
}

/** Asks for huge pages behind a block (Linux); advice only: without them it works the same. */
inline void adviseHugePages ([[maybe_unused]] void* block, [[maybe_unused]] size_t bytes) noexcept
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    ::madvise (block, bytes, MADV_HUGEPAGE);
#endif
}
} // namespace Platform
