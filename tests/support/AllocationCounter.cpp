/*
 * Replaces the global operator new and delete, and on glibc builds without a sanitizer the C
 * allocation functions too, so that each heap allocation and each free bumps one of two
 * thread_local counters that the header's functions and Scope read. In the glibc build the
 * counting sits in malloc and free, and operator new goes through malloc, so each allocation is
 * counted once; in other builds operator new and delete count for themselves. Aligned new uses
 * posix_memalign, with its counting split the same way. In the thread sanitizer build nothing is
 * replaced and isCounting reports false.
 */
#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

// Counts every heap allocation made on a thread. Outside sanitizer builds the
// C allocation functions are replaced too (forwarding to glibc's own), so
// allocations through malloc (JUCE's HeapBlock, AudioBuffer) count as well;
// sanitizer runtimes own malloc, so there only operator new is counted.

#if defined(__has_feature)
 #if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
  #define ZIRNA_SANITIZED_MALLOC 1
 #endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
 // GCC announces sanitizers with these macros rather than __has_feature, so both spellings are
 // checked.
 #define ZIRNA_SANITIZED_MALLOC 1
#endif

// The thread sanitizer's runtime defines operator new and delete itself, so
// nothing is counted in that build.
#if defined(__SANITIZE_THREAD__)
 #define ZIRNA_COUNTING_DISABLED 1
#elif defined(__has_feature)
 #if __has_feature(thread_sanitizer)
  #define ZIRNA_COUNTING_DISABLED 1
 #endif
#endif

namespace
{
// thread_local, so each thread sees only its own allocations; Scope reads differences of these
// counters.
thread_local std::size_t allocations = 0;
thread_local std::size_t releases = 0;
}

std::size_t AllocationCounter::allocationsOnThisThread() noexcept { return allocations; }
std::size_t AllocationCounter::freesOnThisThread() noexcept { return releases; }

#if defined(ZIRNA_COUNTING_DISABLED)
bool AllocationCounter::isCounting() noexcept { return false; }
#else
bool AllocationCounter::isCounting() noexcept { return true; }

#if ! defined(ZIRNA_SANITIZED_MALLOC) && defined(__GLIBC__)

extern "C"
{
// glibc's own entry points, so the replacements below can forward without calling themselves.
void* __libc_malloc (std::size_t);
void* __libc_calloc (std::size_t, std::size_t);
void* __libc_realloc (void*, std::size_t);
void* __libc_memalign (std::size_t, std::size_t);
void __libc_free (void*);

void* malloc (std::size_t size)
{
    ++allocations;
    return __libc_malloc (size);
}

void* calloc (std::size_t count, std::size_t size)
{
    ++allocations;
    return __libc_calloc (count, size);
}

void* realloc (void* p, std::size_t size)
{
    // Every realloc call counts as one allocation, whatever it does with p.
    ++allocations;
    return __libc_realloc (p, size);
}

void* memalign (std::size_t alignment, std::size_t size)
{
    ++allocations;
    return __libc_memalign (alignment, size);
}

void* aligned_alloc (std::size_t alignment, std::size_t size)
{
    // Served by __libc_memalign as well.
    ++allocations;
    return __libc_memalign (alignment, size);
}

int posix_memalign (void** result, std::size_t alignment, std::size_t size)
{
    ++allocations;
    void* p = __libc_memalign (alignment, size);
    if (p == nullptr)
        return 12; // ENOMEM
    *result = p;
    return 0;
}

void free (void* p)
{
    // Only non-null frees count, so free(nullptr) leaves releases unchanged.
    if (p != nullptr)
        ++releases;

    __libc_free (p);
}
}

namespace
{
void* allocate (std::size_t size)
{
    // No count here: std::malloc is the replaced malloc above, which counts. A request of 0 bytes
    // becomes 1 so that new still returns a distinct non-null block.
    if (void* p = std::malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
} // namespace

#else

namespace
{
void* allocate (std::size_t size)
{
    // Here malloc is not replaced, so operator new counts for itself.
    ++allocations;
    if (void* p = std::malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
} // namespace

#endif

namespace
{
void* allocateAligned (std::size_t size, std::size_t alignment)
{
    // Rounds the size up to a multiple of the alignment: size 10 with alignment 64 gives (10 + 63)
    // / 64 * 64 = 64; size 0 is taken as 1.
    const std::size_t rounded = ((size == 0 ? 1 : size) + alignment - 1) / alignment * alignment;
    void* p = nullptr;
   #if defined(ZIRNA_SANITIZED_MALLOC) || ! defined(__GLIBC__)
    ++allocations;
   #endif
    // posix_memalign needs an alignment of at least sizeof(void*); in the glibc build it is the
    // replaced one above, which counts.
    if (posix_memalign (&p, alignment < sizeof (void*) ? sizeof (void*) : alignment, rounded) == 0)
        return p;
    throw std::bad_alloc();
}
} // namespace

void* operator new (std::size_t size) { return allocate (size); }
void* operator new[] (std::size_t size) { return allocate (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    // The nothrow forms turn the bad_alloc from allocate into nullptr.
    try { return allocate (size); } catch (...) { return nullptr; }
}
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    try { return allocate (size); } catch (...) { return nullptr; }
}
void* operator new (std::size_t size, std::align_val_t a) { return allocateAligned (size, (std::size_t) a); }
void* operator new[] (std::size_t size, std::align_val_t a) { return allocateAligned (size, (std::size_t) a); }

namespace
{
void release (void* p) noexcept
{
    // Where free itself is replaced, it counts; elsewhere only operator delete can.
   #if defined(ZIRNA_SANITIZED_MALLOC) || ! defined(__GLIBC__)
    if (p != nullptr)
        ++releases;
   #endif
    std::free (p);
}
} // namespace

// Sized and aligned forms ignore their extra arguments, since free releases blocks from malloc and
// posix_memalign alike.
void operator delete (void* p) noexcept { release (p); }
void operator delete[] (void* p) noexcept { release (p); }
void operator delete (void* p, std::size_t) noexcept { release (p); }
void operator delete[] (void* p, std::size_t) noexcept { release (p); }
void operator delete (void* p, std::align_val_t) noexcept { release (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { release (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { release (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { release (p); }

#endif // ZIRNA_COUNTING_DISABLED
