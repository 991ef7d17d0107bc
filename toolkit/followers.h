#pragma once
// Behaviours that tie one object's placement to another's without parenting it there for good.
#include "toolkit/tl_behaviour.h"

#include <array>
#include <string_view>

namespace yb {

// Keeps the object at a fixed spot in the anchor's frame: it moves, turns and scales its
// position with the anchor, while its own rotation and scale stay as they are.
class CopyPosition : public TLBehaviour {
    YB_COMPONENT(CopyPosition)
public:
    Ref<Transform> m_transPos; // the anchor; empty means "my parent at the first frame"
    glm::vec3 m_v3LocalPos{0}; // position in the anchor's space, computed

    void visit(FieldVisitor& v) override;
    void onFirstFrame() override;
    void onAfterFrame() override;
};

// Keeps a fixed world offset to a target; only the position follows.
class TransFollow : public TLBehaviour {
    YB_COMPONENT(TransFollow)
public:
    Ref<Transform> m_transTarget;
    bool m_bUnparent = false;
    glm::vec3 m_v3Offset{0}; // target minus own position, computed at creation

    void visit(FieldVisitor& v) override;
    void onCreate() override;
    void onAfterFrame() override;
};

// Re-parents its object at creation under an object found by name (a "/" path of child names).
class FindAndSetParent : public TLBehaviour {
    YB_COMPONENT(FindAndSetParent)
public:
    enum class Relation { Parent = 0, Child = 1, Sibling = 2 };

    std::string m_strName;
    Relation m_eRelation = Relation::Sibling;

    void visit(FieldVisitor& v) override;
    void onCreate() override;

private:
    void underSibling();
    void underAncestorsChild();
};

inline const auto& enumNames(FindAndSetParent::Relation) {
    static constexpr std::array<std::string_view, 3> names = {"Parent", "Child", "Sibling"};
    return names;
}

} // namespace yb
