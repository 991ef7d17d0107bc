#pragma once
// A scroll list: dragging moves its content along the allowed axes; on release the content
// keeps moving with the drag's speed and slows down (momentum). UiCenterOnChild snaps a list
// so that one of its children sits at the panel centre; its centring step is virtual.
#include "engine/core/component.h"
#include "engine/core/transform.h"

#include <array>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace yb {

class UiPanel;

enum class UiMovement { Horizontal, Vertical, Free };
inline std::array<std::string_view, 3> enumNames(UiMovement) {
    return {"Horizontal", "Vertical", "Free"};
}

// Put on the object with the list's panel (its clip area is the viewport) and a widget to catch
// drags; the content is a child whose children are the items.
class UiScrollList final : public Behaviour {
    YB_COMPONENT(UiScrollList)
public:
    UiMovement m_eMovement = UiMovement::Vertical;
    Ref<Transform> m_transContent; // the moving part; the first child if empty
    float m_fDampen = 6;           // momentum decays as exp(-dampen * t)
    float m_fMomentumAmount = 1;   // share of the release speed kept as momentum
    // Springs the content back when it leaves the panel's clip area (short content aligns to
    // the top or left). Off by default: it would fight a centre-on-child helper at the ends.
    bool m_bRestrictWithinPanel = false;

    std::vector<std::function<void()>> onDragFinished;

    void visit(FieldVisitor& v) override;
    void onFrame() override;

    Transform* content() const;
    UiPanel* panel() const;
    bool isDragging() const { return m_bDragging; }
    // Content-parent units per second.
    glm::vec3 velocity() const { return m_v3Velocity; }
    // Where momentum alone would still carry the content, as a world-space offset.
    glm::vec3 momentumTravel() const;

    // Press routing calls these with pointer movement in pixels.
    void beginDrag();
    void drag(glm::vec2 pixelDelta, float dt);
    void endDrag();

    // Moves the content by a world-space offset, restricted to the allowed axes.
    void moveContent(const glm::vec3& worldDelta);
    // Glides the content by a world-space offset; strength <= 0 jumps at once. Stops momentum.
    void springBy(const glm::vec3& worldDelta, float strength);
    bool isSpringing() const { return m_springTarget.has_value(); }
    // The world-space move that would bring the content's widgets inside the panel's clip area
    // (zero when they are inside, or without a clipping panel).
    glm::vec3 outOfBounds() const;

private:
    glm::vec3 restrict(glm::vec3 local) const;
    glm::vec3 toContentParent(const glm::vec3& worldDelta) const;
    bool m_bDragging = false;
    glm::vec3 m_v3Velocity{0.0f};
    std::optional<glm::vec3> m_springTarget; // content local position
    float m_fSpringStrength = 0;
};

// Put on the content of a scroll list (the object whose children are the items).
class UiCenterOnChild : public Behaviour {
    YB_COMPONENT(UiCenterOnChild)
public:
    float m_fSpringStrength = 8; // how fast the list glides; <= 0 jumps
    bool m_bCenterOnRelease = true;

    void visit(FieldVisitor& v) override;
    void onCreate() override;

    // The scroll list above this object; null if none.
    UiScrollList* scrollList() const;
    // The centre of the list's panel in world space.
    glm::vec3 panelCenter() const;
    // Centres the child nearest to the panel centre (allowing for the list's momentum).
    void recenter();
    // Centres the given child at the panel centre.
    void centerOn(Transform& child) { centerOn(&child, panelCenter()); }
    // The centring step: moves the list so that `target` ends at `point` (world space).
    // Subclasses replace it to pick another child or point, then call this base step.
    virtual void centerOn(Transform* target, const glm::vec3& point);
    Transform* centeredObject() const { return m_centered.get(); }

private:
    Ref<Transform> m_centered;
};

} // namespace yb
