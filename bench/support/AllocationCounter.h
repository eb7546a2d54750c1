// Counts heap allocations made through the global operator new while counting is on. Linked
// into every benchmark, it replaces the global allocator of the program. With the environment
// variable ORCHARD_ALLOCATION_TRACE set, each counted allocation also prints a backtrace to stderr.
#pragma once

namespace bench {

void startCountingAllocations();
// Stops counting and answers the allocations made since the start.
long stopCountingAllocations();

} // namespace bench
