#pragma once
// Score feedback: a combo count of consecutive positive scores with its multiplier table, and a
// label that shows one score change as a signed, coloured, size-scaled number.
#include "engine/ui/label.h"
#include "toolkit/tl_behaviour.h"

#include <vector>

namespace yb {

struct ComboData {
    int m_iComboLength = 0;     // the count from which this entry applies
    float m_fMultiplier = 1.0f; // the multiplier from that count on
    void visit(FieldVisitor& v);
};

class Combo : public Behaviour {
    YB_COMPONENT(Combo)
public:
    // Thresholds in ascending order of m_iComboLength; the walk stops at the first one above
    // the count, so an unordered table cuts off early.
    std::vector<ComboData> m_arComboData;
    int m_iCombo = 0; // the scoring game mode changes it directly

    void visit(FieldVisitor& v) override;
    int iCombo() const { return m_iCombo; }
    void increase() { ++m_iCombo; }
    void clear() { m_iCombo = 0; }
    // 1 without a table or below its first threshold.
    float fScoreMultiplier() const;
};

class ScoreFeedback : public TLBehaviour {
    YB_COMPONENT(ScoreFeedback)
public:
    Ref<UiLabel> m_LabelText;
    Color m_colGoodTop{1.0f, 0.86f, 0.35f, 1};   // gold
    Color m_colGoodBottom{0.2f, 0.55f, 0.3f, 1}; // pine green
    Color m_colBadTop{1.0f, 0.55f, 0.55f, 1};    // light berry
    Color m_colBadBottom{0.7f, 0.1f, 0.15f, 1};  // berry red

    void visit(FieldVisitor& v) override;
    // Shows a change: "+s" in the good colours for s >= 0, "-|s|" in the bad ones, with the own
    // transform scaled by s / 30 * 0.5 + 0.5 (a change of 30 at scale 1).
    void init(int _iScore);
};

} // namespace yb
