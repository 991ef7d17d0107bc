#pragma once
// The UI of a world: collects the widgets under every UI root, lays out anchors, routes the
// primary pointer to the top-most widget, and builds the draw list. A world service; roots
// attach themselves, and the service joins the frame as FrameHooks (press routing runs in
// the frame's press step, before behaviours' per-frame steps).
//
// Particle effects under a UI root are the UI's too, so a menu without a camera shows them: they
// draw in UI space with alpha blending, each over the widgets of its panel and under higher
// panels, and take no presses.
#include "engine/core/world.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/widget.h"

#include <vector>

namespace yb {

class UiRoot;
class UiButton;
class UiScrollList;
class ParticleSystem;

class UiSystem final : public FrameHooks {
public:
    // Pointer travel (pixels) after which a press on a scroll list becomes a drag.
    static constexpr float kDragThreshold = 10;

    void attach(UiRoot& root);
    void detach(UiRoot& root);

    // The draw list for the current state, rebuilt on every call; valid until the next call.
    const UiDrawList& drawList();
    // The top-most widget under a pixel that takes presses (one with a button or a scroll list on
    // its object, or m_bBlockPresses), or null. Collider press routing asks this for the pointer
    // position and leaves presses the UI takes alone, whichever hook runs first.
    Widget* hitTest(glm::vec2 pixel);
    // The widget the current press went down on (null while nothing is pressed over the UI).
    Widget* pressedWidget() const { return m_pressed.get(); }

    void presses(World& world) override;

private:
    struct Entry {
        Widget* widget;         // null for an effect
        ParticleSystem* effect; // null for a widget
        const UiRoot* root;
        const glm::mat4* worldToRoot;
        float alpha;
        UiClip clip;
        int panelDepth;
    };
    void collect();
    void collect(SceneObject& object, const UiRoot& root, float alpha, const UiClip& clip, int panelDepth);
    bool hits(const Entry& e, glm::vec2 pixel) const;
    Widget* topAt(glm::vec2 pixel) const; // over the last collect()
    void updateHover(Widget* over);
    void routePress(glm::vec2 pixel);
    void routeHold(glm::vec2 pixel, float dt);
    void routeRelease(glm::vec2 pixel);

    World* m_world = nullptr;
    std::vector<Ref<UiRoot>> m_roots;
    std::vector<Entry> m_entries;         // draw order after collect()
    std::vector<glm::mat4> m_worldToRoot; // one per collected root
    UiDrawList m_list;
    Ref<Widget> m_pressed;
    Ref<UiButton> m_hovered;
    Ref<UiScrollList> m_dragList;
    glm::vec2 m_pressPixel{0.0f}, m_lastPixel{0.0f};
    bool m_dragging = false;
};

// True while the current press went down on a widget (a button, a blocking panel): whatever
// reads taps in the scene (ray casts, block gestures) leaves that press to the UI.
bool uiHoldsPointer(World& world);

} // namespace yb
