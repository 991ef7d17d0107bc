#include "numbers.h"

#include <cmath>
#include <limits>

namespace yb::detail {

std::int64_t framesStartingBefore(double t, double dt) {
    constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
    if (!(dt > 0.0) || !std::isfinite(dt)) return 0;
    const double target = t - kTimeTolerance;
    const double estimate = std::ceil(target / dt);
    if (!(estimate > 0.0)) return 0;
    if (estimate >= 9.0e18) return kMax;
    // The division can round differently from the multiplication that defines a frame's start.
    auto k = static_cast<std::int64_t>(estimate);
    while (k > 0 && static_cast<double>(k - 1) * dt >= target)
        --k;
    while (static_cast<double>(k) * dt < target)
        ++k;
    return k;
}

} // namespace yb::detail
