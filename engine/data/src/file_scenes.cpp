#include "engine/data/file_scenes.h"

#include "engine/core/log.h"
#include "engine/data/resources.h"
#include "engine/data/scene_file.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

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
    for (SceneObject* root : buildScene(world, m_resources.labelOf(*file), *text)) world.bringToLife(*root);
    return true;
}

std::vector<std::string> FileScenes::names() const {
    auto file = m_resources.findFile("scenes", "build", ".json");
    auto text = file ? readFileBytes(*file) : std::nullopt;
    if (!text) {
        logError("scenes/build.json: cannot be read; no scene list");
        return {};
    }
    auto list = nlohmann::json::parse(*text, nullptr, false, true);
    std::vector<std::string> out;
    if (list.is_array())
        for (const auto& n : list)
            if (n.is_string()) out.push_back(n.get<std::string>());
    if (!list.is_array() || out.size() != list.size())
        logError(fmt::format("{}: expected a JSON array of scene names", m_resources.labelOf(*file)));
    return out;
}

} // namespace yb
