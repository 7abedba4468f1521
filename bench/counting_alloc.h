// Counts every operator new of the process, so a benchmark can show that a path
// allocates nothing.
#pragma once

long allocationCount();
