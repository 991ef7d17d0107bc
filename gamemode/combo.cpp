/*
 * Looks up a combo's score multiplier in a threshold table and dresses a label for one score
 * change; the two classes share no state.
 */
#include "gamemode/combo.h"

#include "engine/core/transform.h"

#include <cstdlib>
#include <fmt/format.h>

namespace yb {

void ComboData::visit(FieldVisitor& v) {
    v.field("m_iComboLength", m_iComboLength);
    v.field("m_fMultiplier", m_fMultiplier);
}

void Combo::visit(FieldVisitor& v) {
    Behaviour::visit(v);
    v.field("m_arComboData", m_arComboData);
    v.op("increase", [this] { increase(); });
    v.op("clear", [this] { clear(); });
}

// Keeps the last entry whose threshold is reached: with 5 -> 2 and 10 -> 3, a count of 7 takes 2,
// stops at 10 and returns 2.
float Combo::fScoreMultiplier() const {
    float multiplier = 1.0f;
    for (const auto& entry : m_arComboData) {
        if (m_iCombo < entry.m_iComboLength) break;
        multiplier = entry.m_fMultiplier;
    }
    return multiplier;
}

void ScoreFeedback::visit(FieldVisitor& v) {
    TLBehaviour::visit(v);
    v.field("m_LabelText", m_LabelText);
    v.field("m_colGoodTop", m_colGoodTop);
    v.field("m_colGoodBottom", m_colGoodBottom);
    v.field("m_colBadTop", m_colBadTop);
    v.field("m_colBadBottom", m_colBadBottom);
}

void ScoreFeedback::init(int _iScore) {
    const bool bad = _iScore < 0;
    // A change of 0 gives 0.5, 15 gives 0.75 and 60 gives 1.5.
    const float scale = static_cast<float>(_iScore) / 30.0f * 0.5f + 0.5f;
    transform().setLocalScale(glm::vec3(scale));
    if (!m_LabelText) return;
    if (bad) m_LabelText->setGradient(m_colBadTop, m_colBadBottom);
    else m_LabelText->setGradient(m_colGoodTop, m_colGoodBottom);
    // The sign is written apart from the digits, so 0 reads "+0"; long long holds the absolute
    // value of even the smallest int.
    m_LabelText->setText(fmt::format("{}{}", bad ? "-" : "+", std::abs(static_cast<long long>(_iScore))));
}

} // namespace yb
