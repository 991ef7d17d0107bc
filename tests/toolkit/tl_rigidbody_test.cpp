/*
 * Checks which body and colliders TLRigidbody picks up from its object, when it does so, and what
 * counts as a 2D body. The lookup happens once, in the creation step, so the tests add components
 * before or after that step and read the cached result. Keeps2D is a minimal implementer of the 2D
 * interface, used to run its shared helper.
 */
#include "toolkit/tl_rigidbody.h"

#include <gtest/gtest.h>

namespace yb {
namespace {

class Keeps2D : public Behaviour, public IRigidBehaviour2D {
    YB_COMPONENT(Keeps2D)
public:
    Rigidbody* rigid2D() const override { return m_rigid.get(); }
    void setRigid2D(Rigidbody* _rigid) override { m_rigid = _rigid; }
    // The helper gets the component through its interface, so the body it finds can be stored with
    // setRigid2D.
    void onCreate() override { IRigidBehaviour2DImpl::IRigid2DAwake(*this); }

private:
    Ref<Rigidbody> m_rigid;
};

TEST(TLRigidbody, CachesBodyAndCollidersOfItsOwnObjectOnce) {
    World w;
    SceneObject& plain = w.createObject("two colliders, no body");
    plain.addComponent<BoxCollider>();
    plain.addComponent<SphereCollider>();
    auto& t = plain.addComponent<TLRigidbody>();
    EXPECT_EQ(t.trans(), &plain.transform());
    EXPECT_EQ(t.m_arColThis.size(), 2u);
    EXPECT_EQ(t.rigid2D(), nullptr);
    plain.addComponent<Rigidbody>(); // added later: not seen
    EXPECT_EQ(t.rigid2D(), nullptr);

    SceneObject& ball = w.createObject("ball");
    auto& body = ball.addComponent<Rigidbody>();
    // The child's collider must stay out of the parent's list, which is why the ball itself gets
    // none.
    w.createObject("child", &ball.transform()).addComponent<BoxCollider>();
    auto& tb = ball.addComponent<TLRigidbody>();
    EXPECT_EQ(tb.rigid2D(), &body);
    EXPECT_TRUE(tb.m_arColThis.empty()); // only its own object's colliders
    w.destroy(body);
    EXPECT_EQ(tb.rigid2D(), nullptr); // a destroyed body reads as absent

    SceneObject& off = w.createObject("off");
    off.setActive(false);
    off.addComponent<Rigidbody>();
    EXPECT_EQ(off.addComponent<TLRigidbody>().rigid2D(), nullptr); // before its creation step
}

TEST(TLRigidbody, TwoDimensionalBodyIsAPlanarRigidbody) {
    World w;
    SceneObject& flat = w.createObject("flat");
    // The constraints decide: the same Rigidbody without them, on the free object below, reads as
    // no 2D body.
    flat.addComponent<Rigidbody>().setConstraints(Constraints::planar());
    EXPECT_NE(flat.addComponent<Keeps2D>().rigid2D(), nullptr);

    SceneObject& free = w.createObject("free");
    free.addComponent<Rigidbody>();
    EXPECT_EQ(free.addComponent<Keeps2D>().rigid2D(), nullptr);
}

} // namespace
} // namespace yb
