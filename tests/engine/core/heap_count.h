#pragma once
// Counts the test binary's heap allocations (heap_count.cpp replaces operator new), so tests can
// show that a path allocates nothing once warm.
#include <cstddef>

namespace yb::test {

std::size_t heapAllocations();

} // namespace yb::test
