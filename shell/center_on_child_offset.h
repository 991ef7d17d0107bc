#pragma once
// A centring rule for a scroll list: the first m_iTopCenter and the last m_iBottomCenter children
// are never centred (the nearest allowed child is), and the centring point is shifted.
#include "engine/ui/scroll.h"

namespace yb {

class UICenterOnChildOffset : public UiCenterOnChild {
    YB_COMPONENT(UICenterOnChildOffset)
public:
    glm::vec3 m_v3Offset{0.0f}; // panel-local units, scaled by the panel's world scale
    int m_iFactor = 0;          // the point moves by (1 + 2 * factor) offsets
    Ref<Transform> m_transThis;
    int m_iTopCenter = 0;
    int m_iBottomCenter = 0;

    void visit(FieldVisitor& v) override;
    void onCreate() override;
    // -1 when `_transChild` is not a direct child.
    int indexOfChild(const Transform* _transChild) const;
    // Clamps the target into the allowed children and hands it on with the point moved by
    // off + 2 * factor * off, off being the scaled offset.
    void centerOn(Transform* target, const glm::vec3& panelCenter) override;
};

} // namespace yb
