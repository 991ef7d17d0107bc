/*
 * Passes a component's calls on to its owning object and that object's world; enabling and
 * routines go through the world rather than changing state here, so a component must belong to an
 * object before these are called.
 */
#include "engine/core/component.h"

#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace yb {

Transform& Component::transform() const { return m_object->transform(); }
World& Component::world() const { return m_object->world(); }

void Component::setEnabled(bool enabled) { world().setEnabled(*this, enabled); }

bool Component::isActiveAndEnabled() const {
    // An enabled component still reports false until it has been marked created.
    return m_enabled && m_created && m_object->activeInHierarchy();
}

void Component::visit(FieldVisitor& v) { v.field("enabled", m_enabled); }

void Behaviour::startRoutine(Routine routine) { world().startRoutine(*this, std::move(routine)); }
void Behaviour::stopAllRoutines() { world().stopRoutines(*this); }

namespace detail {
Referencable* pickObject(SceneObject& o) { return &o; }
Referencable* pickTransform(SceneObject& o) { return &o.transform(); }
const std::vector<std::shared_ptr<Component>>& componentsOf(SceneObject& o) { return o.components(); }
} // namespace detail

} // namespace yb
