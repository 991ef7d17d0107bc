/*
 * Builds the objects of a scene, or the prototype of a template, from JSON text. Both paths parse
 * the text, build entries through a FileBuild that carries the label and the top objects, and
 * resolve references last, once the entries have been built. A scene reports faults through the
 * FileBuild and keeps what it could build; a template hands back nullptr and an error text.
 */
#include "engine/data/scene_file.h"

#include "file_build.h"
#include "object_builder.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <optional>

namespace yb {

using nlohmann::json;

namespace {

// Comments are allowed in our files. Besides syntax errors the parser throws for numbers beyond
// a double's range (out_of_range), so every one of its exceptions is a broken file.
std::optional<json> parse(std::string_view text, std::string& error) {
    try {
        return json::parse(text, nullptr, true, true);
    } catch (const json::exception& e) {
        error = fmt::format("broken JSON: {}", e.what());
        return std::nullopt;
    }
}

} // namespace

std::vector<SceneObject*> buildScene(World& world, std::string_view label, std::string_view text) {
    FileBuild b(world, std::string(label));
    std::string error;
    auto doc = parse(text, error);
    if (!doc) {
        b.error("", "", error);
        return {};
    }
    if (!doc->is_object() || !doc->contains("objects")) {
        b.error("", "", "expected an object {\"objects\": [...]}");
        return {};
    }
    // An unknown key is only reported; the objects are still built.
    for (auto& [key, _] : doc->items())
        if (key != "objects") b.error("", key, "unknown key");
    const json& objects = (*doc)["objects"];
    if (!objects.is_array()) {
        b.error("", "objects", fmt::format("expected an array, got {}", objects.type_name()));
        return {};
    }
    // An entry that yields nullptr is left out of the result, and the loop goes on with the next.
    for (const json& node : objects)
        if (SceneObject* o = buildObject(b, node, nullptr, "")) b.tops.push_back(o);
    b.resolveReferences();
    return b.tops;
}

std::shared_ptr<Template> buildTemplate(World& world, std::string_view label, std::string_view text,
                                        std::string& error) {
    FileBuild b(world, std::string(label));
    auto doc = parse(text, error);
    if (!doc) return nullptr;
    auto root = buildPrototype(b, *doc);
    if (!root) {
        error = "no usable root object";
        return nullptr;
    }
    // `tops` gets a plain pointer while `root` keeps ownership; moving `root` into the template
    // later leaves the object where it is.
    b.tops.push_back(root.get());
    b.resolveReferences();
    auto tpl = std::make_shared<Template>();
    tpl->root = std::move(root);
    return tpl;
}

} // namespace yb
