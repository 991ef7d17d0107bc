/*
 * Moves a list's content by drags, flings and springs, and can settle it on one of its children.
 * beginDrag(), drag() and endDrag() follow the pointer in that order, and onFrame() moves the
 * content between drags. A spring target takes precedence over the fling, and starting a spring
 * clears the velocity. Offsets pass between methods in world space, while velocity and spring
 * target are kept in the space of the content's parent, where its local position is written. The
 * centring helper listens for the end of a drag and answers with a spring.
 */
#include "engine/ui/scroll.h"

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/ui/panel.h"
#include "engine/ui/root.h"
#include "engine/ui/widget.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <limits>

namespace yb {

void UiScrollList::visit(FieldVisitor& v) {
    Behaviour::visit(v);
    v.field("m_eMovement", m_eMovement);
    v.field("m_transContent", m_transContent);
    v.field("m_fDampen", m_fDampen);
    v.field("m_fMomentumAmount", m_fMomentumAmount);
    v.field("m_bRestrictWithinPanel", m_bRestrictWithinPanel);
}

// Falls back to the first child. With neither there is nothing to scroll, and callers must handle
// null.
Transform* UiScrollList::content() const {
    if (Transform* t = m_transContent.get()) return t;
    const auto& children = object().children();
    return children.empty() ? nullptr : &children.front()->transform();
}
UiPanel* UiScrollList::panel() const { return object().getComponent<UiPanel>(); }

// Removes movement across the scroll axis, and depth in each case, so that scrolling never shifts
// the content in z.
glm::vec3 UiScrollList::restrict(glm::vec3 local) const {
    if (m_eMovement == UiMovement::Horizontal) local.y = 0;
    if (m_eMovement == UiMovement::Vertical) local.x = 0;
    local.z = 0;
    return local;
}

glm::vec3 UiScrollList::toContentParent(const glm::vec3& worldDelta) const {
    Transform* parent = content() ? content()->parent() : nullptr;
    return parent ? parent->inverseTransformVector(worldDelta) : worldDelta;
}

// Velocity decays as exp(-dampen * t), so the distance still to go is velocity / dampen: 300 units
// per second with a dampen of 3 travels 100 units. The result is turned into world space for
// comparison with world positions.
glm::vec3 UiScrollList::momentumTravel() const {
    if (m_fDampen <= 0 || !content()) return glm::vec3(0.0f);
    glm::vec3 local = m_v3Velocity / m_fDampen;
    Transform* parent = content()->parent();
    return parent ? parent->transformVector(local) : local;
}

void UiScrollList::moveContent(const glm::vec3& worldDelta) {
    if (Transform* c = content()) c->setLocalPosition(c->localPosition() + restrict(toContentParent(worldDelta)));
}

void UiScrollList::springBy(const glm::vec3& worldDelta, float strength) {
    Transform* c = content();
    if (!c) return;
    // The fling ends here; otherwise it would resume once the spring had arrived.
    m_v3Velocity = glm::vec3(0.0f);
    glm::vec3 target = c->localPosition() + restrict(toContentParent(worldDelta));
    // A strength of zero or less means a jump, with no animation.
    if (strength <= 0) {
        c->setLocalPosition(target);
        m_springTarget.reset();
        return;
    }
    m_springTarget = target;
    m_fSpringStrength = strength;
}

void UiScrollList::beginDrag() {
    m_bDragging = true;
    m_v3Velocity = glm::vec3(0.0f);
    m_springTarget.reset();
}

void UiScrollList::drag(glm::vec2 pixelDelta, float dt) {
    Transform* c = content();
    const UiRoot* root = findUiRoot(object());
    if (!c || !root) return;
    // Pixels become UI units, then a world vector, and the next line brings that into the
    // content's parent space, so the content follows the pointer even under a scaled root.
    glm::vec3 worldDelta = root->transform().transformVector(glm::vec3(pixelDelta / root->pixelsPerUnit(), 0.0f));
    glm::vec3 local = restrict(toContentParent(worldDelta));
    c->setLocalPosition(c->localPosition() + local);
    // Smoothed so one uneven frame does not decide the fling.
    if (dt > 0) m_v3Velocity = glm::mix(m_v3Velocity, local / dt, 0.5f);
}

void UiScrollList::endDrag() {
    // Without a drag in progress nothing happens, so listeners hear of each drag once.
    if (!m_bDragging) return;
    m_bDragging = false;
    // Scaled before the listeners run, because the centring helper reads this velocity through
    // momentumTravel().
    m_v3Velocity *= m_fMomentumAmount;
    // A copy, so that a listener may add or remove listeners during the loop.
    auto listeners = onDragFinished;
    for (auto& l : listeners)
        if (l) l();
}

namespace {

// Grows lo and hi to hold the widgets of this subtree, measured in the given space. The caller
// seeds them inverted, and inactive objects are left out along with their children.
void widgetBounds(const SceneObject& o, const Transform& space, glm::vec2& lo, glm::vec2& hi) {
    if (!o.activeInHierarchy()) return;
    o.forEachComponent<Widget>([&](const Widget& w) {
        for (glm::vec2 f : {glm::vec2{0, 0}, {1, 0}, {0, 1}, {1, 1}}) {
            glm::vec2 p(space.inverseTransformPoint(w.worldPoint(f)));
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
    });
    for (auto& child : o.children()) widgetBounds(*child, space, lo, hi);
}

} // namespace

// Returns the world offset that would bring the content back into the clip area, or zero if it is
// in place or there is nothing to measure.
glm::vec3 UiScrollList::outOfBounds() const {
    UiPanel* p = panel();
    Transform* c = content();
    if (!p || !p->m_bClip || !c) return glm::vec3(0.0f);
    // Inverted on purpose: the first point replaces both, and lo still above hi afterwards means
    // no widget was found.
    glm::vec2 lo(1e30f), hi(-1e30f);
    widgetBounds(c->object(), p->transform(), lo, hi);
    if (lo.x > hi.x) return glm::vec3(0.0f); // no widgets
    const UiRect& r = p->m_rectClip;
    glm::vec2 clipLo{r.x, r.y}, clipHi{r.x + r.width, r.y + r.height};
    glm::vec2 off{0.0f};
    // Content that fits the clip area is held at its left and top edges. Larger content is moved
    // only when it leaves a gap: with a clip of 0 to 100 and content from 20 to 300, the offset is
    // -20.
    for (int a = 0; a < 2; ++a) {
        if (hi[a] - lo[a] <= clipHi[a] - clipLo[a]) off[a] = a == 0 ? clipLo.x - lo.x : clipHi.y - hi.y;
        else if (lo[a] > clipLo[a]) off[a] = clipLo[a] - lo[a];
        else if (hi[a] < clipHi[a]) off[a] = clipHi[a] - hi[a];
    }
    glm::vec3 world = p->transform().transformVector(glm::vec3(off, 0.0f));
    glm::vec3 allowed = restrict(toContentParent(world));
    // Judged by the part that can be acted on: an overflow across the scroll axis would otherwise
    // start a new spring that moves nothing.
    return glm::length(allowed) < 0.01f ? glm::vec3(0.0f) : world;
}

void UiScrollList::onFrame() {
    Transform* c = content();
    if (m_bDragging || !c) return;
    float dt = world().time().unscaledDt;
    // A running spring is left to finish before the bounds are checked, so a centring move is not
    // replaced halfway.
    if (m_bRestrictWithinPanel && !m_springTarget) {
        glm::vec3 back = outOfBounds();
        if (back != glm::vec3(0.0f)) springBy(back, 13);
    }
    if (m_springTarget) {
        // Easing through exp() gives the same path at different frame rates: strength 13 over 0.1
        // seconds covers about 73 percent of the remaining distance.
        glm::vec3 p = glm::mix(c->localPosition(), *m_springTarget, 1 - std::exp(-m_fSpringStrength * dt));
        // The easing approaches its target without quite arriving, so the last bit is snapped and
        // the spring ends.
        if (glm::distance(p, *m_springTarget) < 0.01f) {
            p = *m_springTarget;
            m_springTarget.reset();
        }
        c->setLocalPosition(p);
        return;
    }
    // Decay alone would never reach zero; below this speed the fling is over.
    if (glm::length(m_v3Velocity) < 0.5f) {
        m_v3Velocity = glm::vec3(0.0f);
        return;
    }
    c->setLocalPosition(c->localPosition() + m_v3Velocity * dt);
    m_v3Velocity *= std::exp(-m_fDampen * dt);
}

void UiCenterOnChild::visit(FieldVisitor& v) {
    Behaviour::visit(v);
    v.field("m_fSpringStrength", m_fSpringStrength);
    v.field("m_bCenterOnRelease", m_bCenterOnRelease);
}

// The list is looked up once for the hook. If none is above this object at creation, releases do
// not recentre it.
void UiCenterOnChild::onCreate() {
    UiScrollList* list = scrollList();
    if (!list) return;
    Ref<UiCenterOnChild> self(this); // the list may outlive this helper
    list->onDragFinished.push_back([self] {
        if (self && self->m_bCenterOnRelease && self->isActiveAndEnabled()) self->recenter();
    });
}

UiScrollList* UiCenterOnChild::scrollList() const {
    for (const SceneObject* o = &object(); o; o = o->parent())
        if (auto* list = o->getComponent<UiScrollList>()) return list;
    return nullptr;
}

glm::vec3 UiCenterOnChild::panelCenter() const {
    UiScrollList* list = scrollList();
    if (!list) return transform().position();
    if (UiPanel* p = list->panel()) return p->worldCenter();
    return list->transform().position();
}

// Aims at the child that the fling would carry to the centre. With the centre at 0 and 100 units
// of travel to the right, that is the child now at -100. On equal distance the earlier child wins,
// and inactive ones are ignored.
void UiCenterOnChild::recenter() {
    UiScrollList* list = scrollList();
    glm::vec3 center = panelCenter();
    // Where the list would come to rest if left alone decides which child is nearest.
    glm::vec3 pick = center - (list ? list->momentumTravel() : glm::vec3(0.0f));
    Transform* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (auto& child : object().children()) {
        if (!child->activeInHierarchy()) continue;
        float d = glm::distance(child->transform().position(), pick);
        if (d < best) {
            best = d;
            nearest = &child->transform();
        }
    }
    if (nearest) centerOn(nearest, center);
}

// The target is remembered even when there is no list to move. The spring gets the offset from the
// target to the point, as shifting the content by it puts the target there.
void UiCenterOnChild::centerOn(Transform* target, const glm::vec3& point) {
    if (!target) return;
    m_centered = target;
    if (UiScrollList* list = scrollList()) list->springBy(point - target->position(), m_fSpringStrength);
}

} // namespace yb
