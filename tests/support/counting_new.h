#pragma once
// With yb_counting_new linked in, operator new counts every allocation, so a test can show a path
// allocates nothing: read the count before and after.
#include <cstdint>

namespace yb::test {
std::uint64_t allocationsSoFar();
}
