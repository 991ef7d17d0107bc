#pragma once
// Behaviour bases for objects with physics: the cached body and colliders of their own object.
//
// The engine has one physics world. A "2D body" is a Rigidbody held in the x/y plane by its
// constraints (frozen z position, turning only about z; see Constraints::planar()).
#include "engine/physics.h"
#include "toolkit/tl_behaviour.h"

#include <vector>

namespace yb {

class TLRigidbody : public TLBehaviour {
    YB_COMPONENT(TLRigidbody)
public:
    // Taken once at creation and never refreshed: parts added later are not seen.
    Ref<Rigidbody> m_rigidThis;           // the body on its own object; absent if none
    std::vector<Ref<Collider>> m_arColThis; // every collider on its own object, possibly empty

    // Despite the name, the 3D body (absent before creation and on objects without one).
    Rigidbody* rigid2D() const { return m_rigidThis.get(); }

    void onCreate() override;
};

// A behaviour that keeps a 2D body.
class IRigidBehaviour2D {
public:
    virtual ~IRigidBehaviour2D() = default;
    virtual Rigidbody* rigid2D() const = 0;
    virtual void setRigid2D(Rigidbody* _rigid) = 0;
};

struct IRigidBehaviour2DImpl {
    // The planar Rigidbody on the behaviour's own object, or absent (none, or one free in 3D).
    static Rigidbody* body2DOf(const SceneObject& _go) {
        Rigidbody* r = _go.getComponent<Rigidbody>();
        return r && r->is2D() ? r : nullptr;
    }
    // For the creation step of an implementing behaviour.
    template <class T>
        requires std::derived_from<T, IRigidBehaviour2D> && std::derived_from<T, Behaviour>
    static void IRigid2DAwake(T& _itlRigid) {
        _itlRigid.setRigid2D(body2DOf(_itlRigid.object()));
    }
};

} // namespace yb
