/*
 * Names the fields that visitors see, adds the component types to the shared registry, and applies
 * the scene's gravity and ignored layer pairs while its settings component is enabled.
 */
#include "engine/core/registry.h"
#include "engine/physics/physics.h"

namespace yb {

void LayerPair::visit(FieldVisitor& v) {
    v.field("a", a);
    v.field("b", b);
}

void PhysicsSettings::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("gravity", gravity);
    v.field("ignoredLayerPairs", ignoredLayerPairs);
}

void PhysicsSettings::onEnable() {
    Physics& p = Physics::of(world());
    p.setGravity(gravity);
    // Clears earlier exclusions first, since the loop below only switches pairs off.
    p.resetLayerMatrix();
    for (const LayerPair& pair : ignoredLayerPairs) p.setLayersCollide(pair.a, pair.b, false);
}

void PhysicsSettings::onDisable() {
    Physics& p = Physics::of(world());
    // The same gravity as the Physics constructor sets.
    p.setGravity({0, -9.81f, 0});
    p.resetLayerMatrix();
}

void registerPhysicsComponents() {
    auto& r = ComponentRegistry::instance();
    r.add<Rigidbody>();
    r.add<BoxCollider>();
    r.add<SphereCollider>();
    r.add<CapsuleCollider>();
    r.add<MeshCollider>();
    r.add<PhysicsSettings>();
}

} // namespace yb
