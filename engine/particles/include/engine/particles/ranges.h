#pragma once
// Value ranges and colour gradients for particle settings. Every range is sampled uniformly with
// both ends included; min == max gives a constant.
#include "engine/core/color.h"
#include "engine/core/fields.h"
#include "engine/core/random.h"

#include <vector>

namespace yb {

struct FloatRange {
    float min = 0;
    float max = 0;

    float sample(Random& random) const { return random.range(min, max); }
    void visit(FieldVisitor& v) {
        v.field("min", min);
        v.field("max", max);
    }
};

// A colour picked on the straight line between two colours (alpha included).
struct ColorRange {
    Color min;
    Color max;

    Color sample(Random& random) const;
    void visit(FieldVisitor& v) {
        v.field("min", min);
        v.field("max", max);
    }
};

struct GradientKey {
    float time = 0; // 0..1 over a particle's life
    Color color;

    void visit(FieldVisitor& v) {
        v.field("time", time);
        v.field("color", color);
    }
};

// Colour over normalised time: linear between keys, held at the end keys outside them.
// Without keys it is plain white, which leaves a colour it multiplies unchanged.
struct ColorGradient {
    std::vector<GradientKey> keys; // any order

    Color evaluate(float t) const;
    void visit(FieldVisitor& v) { v.field("keys", keys); }
};

} // namespace yb
