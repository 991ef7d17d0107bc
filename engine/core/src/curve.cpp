/*
 * Interpolates a value over time with cubic Hermite segments between keys. Both ways of adding
 * keys keep them sorted by time, which the binary search in evaluation depends on. Outside the
 * keyed range the nearest end value holds, and an empty curve gives 0.
 */
#include "engine/core/curve.h"

#include <algorithm>

namespace yb {

Curve::Curve(std::vector<CurveKey> keys) { setKeys(std::move(keys)); }

Curve Curve::easeInOut() { return Curve({{0, 0, 0, 0}, {1, 1, 0, 0}}); }

Curve Curve::linear(float t0, float v0, float t1, float v1) {
    float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0;
    return Curve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

Curve Curve::constant(float value) { return Curve({{0, value, 0, 0}, {1, value, 0, 0}}); }

void Curve::setKeys(std::vector<CurveKey> keys) {
    m_keys = std::move(keys);
    std::stable_sort(m_keys.begin(), m_keys.end(),
                     [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
}

void Curve::addKey(CurveKey key) {
    // A key of equal time goes after the existing ones, the same order the stable sort gives.
    auto at = std::upper_bound(m_keys.begin(), m_keys.end(), key.time,
                               [](float t, const CurveKey& k) { return t < k.time; });
    m_keys.insert(at, key);
}

float Curve::evaluate(float t) const {
    if (m_keys.empty()) return 0;
    if (t <= m_keys.front().time) return m_keys.front().value;
    if (t >= m_keys.back().time) return m_keys.back().value;
    auto next = std::upper_bound(m_keys.begin(), m_keys.end(), t,
                                 [](float x, const CurveKey& k) { return x < k.time; });
    const CurveKey& a = *(next - 1);
    const CurveKey& b = *next;
    float span = b.time - a.time;
    if (span <= 0) return b.value;
    float s = (t - a.time) / span;
    float s2 = s * s, s3 = s2 * s;
    float h00 = 2 * s3 - 3 * s2 + 1;
    float h10 = s3 - 2 * s2 + s;
    float h01 = -2 * s3 + 3 * s2;
    float h11 = s3 - s2;
    // Tangents are value per unit of time while s runs from 0 to 1, hence the factor span. With
    // easeInOut at t = 0.25, h01 is 0.15625 and so is the result.
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

} // namespace yb
