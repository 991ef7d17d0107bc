#pragma once
// Internal: the Bullet side of the physics world. Nothing outside engine/physics/src sees Bullet.
#include "engine/core/object.h"
#include "engine/physics/physics.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace yb::detail {

inline btVector3 toBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
inline glm::vec3 toGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion toBt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
inline glm::quat toGlm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }
inline btTransform toBt(const glm::vec3& p, const glm::quat& q) { return btTransform(toBt(q), toBt(p)); }

// Which of ours a Bullet collision object stands for (its user index).
enum class ObjectKind : int { Body = 1, Standalone = 2 };

// A shape built for one collider, or for all solid parts of a body.
struct ShapeSet {
    std::unique_ptr<btCollisionShape> root;                // what the collision object uses
    std::vector<std::unique_ptr<btCollisionShape>> parts;  // children of a compound root
};

// The last pose the physics world and the transform agreed on; a difference means code moved it.
struct Placement {
    glm::vec3 position{0.0f};
    glm::quat rotation{1, 0, 0, 0};
    glm::vec3 scale{1.0f};
    int layer = 0;
    std::uint64_t stamp = 0; // Transform::stampNow() when it was read
};

struct BodyState {
    ShapeSet shape;
    std::unique_ptr<btRigidBody> body;
    std::vector<Collider*> parts;  // child index of the compound -> collider
    btTransform principal = btTransform::getIdentity(); // object frame -> centre-of-mass frame
    btTransform principalInverse = btTransform::getIdentity();
    btVector3 inertiaPerKg{1, 1, 1};
    Placement placed;
    btVector3 linearBeforeStep{0, 0, 0}; // velocities as the step found them, for contact reports
    btVector3 angularBeforeStep{0, 0, 0};
};

// What a shape was made from: equal keys make equal shapes. A hull's names its collider and
// that collider's shape version, since its points are not compared.
struct ShapeKey {
    int kind = 0; // 1 box, 2 sphere, 3 capsule, 4 hull
    glm::vec3 size{0.0f}; // box: size; sphere: (radius, 0, 0); capsule: (radius, height, axis)
    glm::vec3 center{0.0f};
    glm::vec3 scale{1.0f};
    const Collider* hull = nullptr;
    std::uint32_t version = 0;
    bool operator==(const ShapeKey&) const = default;
};
ShapeKey shapeKey(const Collider& c, std::uint32_t version, const glm::vec3& scale); // shapes.cpp

struct StandaloneCollider {
    ShapeSet shape;
    ShapeKey key; // what `shape` was made from
    std::unique_ptr<btCollisionObject> object;
    bool live = false; // in use by its collider (in the dynamics world if it has an object)
    Placement placed;
    bool awake = false;             // built or moved for a coming step; asleep otherwise
    std::uint64_t wokeForStep = 0;  // the step it was woken for (PhysicsWorld::steps)
};

// The collider a contact point or ray hit refers to; `part` is the compound child index.
Collider* colliderOf(const btCollisionObject* object, int part);
// The Rigidbody on the collider's object or its nearest ancestor that has one.
Rigidbody* nearestBody(const Collider& c);
// The id of the only collider a Bullet object stands for, kept on the object itself (its second
// user index) so that the contact scan reads it without a lookup; 0 for a body of several parts
// or of none, whose points each name their own collider.
inline std::uint32_t onlyColliderId(const btCollisionObject* object) {
    return static_cast<std::uint32_t>(object->getUserIndex2());
}
// The last fixed step an object may have been awake in is kept in its third user index. Bullet
// leaves the contacts of two sleeping objects as they were, so a pair whose objects both slept
// through the last step touches as it touched before.
inline bool sleptThrough(std::int64_t awakeThrough, std::uint64_t step) {
    return awakeThrough < static_cast<std::int64_t>(step) - 1;
}
inline bool sleptThrough(const btCollisionObject* object, std::uint64_t step) {
    return sleptThrough(object->getUserIndex3(), step);
}

