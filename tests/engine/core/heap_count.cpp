#include "heap_count.h"

#include <cstdlib>
#include <new>

namespace {
std::size_t g_allocations = 0;
} // namespace

// The library's other forms (arrays, nothrow) forward to these.
void* operator new(std::size_t size) {
    ++g_allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace yb::test {

std::size_t heapAllocations() { return g_allocations; }

} // namespace yb::test
