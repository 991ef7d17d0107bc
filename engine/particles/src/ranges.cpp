#include "engine/particles/ranges.h"

namespace yb {

Color ColorRange::sample(Random& random) const {
    return lerp(min, max, random.value());
}

Color ColorGradient::evaluate(float t) const {
    // The nearest key at or before t and the nearest at or after it; a scan, so any order works.
    const GradientKey* before = nullptr;
    const GradientKey* after = nullptr;
    for (const auto& k : keys) {
        if (k.time <= t && (!before || k.time >= before->time)) before = &k;
        if (k.time >= t && (!after || k.time < after->time)) after = &k;
    }
    if (!before && !after) return Color{};
    if (!before) return after->color;
    if (!after || after->time <= before->time) return before->color;
    return lerp(before->color, after->color, (t - before->time) / (after->time - before->time));
}

} // namespace yb
