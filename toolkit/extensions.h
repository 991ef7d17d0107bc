#pragma once
// Small stateless helpers on transforms, vectors and colours that scenes and games share.
#include "engine/core.h"

#include <algorithm>
#include <string>

namespace yb {

struct TransformExtensions {
    // A new empty child at the parent's origin (no local rotation, unit scale), on its layer.
    static Transform& AddChild(Transform& _trans, std::string _strName);
};

struct Vector2Extensions {
    static glm::vec2 clampX(glm::vec2 _v2, float _fXMin, float _fXMax) {
        return {std::clamp(_v2.x, _fXMin, _fXMax), _v2.y};
    }
    static glm::vec2 clampY(glm::vec2 _v2, float _fYMin, float _fYMax) {
        return {_v2.x, std::clamp(_v2.y, _fYMin, _fYMax)};
    }
};

struct Vector3Extensions {
    static glm::vec3 clampX(glm::vec3 _v3, float _fMin, float _fMax) {
        return {std::clamp(_v3.x, _fMin, _fMax), _v3.y, _v3.z};
    }
    static glm::vec3 clampY(glm::vec3 _v3, float _fMin, float _fMax) {
        return {_v3.x, std::clamp(_v3.y, _fMin, _fMax), _v3.z};
    }
    static glm::vec3 clampZ(glm::vec3 _v3, float _fMin, float _fMax) {
        return {_v3.x, _v3.y, std::clamp(_v3.z, _fMin, _fMax)};
    }
    static glm::vec3 setX(glm::vec3 _v3, float fValue) { return {fValue, _v3.y, _v3.z}; }
    static glm::vec3 setY(glm::vec3 _v3, float fValue) { return {_v3.x, fValue, _v3.z}; }
    static glm::vec3 setZ(glm::vec3 _v3, float fValue) { return {_v3.x, _v3.y, fValue}; }
    static float fMax(glm::vec3 _v3) { return std::max({_v3.x, _v3.y, _v3.z}); }
};

struct ColorHelper {
    // The ease-in-out curve (3t² − 2t³), made on first use.
    static const Curve& s_animCurveSlerp();
    // An eased blend from A to B that starts and ends slowly; _fValue is clamped to [0, 1].
    static Color Slerp(Color _colA, Color _colB, float _fValue);
};

} // namespace yb
