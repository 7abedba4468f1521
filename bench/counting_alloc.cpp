/*
 * Replaces the global operator new and delete with ones over malloc and free that keep relaxed
 * atomic tallies.
 */
#include "counting_alloc.h"

#include <atomic>
#include <cstdlib>
#include <malloc.h>
#include <new>

namespace {
std::atomic<long> allocations{0};
std::atomic<long> blocks{0};
std::atomic<long> bytes{0};

void release(void* p) noexcept {
    if (!p) return;
    blocks.fetch_sub(1, std::memory_order_relaxed);
    // Read before the free, while p is still valid, and by the same measure operator new added.
    bytes.fetch_sub(long(malloc_usable_size(p)), std::memory_order_relaxed);
    std::free(p);
}
} // namespace

long allocationCount() {
    return allocations.load(std::memory_order_relaxed);
}

long liveBlocks() {
    return blocks.load(std::memory_order_relaxed);
}

long liveBytes() {
    return bytes.load(std::memory_order_relaxed);
}

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would end in bad_alloc below.
    if (void* p = std::malloc(size ? size : 1)) {
        blocks.fetch_add(1, std::memory_order_relaxed);
        bytes.fetch_add(long(malloc_usable_size(p)), std::memory_order_relaxed);
        return p;
    }
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    release(p);
}
// The size passed is ignored: bytes holds malloc's usable size, which can be larger.
void operator delete(void* p, std::size_t) noexcept {
    release(p);
}
