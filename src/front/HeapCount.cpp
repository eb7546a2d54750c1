// The window program's count of heap allocations, for --report-frames: every operator new of the
// process, on any thread, counted as it happens (one relaxed increment, nothing else), so a
// frame's allocations can be told from outside the benchmarks. Left out of sanitizer builds,
// whose own allocator checks what this would hide.
#include "HeapCount.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <execinfo.h>
#include <new>
#include <unistd.h>

namespace {
std::atomic<std::uint64_t> g_allocations{0};
// With ORCHARD_ALLOCATION_TRACE set, every allocation after traceHeapAllocationsFromNow() (the
// window calls it once everything is loaded) prints its stack, to find what a frame allocates.
std::atomic<bool> g_tracing{false};
thread_local bool t_inTrace = false;

void trace(std::size_t size) {
    t_inTrace = true;
    char line[64];
    const int n = std::snprintf(line, sizeof line, "allocation of %zu bytes:\n", size);
    (void)!write(STDERR_FILENO, line, static_cast<std::size_t>(n));
    void* frames[24];
    backtrace_symbols_fd(frames, backtrace(frames, 24), STDERR_FILENO);
    t_inTrace = false;
}
} // namespace

std::uint64_t heapAllocations() {
    return g_allocations.load(std::memory_order_relaxed);
}

void traceHeapAllocationsFromNow() {
    g_tracing = std::getenv("ORCHARD_ALLOCATION_TRACE") != nullptr;
}

#ifndef ORCHARD_NO_HEAP_COUNT
// GCC takes the malloc/free pairs of a replaced allocator for a mismatch.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (g_tracing.load(std::memory_order_relaxed) && !t_inTrace) {
        trace(size);
    }
    if (void* p = std::malloc(size ? size : 1)) {
        return p;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return operator new(size, std::nothrow);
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
#endif
