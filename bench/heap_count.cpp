// Counts every heap allocation of the process, Qt's included: malloc and friends are
// defined here, in the program, so every library's calls land here first, and passed
// on to the C library's own entry points. Under AddressSanitizer, which has its own
// malloc, nothing is counted.
#include "heap_count.h"

#include <atomic>
#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)

long heapAllocationCount() {
    return -1;
}

#else

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void __libc_free(void* p);
}

namespace {
std::atomic<long> count{0};
}

long heapAllocationCount() {
    return count.load(std::memory_order_relaxed);
}

extern "C" void* malloc(std::size_t size) noexcept {
    count.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}

extern "C" void* calloc(std::size_t n, std::size_t size) noexcept {
    count.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(n, size);
}

extern "C" void* realloc(void* p, std::size_t size) noexcept {
    count.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(p, size);
}

extern "C" void free(void* p) noexcept {
    __libc_free(p);
}

#endif
