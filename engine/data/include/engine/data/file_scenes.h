#pragma once
// The scenes of the data folders: <root>/scenes/<name>.json, listed in the build's order by
// the scenes/build.json files of the roots (each a JSON array of names), taken in root order.
#include "engine/core/world.h"

#include <string>
#include <vector>

namespace yb {

class Resources;

class FileScenes final : public SceneSource {
public:
    // Searches the roots of `resources`, which must outlive this source (both live in one world).
    explicit FileScenes(Resources& resources);

    // A scene file exists for `name` (listed in build.json or not).
    bool has(std::string_view name) const override;
    // Builds the scene not live, then brings each root to life in file order. false (with an
    // error line) for a file that cannot be read; problems inside it are error lines too.
    bool build(World& world, std::string_view name) override;
    // The names of every root's build.json, in root and file order, each once; an error line for a
    // broken list, and empty (with an error line) if no root has one.
    std::vector<std::string> names() const override;

private:
    Resources& m_resources;
};

} // namespace yb
