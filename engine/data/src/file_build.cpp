/*
 * Reports errors and connects references for one file being built. References are queued while
 * objects are created; resolveReferences() must run once the last object exists, looks up each
 * target by its path from the top-level objects, and then empties the queue.
 */
#include "file_build.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/resources.h"

#include <fmt/format.h>

namespace yb {

FileBuild::FileBuild(World& w, std::string fileLabel)
    : world(w), resources(w.service<Resources>()), label(std::move(fileLabel)) {}

void FileBuild::error(std::string_view objectPath, std::string_view field, std::string_view what) const {
    std::string line = label;
    for (auto part : {objectPath, field})
        if (!part.empty()) line += fmt::format(": {}", part);
    logError(fmt::format("{}: {}", line, what));
}

SceneObject* FileBuild::find(std::string_view path) const {
    const auto slash = path.find('/');
    const std::string_view top = path.substr(0, slash);
    // Names may repeat: if the first "UI Root" has no child "Panel Start", a later top-level
    // object of that name is tried. A path without a slash takes the first match.
    for (SceneObject* o : tops) {
        if (o->name() != top) continue;
        if (slash == std::string_view::npos) return o;
        if (SceneObject* found = o->findChild(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

void FileBuild::resolveReferences() {
    // Each failure logs one line and skips only that reference, which keeps the value it had.
    for (const PendingRef& r : refs) {
        SceneObject* object = find(r.target);
        if (!object) {
            error(r.objectPath, r.field, fmt::format("broken reference: no object '{}' in this file", r.target));
            continue;
        }
        Referencable* target = r.component.empty() ? r.pick(*object) : object->componentByTypeName(r.component);
        if (!target) {
            error(r.objectPath, r.field,
                  fmt::format("broken reference: '{}' has no {}", r.target, r.component.empty() ? r.typeName : r.component));
            continue;
        }
        if (!r.accepts(target)) {
            error(r.objectPath, r.field, fmt::format("broken reference: {} of '{}' is not a {}", r.component, r.target, r.typeName));
            continue;
        }
        r.ref->reset(target);
    }
    refs.clear();
}

} // namespace yb
