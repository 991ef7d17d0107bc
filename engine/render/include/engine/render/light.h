#pragma once
// The scene's one directional light. It shines along its transform's +z; the first active
// light in scene order is used. Without one, surfaces get a default light from above-front.
#include "engine/core/color.h"
#include "engine/core/component.h"

#include <glm/vec3.hpp>

namespace yb {

class Light final : public Component {
    YB_COMPONENT(Light)
public:
    void visit(FieldVisitor& v) override;

    Color color{1.0f, 0.96f, 0.9f, 1.0f}; // warm white
    float intensity = 1.0f;
    Color ambient{0.38f, 0.42f, 0.52f, 1.0f}; // a cool fill from the night sky
    // How far light wraps round the dark side: 0 is a hard edge, 1 lights half the back.
    float softness = 0.5f;
};

// What the shaders get: the direction towards the light, the light's and the ambient colour.
struct LightSetup {
    glm::vec3 towardsLight{0.3f, 0.8f, -0.5f}; // unit length
    glm::vec3 color{1.0f};
    glm::vec3 ambient{0.38f, 0.42f, 0.52f};
    float softness = 0.5f;
};
LightSetup currentLight(World& world);

} // namespace yb
