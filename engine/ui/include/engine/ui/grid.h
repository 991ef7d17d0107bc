#pragma once
// Lays out its children in rows or columns of fixed cells.
#include "engine/core/component.h"

#include <array>
#include <string_view>

namespace yb {

enum class UiArrangement { Horizontal, Vertical };
inline std::array<std::string_view, 2> enumNames(UiArrangement) {
    return {"Horizontal", "Vertical"};
}

class UiGrid final : public Behaviour {
    YB_COMPONENT(UiGrid)
public:
    // Horizontal fills a row left to right, then the next row below; Vertical a column top to
    // bottom, then the next column to the right.
    UiArrangement m_eArrangement = UiArrangement::Horizontal;
    float m_fCellWidth = 200, m_fCellHeight = 200; // local units
    int m_iMaxPerLine = 0;                         // 0: everything on one line
    bool m_bHideInactive = true;                   // inactive children take no cell
    bool m_bRepositionNow = false;                 // set to lay out again in the next frame

    void visit(FieldVisitor& v) override;
    void onFirstFrame() override { reposition(); }
    void onFrame() override;

    // Places the children now; the first cell's centre is at the grid's origin.
    void reposition();
};

} // namespace yb
