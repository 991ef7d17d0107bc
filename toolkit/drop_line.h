#pragma once
// Drops from a line at the top of a scene, for the games that rain physics bodies: the line is
// the x extent of a box collider; one drop clones a random template at a random point of it,
// spins it about z and pushes it straight down. A DropPool keeps the clones of one template for
// reuse.
#include "engine/core.h"
#include "engine/core/pool.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

#include <string>
#include <string_view>
#include <vector>

namespace yb {

// Clones of one template dropped again and again. What leaves play goes back when its owner
// calls settle() from onAfterFrame: that is where a destruction would take effect, so that play
// sees what it saw when such clones were destroyed.
class DropPool {
public:
    // Clones _iReady of the original at once and parks them, so that play up to that many at a
    // time never clones (nor allocates) again.
    DropPool(World& _world, const SceneObject& _original, std::size_t _iReady);

    // A clone named after the original with "(Clone)", at top level at _v3Pos, unrotated.
    SceneObject& take(glm::vec3 _v3Pos);
    // Marks _clone to go back at the next settle().
    void leave(SceneObject& _clone);
    void settle();

private:
    Pool m_pool;
    std::vector<Ref<SceneObject>> m_arLeaving;
};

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
