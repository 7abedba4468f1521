// Counts every operator new of the process, so a benchmark can show that a path
// allocates nothing, and what is live: the blocks operator new handed out and operator
// delete has not taken back, and their bytes (as malloc sized them).
#pragma once

long allocationCount();
long liveBlocks();
long liveBytes();
