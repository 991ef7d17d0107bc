/*
 * Changes both inputs of the base class's centring and leaves the rest to it: the target is
 * clamped into the allowed child indices, and the panel centre is shifted. onCreate stores the
 * transform whose children are counted; until then a target passes through unclamped.
 */
#include "shell/center_on_child_offset.h"

#include "engine/core.h"
#include "engine/ui/panel.h"

#include <algorithm>

namespace yb {

void UICenterOnChildOffset::visit(FieldVisitor& v) {
    UiCenterOnChild::visit(v);
    v.field("m_v3Offset", m_v3Offset);
    v.field("m_iFactor", m_iFactor);
    v.field("m_iTopCenter", m_iTopCenter);
    v.field("m_iBottomCenter", m_iBottomCenter);
}

void UICenterOnChildOffset::onCreate() {
    m_transThis = &transform();
    UiCenterOnChild::onCreate();
}

int UICenterOnChildOffset::indexOfChild(const Transform* _transChild) const {
    if (!m_transThis) return -1;
    for (std::size_t i = 0; i < m_transThis->childCount(); ++i)
        if (&m_transThis->child(i) == _transChild) return static_cast<int>(i);
    return -1;
}

void UICenterOnChildOffset::centerOn(Transform* target, const glm::vec3& panelCenter) {
    if (m_transThis) {
        const int idx = indexOfChild(target);
        const int lo = m_iTopCenter;
        const int hi = static_cast<int>(m_transThis->childCount()) - 1 - m_iBottomCenter;
        // With 6 children, 1 excluded at the top and 2 at the bottom, lo is 1 and hi is 3, so
        // child 5 becomes child 3. If the exclusions leave no child, lo exceeds hi and the target
        // stays.
        if ((idx < lo || idx > hi) && lo <= hi) target = &m_transThis->child(static_cast<std::size_t>(std::clamp(idx, lo, hi)));
    }
    glm::vec3 off(0.0f);
    UiScrollList* list = scrollList();
    UiPanel* panel = list ? list->panel() : nullptr;
    if (target && panel) off = m_v3Offset * panel->transform().lossyScale();
    // Factor 0 shifts by one offset, 1 by three, and -1 by one in the opposite direction.
    UiCenterOnChild::centerOn(target, panelCenter + off + (static_cast<float>(m_iFactor) * off) * 2.0f);
}

} // namespace yb
