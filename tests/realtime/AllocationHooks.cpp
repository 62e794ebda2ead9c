/*
 * Replaces the allocation and pthread lock entry points of the whole program, so that a thread can
 * count its own calls between arm() and disarm(). A counting hook first bumps a thread-local
 * counter if its thread is armed, then passes the call on: allocations to glibc's __libc_
 * functions, locks to the real pthread function found through next(). Frees are forwarded
 * uncounted. A separate, process-wide size limit makes large callocs return null, armed or not.
 */
#include "realtime/AllocationHooks.h"

#include <dlfcn.h>
#include <pthread.h>

#include <atomic>
#include <cstdlib>
#include <new>

// Linked by name rather than found with dlsym, which may itself allocate and so come back into
// these hooks.
extern "C" void* __libc_malloc (size_t);
extern "C" void* __libc_calloc (size_t, size_t);
extern "C" void* __libc_realloc (void*, size_t);
extern "C" void __libc_free (void*);

namespace
{
thread_local bool armed = false;
thread_local long allocations = 0;
thread_local long locks = 0;
std::atomic<size_t> failingCallocSize { 0 };

inline void countAllocation() noexcept
{
    if (armed)
        ++allocations;
}

inline void countLock() noexcept
{
    if (armed)
        ++locks;
}

// The real functions, looked up on first use. No function-local statics: their guard could
// itself take a mutex and re-enter these hooks.
template <typename Fn>
Fn next (std::atomic<Fn>& cache, const char* name) noexcept
{
    auto fn = cache.load (std::memory_order_acquire);
    if (fn == nullptr)
    {
        // RTLD_NEXT skips this program's own definition, which would otherwise call itself without
        // end.
        fn = reinterpret_cast<Fn> (dlsym (RTLD_NEXT, name));
        cache.store (fn, std::memory_order_release);
    }
    return fn;
}

using MutexFn = int (*) (pthread_mutex_t*);
using RwLockFn = int (*) (pthread_rwlock_t*);
std::atomic<MutexFn> realMutexLock { nullptr }, realMutexTryLock { nullptr };
std::atomic<RwLockFn> realReadLock { nullptr }, realWriteLock { nullptr };
} // namespace

namespace AllocationHooks
{
void arm()
{
    allocations = 0;
    locks = 0;
    armed = true;
}

Counts disarm()
{
    armed = false;
    return { allocations, locks };
}

void failCallocsFrom (size_t bytes) { failingCallocSize = bytes; }
} // namespace AllocationHooks

extern "C"
{
void* malloc (size_t size)
{
    countAllocation();
    return __libc_malloc (size);
}

void* calloc (size_t count, size_t size)
{
    countAllocation();
    const auto limit = failingCallocSize.load (std::memory_order_relaxed);
    // With a limit of 4096, calloc (64, 64) fails and calloc (63, 64) goes through; the failed
    // call has already been counted.
    if (limit != 0 && count * size >= limit)
        return nullptr;
    return __libc_calloc (count, size);
}

void* realloc (void* pointer, size_t size)
{
    countAllocation();
    return __libc_realloc (pointer, size);
}

void free (void* pointer) { __libc_free (pointer); }

int pthread_mutex_lock (pthread_mutex_t* mutex)
{
    countLock();
    return next (realMutexLock, "pthread_mutex_lock") (mutex);
}

int pthread_mutex_trylock (pthread_mutex_t* mutex)
{
    // An attempt counts even when the mutex is busy and is not acquired.
    countLock();
    return next (realMutexTryLock, "pthread_mutex_trylock") (mutex);
}

int pthread_rwlock_rdlock (pthread_rwlock_t* lock)
{
    countLock();
    return next (realReadLock, "pthread_rwlock_rdlock") (lock);
}

int pthread_rwlock_wrlock (pthread_rwlock_t* lock)
{
    countLock();
    return next (realWriteLock, "pthread_rwlock_wrlock") (lock);
}
}

void* operator new (size_t size)
{
    countAllocation();
    // Goes straight to glibc, as calling the malloc above would count one new twice. Zero bytes
    // become one, since malloc (0) may return null, which here would throw.
    if (auto* p = __libc_malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void* operator new[] (size_t size) { return operator new (size); }
void* operator new (size_t size, const std::nothrow_t&) noexcept
{
    countAllocation();
    return __libc_malloc (size == 0 ? 1 : size);
}
void* operator new[] (size_t size, const std::nothrow_t& tag) noexcept { return operator new (size, tag); }
void operator delete (void* p) noexcept { __libc_free (p); }
void operator delete[] (void* p) noexcept { __libc_free (p); }
void operator delete (void* p, size_t) noexcept { __libc_free (p); }
void operator delete[] (void* p, size_t) noexcept { __libc_free (p); }
