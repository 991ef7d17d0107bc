#pragma once
// A sliding block: a physics body that a swipe sends along one world axis at a fixed speed. It
// stops the moment it touches anything and comes to rest on the half-unit grid of the world's x
// and z. The sliding-block puzzle is made of them, and games that flick pieces off a stand use
// them as their pieces.
//
// The object needs a Rigidbody (gravity off, rotation frozen; freeze the position axes a block
// must not move along) and a solid collider. Blocks touch nothing while at rest: size their
// colliders a little under their grid footprint. Swipes are given in screen terms and map to the
// ground plane: screen x to world x, screen y to world z. Keep the speed at about 8 cells a
// second or below: a faster block covers so much of a cell in one physics step that it can snap
// into the wrong one after a bump.
//
// Sections: MoveableBlock · DizzyObject.
#include "toolkit/tl_rigidbody.h"

#include <glm/vec3.hpp>
#include <vector>

namespace yb {

// --- MoveableBlock -----------------------------------------------------------------------------

class MoveableBlock : public TLRigidbody {
    YB_COMPONENT(MoveableBlock)
public:
    // A move asked for while the block still slides is carried out within this many seconds of
    // scaled game time, once the block is slow and free of contacts; later it is dropped.
    static constexpr float kCacheTime = 0.4f;

    float m_fForce = 1.0f;         // sliding speed, world units a second
    float m_fStopThreshold = 0.1f; // slower than (1 - this) * m_fForce counts as slow
    std::vector<Ref<Collider>> m_liCol;    // current contacts that are not blocks (walls, edges)
    std::vector<Ref<Collider>> m_liColAll; // every current contact
    bool m_bWasSlow = false;               // slow in the previous physics step
    glm::vec3 v3CacheMove{0.0f};           // the move asked for while sliding
    float m_fLastCache = 0.0f;             // scaled game time of that request

    void visit(FieldVisitor& v) override;
    // Also reports a block without a body: it could never move.
    void onCreate() override;
    // A block that is switched off loses its contacts (their end is never reported to it).
    void onDisable() override;

    // Starts a slide along the dominant axis of _v3Direction (x: the horizontal, y: the vertical
    // share of a swipe; z is ignored) and returns true. Returns false for a direction of at most
    // 0.01 on both axes, and while the block still moves; then, if _bCacheIfNotReady, the
    // direction is kept for later (see kCacheTime). An exact tie goes along the vertical.
    bool bMove(glm::vec3 _v3Direction, bool _bCacheIfNotReady);
    // Puts world x and z on the nearest multiple of 0.5 (a quarter goes to the whole number);
    // y stays.
    void snap();

    void onPhysicsStep() override;
    void onContactBegin(const Contact& _contact) override;
    void onContactEnd(const Contact& _contact) override;

    // |velocity| of the body; 0 without one.
    float fSpeed() const;

private:
    void stop();
};

// --- DizzyObject -------------------------------------------------------------------------------

// A sliding block with a kind, for games that sort or compare the pieces they flick: objects
// whose types are equal count as the same.
class DizzyObject : public MoveableBlock {
    YB_COMPONENT(DizzyObject)
public:
    int m_iDizzyType = 0;

    void visit(FieldVisitor& v) override;
};

} // namespace yb
