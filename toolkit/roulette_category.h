#pragma once
// A category of interchangeable figure parts (hats, scarves, box shapes, ...) for the games that
// put figures together from one member of each of several categories. Members are templates
// that share a pivot, so clones placed at one point form a figure. Games choose members by
// index into the order of the last shuffle; the first part cloned for a figure is its base, and
// every later part takes the base's world scale, so one scaled base sizes the whole figure.
// Parts given back are kept for reuse, so a game that builds figure after figure stops cloning.
#include "engine/core.h"
#include "engine/core/pool.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

namespace yb {

class RouletteCategory : public Behaviour {
    YB_COMPONENT(RouletteCategory)
public:
    std::vector<Res<Template>> m_arCategoryObjects;    // the members (scene value)
    std::vector<Res<Template>> m_arCatObjectsShuffled; // the members in the order of the last shuffle

    // Declares m_arCategoryObjects only: the shuffled order is never stored with the scene.
    void visit(FieldVisitor& v) override;
    // A category without members, or with an empty member, is an error line: such a figure
    // would silently lack a part.
    void onCreate() override;

    // A new uniformly random order of the members.
    void shuffle();
    // Members in the shuffled order (0 before the first shuffle).
    int iCount() const { return static_cast<int>(m_arCatObjectsShuffled.size()); }
    // A uniformly random index into the shuffled order; 0 when it is empty.
    int iRandom();

    // Clones member _iIndex of the shuffled order at a world position and rotation, at top
    // level: a part of that member given back earlier, made like new, else a new clone. With a
    // base (the figure's first part) the clone takes the base's world scale: it is put under
    // the base keeping its world placement, given local scale 1, and taken out again. nullptr
    // for an index outside the shuffled order or an empty member.
    SceneObject* cloneMember(int _iIndex, glm::vec3 _v3Pos, glm::quat _quatRot, Transform* _transBase = nullptr);
    // Takes a part this category cloned out of play for reuse (see engine/core/pool.h): handles
    // to it still lead to it, inactive. false, with nothing done, for any other object (one
    // given back already or cloned elsewhere).
    bool giveBack(SceneObject& _part);
    // Parks _iParts parts of every member ahead of play, so that a game never showing more of
    // one member at once takes parked parts only. Parts already parked count.
    void prepareParts(int _iParts);

private:
    struct MemberPool {
        std::shared_ptr<SceneObject> original; // a member's root, kept alive for its pool
        std::unique_ptr<Pool> pool;
    };
    struct Lent {
        Ref<SceneObject> part;
        Pool* pool;
    };
    Pool& poolOf(const std::shared_ptr<SceneObject>& _original);

    std::vector<MemberPool> m_pools; // one per member cloned so far
    std::vector<Lent> m_lent;        // parts out in play, with the pool each goes back to
};

} // namespace yb
