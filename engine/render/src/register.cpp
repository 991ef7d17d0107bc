/*
 * Adds the camera, light, mesh, sprite and text components to the shared ComponentRegistry, one
 * add call per type.
 */
#include "engine/render/register.h"

#include "engine/core/registry.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/renderers.h"

namespace yb {

void registerRenderComponents() {
    auto& r = ComponentRegistry::instance();
    r.add<Camera>();
    r.add<Light>();
    r.add<MeshRenderer>();
    r.add<SpriteRenderer>();
    r.add<TextMesh>();
}

} // namespace yb
