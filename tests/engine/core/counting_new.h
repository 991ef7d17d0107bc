#pragma once
// The core tests' operator new counts every allocation, so a test can show a path allocates
// nothing: read the count before and after.
namespace yb::test {
long allocationsSoFar();
}