// Shapes (shapes.cpp). nullptr when a collider has no usable shape (a hull of under 4 points).
std::unique_ptr<btCollisionShape> makeShape(const Collider& c, const glm::vec3& scale);
// Where the shape's origin sits in the collider's scaled local space: its centre, and for a hull
// also the hull's centre of mass (hulls are built around it).
glm::vec3 shapeOffset(const Collider& c, const glm::vec3& scale);
float shapeVolume(const btCollisionShape& shape);

class Filter final : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
};

// An interacting collider pair, ordered by id.
struct Pair {
    std::uint64_t key = 0;
    Collider* a = nullptr; // found by id alone, a pair names its colliders once it is new
    Collider* b = nullptr;
    bool trigger = false;
    int point = 0;                                   // the manifold's point that found it
    bool unread = false; // both sides slept through the step: the pair stands as it stood
    const btPersistentManifold* manifold = nullptr; // only during the scan that found it
    std::uint64_t seen = 0;                         // the last scan that found it
    bool operator<(const Pair& o) const { return key < o.key; }
};

// A pair ended because a collider left the simulation; delivered at the next notification
// phase. Holding the topmost ancestors keeps both hierarchies in memory until then.
struct PendingEnd {
    std::shared_ptr<Collider> a, b;
    std::array<std::shared_ptr<Referencable>, 2> objectsA, objectsB; // each object and its root
    bool trigger = false;
};

// A pair that began, with each side's view of the contact, taken before any handler runs.
struct Begin {
    Pair pair;
    Contact forA, forB; // solid pairs only
};

// Calls fn on each active and enabled behaviour the object has when the call begins.
template <class Fn>
void toBehaviours(SceneObject& object, Fn&& fn) {
    object.forEachComponent<Behaviour>([&](Behaviour& b) {
        if (b.isActiveAndEnabled()) fn(b);
    });
}

struct PhysicsWorld {
    PhysicsWorld(); // physics.cpp
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    Filter filter;

    std::vector<Rigidbody*> bodies;   // in the simulation (active and enabled)
    std::vector<Collider*> colliders;
    bool structureDirty = false;      // bodies or colliders to (re)build before the next step
    std::uint64_t steps = 0;          // fixed steps simulated so far
    std::uint32_t nextId = 1;
    std::uint64_t syncedFrame = 0;    // world frame of the last automatic sync for queries
    bool syncedOnce = false;

    std::vector<Pair> current;        // sorted by key
    std::vector<Pair> began, ended, scratch; // the contact scan's, kept for their memory
    std::uint64_t scans = 0;          // contact scans so far (Pair::seen)
    std::uint64_t awakeThrough = 0;   // the last step any object may have been awake in

    void markAwakeThrough(btCollisionObject& object, std::uint64_t step) {
        object.setUserIndex3(static_cast<int>(step));
        awakeThrough = std::max(awakeThrough, step);
    }
    std::vector<PendingEnd> pendingEnds;
    // Standalones of colliders that are off or gone, oldest first, for colliders of the same
    // shape: an object pool that switches or makes colliders builds nothing once it has warmed up.
    static constexpr std::size_t kMostSpares = 256;
    std::vector<std::unique_ptr<StandaloneCollider>> spares;
    // Dropped bodies' states without their Bullet body and shapes, for the memory of their lists.
    std::vector<std::unique_ptr<BodyState>> spareBodies;
    std::vector<btTransform> frames; // buildBody's, kept for their memory
    std::vector<btScalar> masses;
    // Kept for their memory: the ends being delivered, and a scan's begins and the colliders
    // it holds in memory while handlers run.
    std::vector<PendingEnd> delivering;
    std::vector<Begin> begins;
    std::vector<std::shared_ptr<Collider>> held;
    Ref<SceneObject> pressed;         // where the primary pointer went down
};

} // namespace yb::detail
