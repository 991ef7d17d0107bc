/*
 * Switches its object between the placement it was created with and a landscape one, according to
 * the screen's shape.
 */
#include "engine/ui/landscape_layout.h"

#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/input/input.h"

namespace yb {

void UiLandscapeLayout::visit(FieldVisitor& v) {
    Behaviour::visit(v);
    v.field("m_v3LandscapePosition", m_v3LandscapePosition);
    v.field("m_fLandscapeScale", m_fLandscapeScale);
}

void UiLandscapeLayout::onCreate() {
    // Stored before apply() overwrites them; they are the way back to portrait.
    m_portraitPosition = transform().localPosition();
    m_portraitScale = transform().localScale();
    apply(); // before the first frame is drawn
}

void UiLandscapeLayout::apply() {
    const Input& input = world().service<Input>();
    // A square screen counts as portrait.
    const int landscape = input.screenWidth() > input.screenHeight() ? 1 : 0;
    // Writing only on a change leaves other movement of the object alone in between.
    if (landscape == m_applied) return;
    m_applied = landscape;
    transform().setLocalPosition(landscape ? m_v3LandscapePosition : m_portraitPosition);
    transform().setLocalScale(landscape ? m_portraitScale * m_fLandscapeScale : m_portraitScale);
}

} // namespace yb
