#pragma once
// One template, several looks: at creation one of the listed objects (a red present, a green
// one, ...) stays active, picked at random, and the others are switched off.
#include "engine/core.h"

#include <vector>

namespace yb {

class RandomLook : public Behaviour {
    YB_COMPONENT(RandomLook)
public:
    std::vector<Ref<SceneObject>> m_arLooks; // usually children of its own object

    void visit(FieldVisitor& v) override;
    // Draws one number from the world's random numbers (none for an empty list).
    void onCreate() override;
};

} // namespace yb
