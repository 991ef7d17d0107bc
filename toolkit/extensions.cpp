/*
 * Creates child objects under a transform and blends colours along one shared easing curve.
 */
#include "toolkit/extensions.h"

namespace yb {

Transform& TransformExtensions::AddChild(Transform& _trans, std::string _strName) {
    SceneObject& child = _trans.object().world().createObject(std::move(_strName), &_trans);
    child.setLayer(_trans.object().layer());
    return child.transform();
}

const Curve& ColorHelper::s_animCurveSlerp() {
    static const Curve curve = Curve::easeInOut();
    return curve;
}

Color ColorHelper::Slerp(Color _colA, Color _colB, float _fValue) {
    // A value of 0.25 becomes 0.15625 on the curve, so the colour is still close to _colA.
    const float t = s_animCurveSlerp().evaluate(std::clamp(_fValue, 0.0f, 1.0f));
    return lerp(_colA, _colB, t);
}

} // namespace yb
