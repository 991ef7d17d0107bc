/*
 * Replaces the global operator new and delete with malloc and free, adding one to a shared counter
 * for each request made through operator new.
 */
#include "counting_new.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> g_allocations{0};

void* allocate(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    // A zero size asks for one byte, because malloc(0) may return null, which operator new would
    // report as bad_alloc.
    return std::malloc(size ? size : 1);
}
} // namespace

long yb::test::allocationsSoFar() { return g_allocations.load(); }

void* operator new(std::size_t size) {
    if (void* p = allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
