#pragma once
// The physics world of one World: a world service on Bullet that steps bodies in the fixed
// steps of the frame, reports contacts and triggers to behaviours, answers ray casts and routes
// pointer presses to colliders.
//
// Sections: contacts and hits · layers · the service · scene settings · registration.
//
// Which pairs interact: only pairs where at least one side belongs to a Rigidbody, whose layers
// collide in the layer matrix, and that are not parts of the same body. Two solid colliders
// touch only if one of them is on a dynamic (non-kinematic) body. A trigger meets solid
// colliders and other triggers alike.
//
// Notifications arrive after the simulation of a fixed step, for every behaviour that is active
// and enabled on each of the two objects, one per collider pair: onContactBegin/End for solid
// pairs, onTriggerEnter/Leave (with the other collider) when a trigger is involved. A collider
// that leaves the simulation (disabled, its object deactivated or destroyed, a scene load) ends
// every pair it was in: the other side gets its leave/end notification in the next fixed step's
// notification phase, and the departing side too if its behaviours are still active.
#include "engine/core/ray.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

class btCollisionObject;

namespace yb {

// --- Contacts and hits ------------------------------------------------------------------------

struct ContactPoint {
    glm::vec3 point{0.0f};  // world position, midway between the two surfaces
    glm::vec3 normal{0.0f}; // unit, pointing from the other collider towards this one
    float separation = 0;   // negative while the two overlap
};

// The points of one contact, held in place: a contact never has more than four.
class ContactPoints {
public:
    static constexpr std::size_t kMost = 4;

    bool empty() const { return m_count == 0; }
    std::size_t size() const { return m_count; }
    const ContactPoint& operator[](std::size_t i) const { return m_points[i]; }
    const ContactPoint& front() const { return m_points[0]; }
    const ContactPoint* begin() const { return m_points.data(); }
    const ContactPoint* end() const { return m_points.data() + m_count; }
    // Beyond kMost a point is dropped.
    void push_back(const ContactPoint& p) {
        if (m_count < kMost) m_points[m_count++] = p;
    }

private:
    std::array<ContactPoint, kMost> m_points{};
    std::size_t m_count = 0;
};

// What a behaviour receives on contact begin/end; the pointers are valid during the call.
struct Contact {
    Collider* thisCollider = nullptr; // the collider on the receiving behaviour's object
    Collider* collider = nullptr;     // the other one
    Rigidbody* rigidbody = nullptr;   // the other collider's body, nullptr for a static collider
    glm::vec3 relativeVelocity{0.0f}; // the other body's velocity minus this one's, at begin
    ContactPoints points;             // at begin; empty at end
};

struct RaycastHit {
    Collider* collider = nullptr; // valid until the end of the frame's update work
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};       // surface normal at the hit, unit, facing the ray
    float distance = 0;           // from the ray origin, world units
};

// --- Layers -----------------------------------------------------------------------------------

inline constexpr int kLayerCount = 32;
using LayerMask = std::uint32_t;
inline constexpr LayerMask kAllLayers = 0xffffffffu;
constexpr LayerMask layerBit(int layer) { return layer >= 0 && layer < kLayerCount ? 1u << layer : 0u; }

// --- The service ------------------------------------------------------------------------------

namespace detail {
struct PhysicsWorld;
struct StandaloneCollider;
}

class Physics final : public FrameHooks {
public:
    Physics();
    ~Physics() override;
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;

    // The world's physics, joining its frame on first use.
    static Physics& of(World& world);

    glm::vec3 gravity() const;
    void setGravity(const glm::vec3& g); // m/s², default (0, -9.81, 0)

    // The layer-collision matrix; every pair collides by default. Layers outside 0..31 log an
    // error and change nothing (and collide with nothing).
    void setLayersCollide(int a, int b, bool collide);
    bool layersCollide(int a, int b) const;
    void resetLayerMatrix();

    // The nearest collider the ray meets within maxDistance (unlimited by default) whose object's
    // layer is in the mask. Triggers count unless hitTriggers is false. Transforms moved in code
    // are seen from the first query of each frame on (and after syncTransforms()).
    std::optional<RaycastHit> raycast(const Ray& ray, float maxDistance = std::numeric_limits<float>::infinity(),
                                      LayerMask mask = kAllLayers, bool hitTriggers = true);
    // Brings the simulation up to date with transforms, bodies and colliders changed in code.
    void syncTransforms();

    // Counts of Bullet objects in the simulation, for tests and debug screens.
    std::size_t bodyCount() const;
    std::size_t collisionObjectCount() const;

    // FrameHooks.
    void physicsSimulate(World& world, float dt) override;
    void physicsNotify(World& world) override;
    void presses(World& world) override;

    // --- Internal: used by colliders and bodies ------------------------------------------------
    void add(Collider& c);
    void remove(Collider& c);
    void add(Rigidbody& b);
    void remove(Rigidbody& b);
    void markDirty(Collider& c);
    void markDirty(Rigidbody& b);
    detail::PhysicsWorld& impl() { return *m_impl; }

private:
    void attach(World& world);
    void refilterAll();
    // Building (bodies.cpp).
    void resolve(); // builds what add, remove and markDirty left to do
    void buildBody(Rigidbody& b);
    void dropBody(Rigidbody& b); // frees its Bullet body, keeping its motion in the component
    std::unique_ptr<detail::BodyState> takeSpareBody();
    // Standalones are kept: out of the dynamics world while their collider changes, and among
    // the spares while it is off or gone, for any collider of the same shape (it again, or a
    // new one) to take.
    void buildStandalone(Collider& c);
    void parkStandalone(Collider& c);    // out of the world, kept by the collider
    void releaseStandalone(Collider& c); // out of the world, to the spares
    static detail::StandaloneCollider* liveStandalone(const Collider& c);
    void addToWorld(btCollisionObject& o, int layer, bool body);
    void placeBodies();   // transforms moved in code, kinematic targets, layer and scale changes
    void placeStandalones();
    void wake(detail::StandaloneCollider& st);
    void readBodies();    // body poses into transforms
    // Notifications (contacts.cpp).
    void endPairsOf(Collider& c);
    void scanPairs();
    void deliverPendingEnds();

    World* m_world = nullptr;
    std::array<LayerMask, kLayerCount> m_layerMatrix;
    std::unique_ptr<detail::PhysicsWorld> m_impl;
};

// --- Scene settings ---------------------------------------------------------------------------

// A pair of layers that do not collide.
struct LayerPair {
    int a = 0;
    int b = 0;
    void visit(FieldVisitor& v);
};

// Put one in a scene to set its gravity and layer matrix; they apply while it is active, and
// the defaults come back when it goes. In a file:
//   {"type": "PhysicsSettings", "gravity": [0, -9.81, 0],
//    "ignoredLayerPairs": [{"a": 8, "b": 9}, {"a": 8, "b": 8}]}
class PhysicsSettings final : public Component {
    YB_COMPONENT(PhysicsSettings)
public:
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    std::vector<LayerPair> ignoredLayerPairs;

    void visit(FieldVisitor& v) override;
    void onEnable() override;
    void onDisable() override;
};

// --- Registration -----------------------------------------------------------------------------

// Makes Rigidbody, the colliders and PhysicsSettings known to scene files.
void registerPhysicsComponents();

} // namespace yb
