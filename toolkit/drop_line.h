#pragma once
// Drops from a line at the top of a scene, for the games that rain physics bodies: the line is
// the x extent of a box collider; one drop clones a random template at a random point of it,
// spins it about z and pushes it straight down.
#include "engine/core.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

#include <string_view>
#include <vector>

namespace yb {

// The left end and length of the box's extent along world x (its local x scale applies).
void measureDropLine(const BoxCollider& _box, glm::vec3& _v3Left, float& _fWidth);

// Random draws in this order: the point on the line, the template, the spin torque in
// [-_fMaxSpin, _fMaxSpin] (plain force mode); then the downward impulse _fPush. Returns the
// clone's body, nullptr when the drawn template has no Rigidbody on its root.
Rigidbody* dropOnLine(World& _world, glm::vec3 _v3Left, float _fWidth, const std::vector<Res<Template>>& _arPrefabs,
                      float _fMaxSpin, float _fPush);

// Error lines naming `_owner`'s object and `_type` for a missing box, no templates, and
// templates without a Rigidbody: without these a round would run with nothing falling.
void reportDropSetup(const Component& _owner, std::string_view _type, const BoxCollider* _box,
                     const std::vector<Res<Template>>& _arPrefabs);

// From _fFrom to _fTo by the curve's value at _fT, the blend factor clamped to [0, 1].
float curveBlend(float _fFrom, float _fTo, const Curve& _curve, float _fT);

} // namespace yb
