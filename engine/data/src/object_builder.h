#pragma once
// Builds object entries of a scene or template file: plain objects and template instances, with
// their children. Everything made stays not live; the caller brings it to life.
#include "file_build.h"

#include <memory>
#include <nlohmann/json.hpp>

namespace yb {

// An entry under `parent` (nullptr: a scene root). nullptr if nothing could be built.
SceneObject* buildObject(FileBuild& build, const nlohmann::json& node, Transform* parent,
                         const std::string& parentPath);
// A template's root entry, as a prototype hierarchy. nullptr if nothing could be built.
std::shared_ptr<SceneObject> buildPrototype(FileBuild& build, const nlohmann::json& node);

} // namespace yb
