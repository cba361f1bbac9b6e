/*
 * Replaces the global operator new and delete so that held bytes and their peak can be read by
 * tests. Every replaced form goes through Take or Give, which keep two atomic totals and pass the
 * work on to malloc and free.
 */
#include "AllocationCounter.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace kartolo::test {
namespace {

std::atomic<size_t> g_held{0};
std::atomic<size_t> g_peak{0};

// The usable size rather than the asked one: that is what the block takes.
void* Take(size_t size)
{
    // malloc may return null for 0 bytes, which would look like a failure here, while operator new
    // must return a pointer.
    void* block = std::malloc(size ? size : 1);
    if (!block) throw std::bad_alloc();
    // fetch_add returns the total before the addition, so the size is added again: 100 held and a
    // block of 24 give 124.
    const size_t held = g_held.fetch_add(malloc_usable_size(block), std::memory_order_relaxed) +
                        malloc_usable_size(block);
    size_t peak = g_peak.load(std::memory_order_relaxed);
    // A failed exchange reloads peak, so the loop ends once this thread stores its total or
    // another has stored a higher one.
    while (held > peak && !g_peak.compare_exchange_weak(peak, held, std::memory_order_relaxed)) {
    }
    return block;
}

void Give(void* block)
{
    if (!block) return;
    // The size must be read before free, while the block is still valid.
    g_held.fetch_sub(malloc_usable_size(block), std::memory_order_relaxed);
    std::free(block);
}

}  // namespace

size_t AllocatedBytes() { return g_held.load(); }
size_t PeakAllocatedBytes() { return g_peak.load(); }
void ResetAllocationPeak() { g_peak.store(g_held.load()); }

}  // namespace kartolo::test

void* operator new(size_t size) { return kartolo::test::Take(size); }
void* operator new[](size_t size) { return kartolo::test::Take(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept
{
    try {
        return kartolo::test::Take(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* block) noexcept { kartolo::test::Give(block); }
void operator delete[](void* block) noexcept { kartolo::test::Give(block); }
void operator delete(void* block, size_t) noexcept { kartolo::test::Give(block); }
void operator delete[](void* block, size_t) noexcept { kartolo::test::Give(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { kartolo::test::Give(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { kartolo::test::Give(block); }
