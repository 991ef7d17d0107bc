/*
 * Places an object relative to another in three ways: by a spot in the other's frame, by a world
 * offset, or by real parenting. The two position followers measure once, at the first frame or at
 * creation, and write the position again after every frame, so whatever else moved the object in
 * between is overridden. The parenting behaviour acts once, at creation, and does nothing per
 * frame.
 */
#include "toolkit/followers.h"

#include <fmt/format.h>

namespace yb {

void CopyPosition::visit(FieldVisitor& v) {
    TLBehaviour::visit(v);
    v.field("m_transPos", m_transPos);
    v.field("m_v3LocalPos", m_v3LocalPos);
}

// Measures the spot by passing through the anchor's space, then leaves for the top level so the
// anchor's rotation and scale never reach the object's own.
void CopyPosition::onFirstFrame() {
    // An anchor that is already set wins over the parent. With neither, the object is left alone,
    // here and after every frame.
    if (!m_transPos) m_transPos = m_transThis->parent();
    if (!m_transPos) return;
    m_transThis->setParent(m_transPos.get(), true);
    // Read while the object hangs under the anchor; after the next line the same call would give a
    // top-level position.
    m_v3LocalPos = m_transThis->localPosition();
    m_transThis->setParent(nullptr, true);
}

void CopyPosition::onAfterFrame() {
    if (m_transPos) m_transThis->setPosition(m_transPos->transformPoint(m_v3LocalPos));
}

void TransFollow::visit(FieldVisitor& v) {
    TLBehaviour::visit(v);
    v.field("m_transTarget", m_transTarget);
    v.field("m_bUnparent", m_bUnparent);
    v.field("m_v3Offset", m_v3Offset);
}

void TransFollow::onCreate() {
    TLBehaviour::onCreate();
    if (m_bUnparent) m_transThis->setParent(nullptr, true);
    // With the target at x 5 and the object at x 2 the offset is 3, so a target that moves to 9
    // puts the object at 6. Without a target the loaded offset stays.
    if (m_transTarget) m_v3Offset = m_transTarget->position() - m_transThis->position();
}

void TransFollow::onAfterFrame() {
    if (m_transTarget) m_transThis->setPosition(m_transTarget->position() - m_v3Offset);
}

void FindAndSetParent::visit(FieldVisitor& v) {
    TLBehaviour::visit(v);
    v.field("m_strName", m_strName);
    v.field("m_eRelation", m_eRelation);
}

void FindAndSetParent::onCreate() {
    TLBehaviour::onCreate();
    switch (m_eRelation) {
    case Relation::Sibling:
        underSibling();
        break;
    case Relation::Parent:
        underAncestorsChild();
        break;
    case Relation::Child:
        // An object cannot go under its own child; say so rather than break the hierarchy.
        logError(fmt::format("FindAndSetParent on '{}': an object cannot be put under its own child '{}'",
                             object().path(), m_strName));
        break;
    }
}

void FindAndSetParent::underSibling() {
    Transform* parent = m_transThis->parent();
    Transform* sibling = parent ? parent->find(m_strName) : nullptr;
    // Without a parent or a match this passes null, which moves the object to the top level.
    m_transThis->setParent(sibling, true);
}

void FindAndSetParent::underAncestorsChild() {
    for (Transform* ancestor = m_transThis->parent(); ancestor; ancestor = ancestor->parent()) {
        // The nearest ancestor with a match wins. The search can come upon this object itself,
        // which cannot be its own parent, so that match is skipped.
        if (Transform* found = ancestor->find(m_strName); found && found != m_transThis) {
            m_transThis->setParent(found, true);
            return;
        }
    }
}

} // namespace yb
