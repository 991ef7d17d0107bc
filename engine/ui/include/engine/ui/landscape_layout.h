#pragma once
// A second place for a widget on screens wider than tall. Screens are designed portrait first;
// on a landscape screen the widget moves to m_v3LandscapePosition and takes m_fLandscapeScale,
// and it goes back to where the scene put it when the screen turns portrait again.
#include "engine/core/component.h"

#include <glm/vec3.hpp>

namespace yb {

class UiLandscapeLayout final : public Behaviour {
    YB_COMPONENT(UiLandscapeLayout)
public:
    glm::vec3 m_v3LandscapePosition{0.0f}; // local units, as the transform's position
    float m_fLandscapeScale = 1.0f;

    void visit(FieldVisitor& v) override;
    void onCreate() override;
    void onFrame() override { apply(); }

private:
    void apply();
    glm::vec3 m_portraitPosition{0.0f};
    glm::vec3 m_portraitScale{1.0f};
    int m_applied = -1; // -1 nothing yet, 0 portrait, 1 landscape
};

} // namespace yb
