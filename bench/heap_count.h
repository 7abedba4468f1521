// Heap allocations (malloc, calloc, realloc, and so operator new) made by the whole
// process since it started; linked into a benchmark, it counts Qt's as well. -1 where
// they cannot be counted (under AddressSanitizer).
#pragma once

long heapAllocationCount();
