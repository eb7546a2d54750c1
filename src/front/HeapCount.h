// How many heap allocations (operator new) the process has made so far; 0 always where the
// counting is left out (sanitizer builds).
#pragma once

#include <cstdint>

std::uint64_t heapAllocations();
// From now on, with ORCHARD_ALLOCATION_TRACE set, each allocation prints its stack.
void traceHeapAllocationsFromNow();
