#pragma once

namespace yb {
// Makes the renderer's components (Camera, Light, MeshRenderer, SpriteRenderer, TextMesh)
// known to scene files.
void registerRenderComponents();
} // namespace yb
