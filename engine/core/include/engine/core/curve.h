#pragma once
// Animation curves: keys with in/out tangents, evaluated piecewise with cubic Hermite
// interpolation and held at the end values outside the keyed range.
#include <vector>

namespace yb {

struct CurveKey {
    float time = 0;
    float value = 0;
    float inTangent = 0;  // slope arriving at this key
    float outTangent = 0; // slope leaving this key
};

class Curve {
public:
    Curve() = default;
    explicit Curve(std::vector<CurveKey> keys);

    // (0,0) to (1,1) with flat ends: 3t^2 - 2t^3. The default of every curve field in the games.
    static Curve easeInOut();
    static Curve linear(float t0, float v0, float t1, float v1);
    static Curve constant(float value);

    // An empty curve evaluates to 0.
    float evaluate(float t) const;

    const std::vector<CurveKey>& keys() const { return m_keys; }
    void setKeys(std::vector<CurveKey> keys);
    void addKey(CurveKey key);

private:
    std::vector<CurveKey> m_keys; // sorted by time
};

} // namespace yb
