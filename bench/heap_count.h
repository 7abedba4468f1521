// Heap allocations (malloc, calloc, realloc, the aligned ones, and so operator new)
// made by the whole process since it started, and the blocks live now with their
// bytes (as malloc sized them); linked into a benchmark, it counts Qt's as well. -1
// where they cannot be counted (under AddressSanitizer).
#pragma once

long heapAllocationCount();
long heapLiveBlocks();
long heapLiveBytes();
