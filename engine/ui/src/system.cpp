/*
 * Gathers the widgets and particle effects of the enabled roots into one sorted list, which serves
 * both drawing and pointer input. collect() walks each tree, passing alpha, clip and panel depth
 * down, then sorts back to front. drawList() walks the result forwards to build draw items, while
 * topAt() walks it backwards to find what lies under a pixel. Input goes through press, hold and
 * release, which share the pressed widget, its scroll list and whether the press has become a
 * drag.
 */
#include "engine/ui/system.h"

#include "engine/input/input.h"
#include "engine/particles/particle_system.h"
#include "engine/ui/builder.h"
#include "engine/ui/button.h"
#include "engine/ui/panel.h"
#include "engine/ui/root.h"
#include "engine/ui/scroll.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

namespace yb {
namespace {

// A disabled clip means no limit, so the other one is returned as it is.
UiClip intersect(const UiClip& a, const UiClip& b) {
    if (!a.enabled) return b;
    if (!b.enabled) return a;
    UiClip c{true, glm::max(a.min, b.min), glm::min(a.max, b.max)};
    c.max = glm::max(c.max, c.min); // disjoint areas clip everything
    return c;
}

// The result is the upright screen box around the four transformed corners, so a rotated panel
// clips to its bounding box rather than its exact shape.
UiClip panelClip(const UiPanel& panel, const UiRoot& root) {
    const UiRect& r = panel.m_rectClip;
    UiClip c{true, glm::vec2(1e30f), glm::vec2(-1e30f)};
    for (glm::vec2 corner : {glm::vec2{r.x, r.y},
                             {r.x + r.width, r.y},
                             {r.x, r.y + r.height},
                             {r.x + r.width, r.y + r.height}}) {
        glm::vec2 p = root.worldToScreen(panel.transform().transformPoint(glm::vec3(corner, 0.0f)));
        c.min = glm::min(c.min, p);
        c.max = glm::max(c.max, p);
    }
    return c;
}

UiButton* buttonOf(const Widget* w) {
    if (!w) return nullptr;
    auto* b = w->object().getComponent<UiButton>();
    return b && b->isActiveAndEnabled() ? b : nullptr;
}

// Starts at the widget's own object and climbs, passing over disabled lists, so the nearest
// enabled one gets the drag.
UiScrollList* scrollListAbove(const Widget* w) {
    for (const SceneObject* o = w ? &w->object() : nullptr; o; o = o->parent())
        if (auto* list = o->getComponent<UiScrollList>(); list && list->isActiveAndEnabled()) return list;
    return nullptr;
}

// A widget with none of these lets presses through to what lies below it.
bool takesPresses(const Widget& w) {
    if (w.m_bBlockPresses || buttonOf(&w)) return true;
    auto* list = w.object().getComponent<UiScrollList>();
    return list && list->isActiveAndEnabled();
}

// Each particle as a quad facing the screen, centred on its place in UI space; sizes scale with
// the root as widgets do.
void buildParticles(const ParticleSystem& effect, const glm::mat4& worldToRoot, UiDrawBuilder& out) {
    const Res<Picture> texture = effect.drawnTexture();
    // The scale is read from the x axis alone, which stands for a root scaled equally on its axes.
    const float scale = glm::length(glm::vec3(worldToRoot[0]));
    for (const Particle& p : effect.particles()) {
        const glm::vec2 centre(worldToRoot * glm::vec4(p.position, 1.0f));
        const float a = glm::radians(p.rotation), half = p.size * scale * 0.5f;
        // The second axis is the first one turned by 90 degrees, so the quad stays square at any
        // rotation.
        const glm::vec2 x = half * glm::vec2(std::cos(a), std::sin(a)), y(-x.y, x.x);
        out.quad(texture, {centre - x - y, centre + x - y, centre + x + y, centre - x + y},
                 {glm::vec2{0, 0}, {1, 0}, {1, 1}, {0, 1}}, p.color);
    }
}

// Positive when b points counter-clockwise from a with y up, and zero when they are parallel.
float cross(glm::vec2 a, glm::vec2 b) {
    return a.x * b.y - a.y * b.x;
}

} // namespace

void UiSystem::attach(UiRoot& root) {
    // The first root decides the world, and the frame hooks are added just once.
    if (!m_world) {
        m_world = &root.world();
        m_world->addFrameHooks(*this);
    }
    // Removing the root first keeps a second attach from listing it twice, which would draw it
    // twice.
    detach(root);
    m_roots.emplace_back(&root);
}

// Clears out references to destroyed roots on the same pass.
void UiSystem::detach(UiRoot& root) {
    std::erase_if(m_roots, [&](const Ref<UiRoot>& r) { return !r || r.get() == &root; });
}

void UiSystem::collect() {
    m_entries.clear();
    std::erase_if(m_roots, [](const Ref<UiRoot>& r) { return !r; });
    m_worldToRoot.clear();
    m_worldToRoot.reserve(m_roots.size()); // entries point into it
    for (auto& root : m_roots) {
        if (!root->isActiveAndEnabled()) continue;
        m_worldToRoot.push_back(root->transform().worldToLocal());
        collect(root->object(), *root, 1.0f, UiClip{}, 0);
    }
    // Order is panel depth, then widgets before effects, then widget depth. An effect thus covers
    // the widgets of its own depth but stays below a higher panel. The stable sort leaves ties in
    // tree order, parents before children.
    std::stable_sort(m_entries.begin(), m_entries.end(), [](const Entry& a, const Entry& b) {
        if (a.panelDepth != b.panelDepth) return a.panelDepth < b.panelDepth;
        if ((a.effect != nullptr) != (b.effect != nullptr)) return b.effect != nullptr;
        return a.widget && a.widget->m_iDepth < b.widget->m_iDepth;
    });
}

void UiSystem::collect(SceneObject& object, const UiRoot& root, float alpha, const UiClip& clip,
                       int panelDepth) {
    if (!object.activeInHierarchy()) return;
    if (&object != &root.object() && object.getComponent<UiRoot>()) return; // a nested root draws itself
    UiClip inner = clip;
    // Alpha multiplies down the tree, so 0.5 inside 0.5 gives 0.25, and clips narrow each other,
    // but a panel's depth replaces the inherited one. Disabling a panel removes its effect without
    // hiding its children.
    if (auto* panel = object.getComponent<UiPanel>(); panel && panel->enabled()) {
        alpha *= panel->alpha();
        panelDepth = panel->m_iDepth;
        if (panel->m_bClip) inner = intersect(clip, panelClip(*panel, root));
    }
    for (auto* w : object.getComponents<Widget>()) {
        if (!w->enabled()) continue;
        // Sizes must be current before hit tests and drawing read them, which makes collecting the
        // point where layout is refreshed.
        w->updateLayout();
        m_entries.push_back({w, nullptr, &root, &m_worldToRoot.back(), alpha, inner, panelDepth});
    }
    for (auto* p : object.getComponents<ParticleSystem>())
        if (p->enabled() && !p->particles().empty())
            m_entries.push_back({nullptr, p, &root, &m_worldToRoot.back(), alpha, inner, panelDepth});
    for (auto& child : object.children())
        collect(*child, root, alpha, inner, panelDepth);
}

bool UiSystem::hits(const Entry& e, glm::vec2 pixel) const {
    // Clipped or fully transparent widgets cannot be pressed, and particle effects never take
    // input.
    if (!e.widget || e.alpha <= 0 || !e.clip.contains(pixel) || !takesPresses(*e.widget)) return false;
    const glm::vec2 fractions[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    glm::vec2 c[4];
    for (int i = 0; i < 4; ++i)
        c[i] = e.root->worldToScreen(e.widget->worldPoint(fractions[i]));
    // Inside a convex quad (either winding: a mirrored widget turns it round).
    bool anyPos = false, anyNeg = false;
    // The pixel is inside when it lies on the same side of all four edges. A point exactly on an
    // edge gives zero, which sets neither flag and so counts as a hit.
    for (int i = 0; i < 4; ++i) {
        float s = cross(c[(i + 1) % 4] - c[i], pixel - c[i]);
        anyPos |= s > 0;
        anyNeg |= s < 0;
    }
    return !(anyPos && anyNeg);
}

// Rebuilds the entries first, whereas topAt() relies on the last collect().
Widget* UiSystem::hitTest(glm::vec2 pixel) {
    collect();
    return topAt(pixel);
}

Widget* UiSystem::topAt(glm::vec2 pixel) const {
    // Backwards through the draw order, so the widget drawn last answers first.
    for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it)
        if (hits(*it, pixel)) return it->widget;
    return nullptr;
}

// The returned list is a member that the next call clears and refills.
const UiDrawList& UiSystem::drawList() {
    collect();
    m_list.items.clear();
    m_list.screenSize = glm::vec2(0.0f);
    if (m_world) {
        const Input& in = m_world->service<Input>();
        m_list.screenSize = {float(in.screenWidth()), float(in.screenHeight())};
    }
    UiDrawBuilder builder(m_list);
    for (const Entry& e : m_entries) {
        if (e.alpha <= 0) continue;
        if (e.effect) {
            // buildParticles() already moves the particles into root space, so no further local
            // transform applies here.
            builder.begin(glm::mat4(1.0f), *e.root, e.alpha, e.clip);
            buildParticles(*e.effect, *e.worldToRoot, builder);
            continue;
        }
        // Goes from widget to world to root space; begin() adds the last step to pixels.
        builder.begin(*e.worldToRoot * e.widget->transform().localToWorld(), *e.root, e.alpha, e.clip);
        e.widget->build(builder);
    }
    return m_list;
}

void UiSystem::presses(World& world) {
    const Input& in = world.service<Input>();
    glm::vec2 pixel = in.pointerPosition();
    collect(); // once: press handlers change the UI only for the frames after this one
    // A quick tap presses and releases within one frame: both run, in that order.
    if (in.pointerPressed()) routePress(pixel);
    if (in.pointerHeld() && m_pressed) routeHold(pixel, world.time().unscaledDt);
    if (in.pointerReleased()) routeRelease(pixel);
    // While the pointer is held nothing is hovered, which leaves the pressed look to routeHold().
    updateHover(in.pointerHeld() ? nullptr : topAt(pixel));
}

void UiSystem::routePress(glm::vec2 pixel) {
    Widget* over = topAt(pixel);
    m_pressed = over;
    m_pressPixel = m_lastPixel = pixel;
    m_dragging = false;
    // The list is fixed at the press, so the drag stays with it even when the pointer leaves its
    // area.
    m_dragList = scrollListAbove(over);
    if (UiButton* b = buttonOf(over)) b->setState(UiButtonState::Pressed);
}

void UiSystem::routeHold(glm::vec2 pixel, float dt) {
    UiButton* button = buttonOf(m_pressed.get());
    if (UiScrollList* list = m_dragList.get()) {
        // Small movements below the threshold still count as a click.
        if (!m_dragging && glm::distance(pixel, m_pressPixel) > kDragThreshold) {
            m_dragging = true; // from now on the press is a drag: no click at the release
            list->beginDrag();
            if (button) button->setState(UiButtonState::Normal);
            // Goes back to the press point so that the distance spent reaching the threshold is
            // not lost: pressed at x 100 and crossing at 112, the first step is 12.
            m_lastPixel = m_pressPixel;
        }
        // Runs with a zero delta too. That lowers the smoothed velocity while the pointer rests,
        // so letting go after a pause gives little fling.
        if (m_dragging) list->drag(pixel - m_lastPixel, dt);
    }
    m_lastPixel = pixel;
    // Sliding off the button releases its look, and sliding back on presses it again.
    if (button && !m_dragging)
        button->setState(topAt(pixel) == m_pressed.get() ? UiButtonState::Pressed : UiButtonState::Normal);
}

void UiSystem::routeRelease(glm::vec2 pixel) {
    UiButton* button = buttonOf(m_pressed.get());
    // A drag ends the scroll and never clicks. Otherwise a click needs the release to fall on the
    // same widget as the press.
    if (m_dragging) {
        if (UiScrollList* list = m_dragList.get()) list->endDrag();
    } else if (button && m_pressed && topAt(pixel) == m_pressed.get()) {
        button->setState(UiButtonState::Normal);
        button->click();
    }
    if (button) button->setState(UiButtonState::Normal);
    m_pressed = nullptr;
    m_dragList = nullptr;
    m_dragging = false;
}

// Only the hover look is taken away and only a normal button receives it, so a pressed look is not
// overwritten here.
void UiSystem::updateHover(Widget* over) {
    UiButton* b = buttonOf(over);
    UiButton* old = m_hovered.get();
    if (old != b && old && old->state() == UiButtonState::Hover) old->setState(UiButtonState::Normal);
    m_hovered = b;
    if (b && b->state() == UiButtonState::Normal) b->setState(UiButtonState::Hover);
}

// A world without a UI system gives false, as the lookup result is tested before use.
bool uiHoldsPointer(World& world) {
    const UiSystem* ui = world.findService<UiSystem>();
    return ui && ui->pressedWidget();
}

} // namespace yb
