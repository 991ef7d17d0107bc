/*
 * Finds scene files by name through Resources, builds them into a world and collects the scene
 * list. build() assembles the whole file before it brings the first root to life; names() merges
 * the scenes/build.json files of the data roots.
 */
#include "engine/data/file_scenes.h"

#include "engine/core/log.h"
#include "engine/data/resources.h"
#include "engine/data/scene_file.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>

namespace yb {

FileScenes::FileScenes(Resources& resources) : m_resources(resources) {}

bool FileScenes::has(std::string_view name) const {
    return m_resources.findFile("scenes", name, ".json").has_value();
}

bool FileScenes::build(World& world, std::string_view name) {
    auto file = m_resources.findFile("scenes", name, ".json");
    auto text = file ? readFileBytes(*file) : std::nullopt;
    if (!text) {
        logError(fmt::format("scenes/{}.json: cannot be read", name));
        return false;
    }
    // buildScene() returns before the loop starts, so no object goes live before the file's
    // references have been applied.
    for (SceneObject* root : buildScene(world, m_resources.labelOf(*file), *text)) world.bringToLife(*root);
    return true;
}

// Each data root may add to the list: the source data names the menus, the build's generated
// data the games of the games list.
std::vector<std::string> FileScenes::names() const {
    std::vector<std::string> out;
    bool found = false;
    for (const auto& root : m_resources.roots()) {
        const auto file = root / "scenes" / "build.json";
        auto text = readFileBytes(file);
        if (!text) continue;
        found = true;
        // Parses without exceptions and accepts comments; broken text gives a discarded value,
        // which is not an array and so ends in the error below.
        auto list = nlohmann::json::parse(*text, nullptr, false, true);
        std::size_t names = 0;
        if (list.is_array())
            for (const auto& n : list) {
                if (!n.is_string()) continue;
                ++names;
                auto name = n.get<std::string>();
                if (std::find(out.begin(), out.end(), name) == out.end()) out.push_back(std::move(name));
            }
        // `names` counts strings, repeats included: ["Menu", 3] gives 1 against a size of 2, so
        // Menu is kept and the error is logged.
        if (!list.is_array() || names != list.size())
            logError(fmt::format("{}: expected a JSON array of scene names", m_resources.labelOf(file)));
    }
    if (!found) logError("scenes/build.json: cannot be read; no scene list");
    return out;
}

} // namespace yb
