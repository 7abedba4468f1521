// Counts every heap allocation of the process, Qt's included: malloc and friends are
// defined here, in the program, so every library's calls land here first, and passed
// on to the C library's own entry points. Every entry point that hands out a block
// free takes back is here, so the live count stays whole. Under AddressSanitizer,
// which has its own malloc, nothing is counted.
#include "heap_count.h"

#include <atomic>
#include <cerrno>
#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)

long heapAllocationCount() {
    return -1;
}
long heapLiveBlocks() {
    return -1;
}
long heapLiveBytes() {
    return -1;
}

#else

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* p);
std::size_t malloc_usable_size(void* p) noexcept;
}

namespace {
std::atomic<long> count{0};
std::atomic<long> blocks{0};
std::atomic<long> bytes{0};

void* counted(void* p) {
    count.fetch_add(1, std::memory_order_relaxed);
    if (p) {
        blocks.fetch_add(1, std::memory_order_relaxed);
        bytes.fetch_add(long(malloc_usable_size(p)), std::memory_order_relaxed);
    }
    return p;
}

void uncounted(void* p) {
    if (!p) return;
    blocks.fetch_sub(1, std::memory_order_relaxed);
    bytes.fetch_sub(long(malloc_usable_size(p)), std::memory_order_relaxed);
}
} // namespace

long heapAllocationCount() {
    return count.load(std::memory_order_relaxed);
}
long heapLiveBlocks() {
    return blocks.load(std::memory_order_relaxed);
}
long heapLiveBytes() {
    return bytes.load(std::memory_order_relaxed);
}

extern "C" void* malloc(std::size_t size) noexcept {
    return counted(__libc_malloc(size));
}

extern "C" void* calloc(std::size_t n, std::size_t size) noexcept {
    return counted(__libc_calloc(n, size));
}

extern "C" void* realloc(void* p, std::size_t size) noexcept {
    if (p && size == 0) { // frees p
        uncounted(p);
        return __libc_realloc(p, size);
    }
    long old = p ? long(malloc_usable_size(p)) : 0;
    void* q = __libc_realloc(p, size);
    if (!q) return nullptr; // p is untouched
    if (p) {                // the same block, moved or resized
        count.fetch_add(1, std::memory_order_relaxed);
        bytes.fetch_add(long(malloc_usable_size(q)) - old, std::memory_order_relaxed);
        return q;
    }
    return counted(q);
}

extern "C" void* memalign(std::size_t alignment, std::size_t size) noexcept {
    return counted(__libc_memalign(alignment, size));
}

extern "C" void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept {
    return counted(__libc_memalign(alignment, size));
}

extern "C" int posix_memalign(void** out, std::size_t alignment, std::size_t size) noexcept {
    if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) return EINVAL;
    void* p = counted(__libc_memalign(alignment, size));
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}

extern "C" void free(void* p) noexcept {
    uncounted(p);
    __libc_free(p);
}

#endif
