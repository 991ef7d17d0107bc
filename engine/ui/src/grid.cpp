/*
 * Places the children of its object in rows or columns of fixed-size cells. Setting the reposition
 * flag asks for one pass on the next frame, while reposition() does it at once.
 */
#include "engine/ui/grid.h"

#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace yb {

void UiGrid::visit(FieldVisitor& v) {
    Behaviour::visit(v);
    v.field("m_eArrangement", m_eArrangement);
    v.field("m_fCellWidth", m_fCellWidth);
    v.field("m_fCellHeight", m_fCellHeight);
    v.field("m_iMaxPerLine", m_iMaxPerLine);
    v.field("m_bHideInactive", m_bHideInactive);
    v.field("m_bRepositionNow", m_bRepositionNow);
}

void UiGrid::onFrame() {
    if (!m_bRepositionNow) return;
    m_bRepositionNow = false;
    reposition();
}

void UiGrid::reposition() {
    int index = 0;
    for (auto& child : object().children()) {
        // A skipped child takes no index, so it leaves no gap.
        if (m_bHideInactive && !child->activeSelf()) continue;
        // With 3 per line, index 7 gives along 1 and across 2. A limit of zero or less keeps
        // everything on one line.
        int along = m_iMaxPerLine > 0 ? index % m_iMaxPerLine : index;
        int across = m_iMaxPerLine > 0 ? index / m_iMaxPerLine : 0;
        Transform& t = child->transform();
        glm::vec3 p = t.localPosition();
        if (m_eArrangement == UiArrangement::Horizontal) {
            p.x = float(along) * m_fCellWidth;
            // Lines grow downwards, hence the minus; z is left as it was.
            p.y = -float(across) * m_fCellHeight;
        } else {
            p.x = float(across) * m_fCellWidth;
            p.y = -float(along) * m_fCellHeight;
        }
        t.setLocalPosition(p);
        ++index;
    }
}

} // namespace yb
