#pragma once
// Scene and template files (format in data/README.md). Every problem is one error line
// "<file>: <object path>: <field>: <what>"; what is sound is still built, and nothing crashes.
#include "engine/core/world.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace yb {

// Builds a scene file's objects into `world`, assembled but not live, with every field and
// reference applied. Returns the roots in file order (empty for a broken file). `label` names
// the file in error lines.
std::vector<SceneObject*> buildScene(World& world, std::string_view label, std::string_view text);

// Builds a template file into a prototype hierarchy (World::createPrototype), references
// resolved inside it. nullptr, with `error` set, when the file holds no usable root.
std::shared_ptr<Template> buildTemplate(World& world, std::string_view label, std::string_view text,
                                        std::string& error);

} // namespace yb
