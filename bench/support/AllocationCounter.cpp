#include "AllocationCounter.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <execinfo.h>
#include <new>
#include <unistd.h>

namespace {
std::atomic<long> g_allocations{0};
std::atomic<bool> g_counting{false};
bool g_trace = false;
thread_local bool t_tracing = false;

// Names where a counted allocation came from: frames as "binary(function+offset)", or
// "binary(+offset)" for addr2line -f -C -e binary offset.
void traceAllocation(std::size_t size) {
    t_tracing = true;
    char line[64];
    const int n = std::snprintf(line, sizeof line, "counted allocation of %zu bytes:\n", size);
    (void)!write(STDERR_FILENO, line, static_cast<std::size_t>(n));
    void* frames[24];
    backtrace_symbols_fd(frames, backtrace(frames, 24), STDERR_FILENO);
    t_tracing = false;
}
} // namespace

namespace bench {

void startCountingAllocations() {
    g_trace = std::getenv("ORCHARD_ALLOCATION_TRACE") != nullptr;
    g_allocations = 0;
    g_counting = true;
}

long stopCountingAllocations() {
    g_counting = false;
    return g_allocations.load();
}

} // namespace bench

// GCC takes the malloc/free pairs of a replaced allocator for a mismatch.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    if (g_counting.load(std::memory_order_relaxed)) {
        g_allocations.fetch_add(1, std::memory_order_relaxed);
        if (g_trace && !t_tracing) {
            traceAllocation(size);
        }
    }
    if (void* p = std::malloc(size ? size : 1)) {
        return p;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
