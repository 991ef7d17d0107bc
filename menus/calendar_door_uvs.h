#pragma once
// Cuts a door's picture out of the calendar background, so a shut door shows the part of the
// background that lies behind it.
#include "engine/ui/texture.h"
#include "toolkit/tl_behaviour.h"

#include <glm/vec2.hpp>

namespace yb {

class CalendarDoorUVs : public TLBehaviour {
    YB_COMPONENT(CalendarDoorUVs)
public:
    // The background; its local scale scales m_v2BackgroundSize. Optional.
    Ref<Transform> m_transBackground;
    // The door's bottom-left corner on the background (world position); nothing is cut without it.
    Ref<Transform> m_transAnchor;
    // The widget whose texture rectangle is set; the one on this object when left out.
    Ref<UiTexture> m_texture;
    // Half-extent of the background in world units before scaling. The background shows its
    // picture twice side by side, so each half spans the whole picture width.
    glm::vec2 m_v2BackgroundSize{3.792593f, 1.991667f};

    void visit(FieldVisitor& v) override;

    // Sets m_texture's rectangle from the anchor's place on the background. Needs m_texture
    // whenever m_transAnchor is set (an error line otherwise).
    void updateUVs();
};

} // namespace yb
