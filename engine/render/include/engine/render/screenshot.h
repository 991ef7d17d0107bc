#pragma once
// Screenshots: the world rendered into an offscreen target and written as PNG. Needs a GL
// context (a hidden window is enough: see yb::hiddenWindow in engine/platform/sdl2.h).
#include "engine/core/resource.h"
#include "engine/render/renderer.h"

#include <optional>
#include <string>

namespace yb::render {

// Renders the world once at yb::Input's screen size into an offscreen framebuffer and reads it
// back (rows from the top). nullopt with an error line if the target cannot be made.
std::optional<Picture> renderToPicture(World& world, Renderer& renderer);

// Writes 8-bit RGBA as PNG; false with an error line naming the path when it cannot.
bool writePng(const std::string& path, const Picture& picture);

// renderToPicture, then writePng. Logs "Screenshot written: <path>" on success.
bool captureScreenshot(World& world, Renderer& renderer, const std::string& path);

} // namespace yb::render
