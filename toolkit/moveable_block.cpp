/*
 * Slides a body along one ground axis and settles it on the half-unit grid. bMove sets the
 * velocity once, or remembers the request while the body still moves. The contact callbacks stop
 * the body and keep the contact lists, and the physics step uses those lists and the speed to
 * decide when to snap, stop and carry out a remembered request.
 */
#include "toolkit/moveable_block.h"

#include "engine/core/log.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <glm/geometric.hpp>

namespace yb {
namespace {

// The nearest multiple of 0.5. The offset keeps rounding away from halves, so the default
// rounding mode (halves to even) never decides.
float snapHalf(float _f) {
    const float f = std::fabs(std::fmod(_f, 1.0f));
    // For 1.3 the fraction is 0.3, so o is 0.5, 1.8 rounds to 2 and the result is 1.5. For 1.2 o
    // is 0 and the result is 1.
    const float o = f > 0.25f && f < 0.75f ? 0.5f : 0.0f;
    return std::nearbyint(_f + o) - o;
}

// Drops _col and every contact whose collider is gone.
void forget(std::vector<Ref<Collider>>& _list, const Collider* _col) {
    std::erase_if(_list, [_col](const Ref<Collider>& c) { return !c || c == _col; });
}

} // namespace

// --- MoveableBlock -----------------------------------------------------------------------------

void MoveableBlock::visit(FieldVisitor& v) {
    TLRigidbody::visit(v);
    v.field("m_fForce", m_fForce);
    v.field("m_fStopThreshold", m_fStopThreshold);
    v.field("m_liCol", m_liCol);
    v.field("m_liColAll", m_liColAll);
    v.field("m_bWasSlow", m_bWasSlow);
    v.field("v3CacheMove", v3CacheMove);
    v.field("m_fLastCache", m_fLastCache);
}

void MoveableBlock::onCreate() {
    TLRigidbody::onCreate();
    if (!m_rigidThis) logError(fmt::format("{}: MoveableBlock: no Rigidbody on its object", object().path()));
}

void MoveableBlock::onDisable() {
    m_liCol.clear();
    m_liColAll.clear();
}

float MoveableBlock::fSpeed() const {
    return m_rigidThis ? glm::length(m_rigidThis->velocity()) : 0.0f;
}

bool MoveableBlock::bMove(glm::vec3 _v3Direction, bool _bCacheIfNotReady) {
    if (!m_rigidThis) return false;
    const float fSpeedSq = glm::dot(m_rigidThis->velocity(), m_rigidThis->velocity());
    // Compares the square, so a speed above about 0.32 counts as moving, whatever m_fForce is.
    if (fSpeedSq > 0.1f) {
        if (_bCacheIfNotReady) {
            v3CacheMove = _v3Direction;
            m_fLastCache = static_cast<float>(world().time().time);
        }
        return false;
    }
    glm::vec3 v(_v3Direction.x, 0.0f, _v3Direction.y);
    // Also keeps a zero vector from normalize, which would give NaN.
    if (std::fabs(v.x) <= 0.01f && std::fabs(v.z) <= 0.01f) return false;
    // A swipe of (3, -4) becomes x 3, z -4; x is dropped and the block slides towards negative z
    // at m_fForce.
    if (std::fabs(v.x) > std::fabs(v.z))
        v.z = 0.0f;
    else
        v.x = 0.0f;
    m_rigidThis->setVelocity(glm::normalize(v) * m_fForce);
    return true;
}

void MoveableBlock::snap() {
    const glm::vec3 p = m_transThis->position();
    m_transThis->setPosition({snapHalf(p.x), p.y, snapHalf(p.z)});
}

void MoveableBlock::stop() {
    if (m_rigidThis) m_rigidThis->setVelocity(glm::vec3(0.0f));
}

void MoveableBlock::onPhysicsStep() {
    if (fSpeed() >= (1.0f - m_fStopThreshold) * m_fForce) {
        m_bWasSlow = false;
        return;
    }
    const bool bFree = m_liColAll.empty();
    // A free block settles in its first slow step; one with contacts needs two slow steps in a
    // row.
    if (bFree || m_bWasSlow) {
        snap();
        // Must come before bMove, which refuses a body that still moves.
        stop();
        if (bFree && static_cast<float>(world().time().time) - m_fLastCache < kCacheTime) {
            bMove(v3CacheMove, false);
            // Cleared because the time window may still be open and the same move would start
            // again. bMove turns a zero direction down, which also covers the first moments of
            // game time, when m_fLastCache is still 0.
            v3CacheMove = glm::vec3(0.0f);
        }
    }
    m_bWasSlow = true;
}

void MoveableBlock::onContactBegin(const Contact& _contact) {
    m_liColAll.emplace_back(_contact.collider);
    if (!_contact.collider->object().getComponent<MoveableBlock>()) m_liCol.emplace_back(_contact.collider);
    stop();
}

void MoveableBlock::onContactEnd(const Contact& _contact) {
    forget(m_liColAll, _contact.collider);
    forget(m_liCol, _contact.collider);
    // The block slides on only while it still touches something that is not a block and keeps at
    // least half its speed.
    if (m_liCol.empty() || fSpeed() < 0.5f * m_fForce) {
        stop();
        snap();
    }
}

// --- DizzyObject -------------------------------------------------------------------------------

void DizzyObject::visit(FieldVisitor& v) {
    MoveableBlock::visit(v);
    v.field("m_iDizzyType", m_iDizzyType);
}

} // namespace yb
