#pragma once

#include "platform/AlignedMemory.h"

#include <cstddef>
#include <cstdlib>
#include <new>

/** An allocator for the large buffers of a take (a long take's levels are 3.8 MB): blocks of
    2 MB and more are aligned to 2 MB and offered to the kernel for huge pages, so filling one
    takes a page fault every 2 MB instead of every 4 KB; restoring a long take with a project
    then stays well within a frame. Smaller blocks come from malloc as usual. */
template <typename T>
struct HugePageAllocator
{
    using value_type = T;
    static constexpr size_t hugePageBytes = 2 * 1024 * 1024;

    HugePageAllocator() noexcept = default;
    template <typename U>
    HugePageAllocator (const HugePageAllocator<U>&) noexcept {}

    T* allocate (size_t count)
    {
        const size_t bytes = count * sizeof (T);
        void* block = nullptr;
        if (bytes >= hugePageBytes)
        {
            const size_t rounded = (bytes + hugePageBytes - 1) / hugePageBytes * hugePageBytes;
            if ((block = Platform::allocateAligned (hugePageBytes, rounded)) == nullptr)
                throw std::bad_alloc();
            Platform::adviseHugePages (block, rounded);
        }
        else if ((block = std::malloc (bytes > 0 ? bytes : 1)) == nullptr)
        {
            throw std::bad_alloc();
        }
        return static_cast<T*> (block);
    }

    void deallocate (T* block, size_t count) noexcept
    {
        if (count * sizeof (T) >= hugePageBytes)
            Platform::freeAligned (block);
        else
            std::free (block);
    }

    template <typename U>
    bool operator== (const HugePageAllocator<U>&) const noexcept { return true; }
    template <typename U>
    bool operator!= (const HugePageAllocator<U>&) const noexcept { return false; }
};
