#include "object_builder.h"

#include "field_reader.h"

#include "engine/core/registry.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/resources.h"

#include <algorithm>
#include <fmt/format.h>
#include <set>
#include <span>

namespace yb {

using nlohmann::json;

namespace {

using Keys = std::span<const std::string_view>;
constexpr std::string_view kObjectKeys[] = {"name", "layer", "active", "transform", "components", "children"};
constexpr std::string_view kInstanceKeys[] = {"template", "name", "layer", "active", "transform", "overrides", "children"};

std::string joinPath(const std::string& parent, const std::string& name) {
    if (parent.empty() || name.empty()) return parent + name;
    return parent + "/" + name;
}

void checkKeys(FileBuild& b, const json& node, const std::string& path, Keys known) {
    for (auto& [key, _] : node.items())
        if (std::find(known.begin(), known.end(), key) == known.end()) b.error(path, key, "unknown key");
}

// The entry's name, or `fallback` when it has none (or a broken one, reported).
std::string readName(FileBuild& b, const json& node, const std::string& parentPath, std::string fallback) {
    auto it = node.find("name");
    if (it == node.end()) return fallback;
    if (it->is_string()) return it->get<std::string>();
    b.error(joinPath(parentPath, fallback), "name", fmt::format("expected a string, got {}", it->type_name()));
    return fallback;
}

void readLayer(FileBuild& b, const json& j, SceneObject& o, const std::string& path) {
    if (!j.is_number_integer()) return b.error(path, "layer", fmt::format("expected a whole number, got {}", j.type_name()));
    if (j.is_number_unsigned() ? j.get<std::uint64_t>() > 31 : j.get<std::int64_t>() < 0 || j.get<std::int64_t>() > 31)
        return b.error(path, "layer", fmt::format("{} is outside 0-31", j.dump()));
    o.setLayer(j.get<int>());
}

void addComponents(FileBuild& b, const json& list, SceneObject& o, const std::string& path) {
    if (!list.is_array()) return b.error(path, "components", fmt::format("expected an array, got {}", list.type_name()));
    for (std::size_t i = 0; i < list.size(); ++i) {
        const json& entry = list[i];
        const std::string where = fmt::format("components[{}]", i);
        if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
            b.error(path, where, "expected an object with a \"type\" string");
            continue;
        }
        const auto type = entry["type"].get<std::string>();
        auto component = ComponentRegistry::instance().make(type);
        if (!component) {
            b.error(path, type, "unknown component type");
            continue;
        }
        o.attach(component); // not live yet: no lifecycle step runs here
        readComponentFields(b, path, type + ".", entry, *component, {"type"});
    }
}

// Field overrides of a template instance: [{"path": "Mesh", "type": "MeshRenderer", field: value...}].
void applyOverrides(FileBuild& b, const json& list, SceneObject& instance, const std::string& path) {
    if (!list.is_array()) return b.error(path, "overrides", fmt::format("expected an array, got {}", list.type_name()));
    std::set<Component*> seen; // a second pass over one component could resize lists holding pending refs
    for (std::size_t i = 0; i < list.size(); ++i) {
        const json& entry = list[i];
        const std::string where = fmt::format("overrides[{}]", i);
        const bool shaped = entry.is_object() && entry.contains("type") && entry["type"].is_string() &&
                            (!entry.contains("path") || entry["path"].is_string());
        if (!shaped) {
            b.error(path, where, "expected an object with a \"type\" string and an optional \"path\" string");
            continue;
        }
        const auto childPath = entry.value("path", std::string());
        const auto type = entry["type"].get<std::string>();
        SceneObject* target = childPath.empty() ? &instance : instance.findChild(childPath);
        const std::string targetPath = joinPath(path, childPath);
        if (!target) {
            b.error(path, where, fmt::format("the template has no child '{}'", childPath));
            continue;
        }
        Component* component = target->componentByTypeName(type);
        if (!component) {
            b.error(targetPath, type, "no such component to override");
            continue;
        }
        if (!seen.insert(component).second) {
            b.error(targetPath, type, "overridden twice; the second entry is ignored");
            continue;
        }
        const std::string prefix = component == &target->transform() ? "transform." : type + ".";
        readComponentFields(b, targetPath, prefix, entry, *component, {"type", "path"});
    }
}

// What plain objects and instances share: layer, active flag, transform, children.
void applyCommon(FileBuild& b, const json& node, SceneObject& o, const std::string& path) {
    if (auto it = node.find("layer"); it != node.end()) readLayer(b, *it, o, path);
    if (auto it = node.find("active"); it != node.end()) {
        if (it->is_boolean()) o.setActive(it->get<bool>());
        else b.error(path, "active", fmt::format("expected true or false, got {}", it->type_name()));
    }
    if (auto it = node.find("transform"); it != node.end()) {
        if (it->is_object()) readComponentFields(b, path, "transform.", *it, o.transform(), {});
        else b.error(path, "transform", fmt::format("expected an object, got {}", it->type_name()));
    }
    if (auto it = node.find("children"); it != node.end()) {
        if (!it->is_array()) return b.error(path, "children", fmt::format("expected an array, got {}", it->type_name()));
        for (const json& child : *it) buildObject(b, child, &o.transform(), path);
    }
}

SceneObject* buildInstance(FileBuild& b, const json& node, Transform* parent, const std::string& parentPath) {
    const json& name = node["template"];
    if (!name.is_string()) {
        b.error(joinPath(parentPath, readName(b, node, parentPath, "?")), "template",
                fmt::format("expected a template name, got {}", name.type_name()));
        return nullptr;
    }
    const std::string tplName = name.get<std::string>();
    std::string objName = readName(b, node, parentPath, tplName);
    std::string error;
    auto tpl = std::static_pointer_cast<Template>(b.resources.tryLoad(typeid(Template), tplName, error));
    if (!tpl) {
        b.error(joinPath(parentPath, objName), "template", error);
        return nullptr;
    }
    SceneObject* o = b.world.instantiate(*tpl, parent, false);
    if (!o) return nullptr;
    // Unnamed, an instance keeps its template root's name.
    if (node.contains("name")) o->setName(objName);
    else objName = o->name();
    const std::string path = joinPath(parentPath, objName);
    checkKeys(b, node, path, kInstanceKeys);
    applyCommon(b, node, *o, path);
    if (auto it = node.find("overrides"); it != node.end()) applyOverrides(b, *it, *o, path);
    return o;
}

void fillObject(FileBuild& b, const json& node, SceneObject& o, const std::string& path) {
    checkKeys(b, node, path, kObjectKeys);
    applyCommon(b, node, o, path);
    if (auto it = node.find("components"); it != node.end()) addComponents(b, *it, o, path);
}

bool isEntry(FileBuild& b, const json& node, const std::string& parentPath) {
    if (node.is_object()) return true;
    b.error(parentPath, "", fmt::format("an object entry must be a JSON object, got {}", node.type_name()));
    return false;
}

} // namespace

SceneObject* buildObject(FileBuild& b, const json& node, Transform* parent, const std::string& parentPath) {
    if (!isEntry(b, node, parentPath)) return nullptr;
    if (node.contains("template")) return buildInstance(b, node, parent, parentPath);
    const std::string name = readName(b, node, parentPath, "Object");
    SceneObject& o = b.world.createObject(name, parent, false);
    fillObject(b, node, o, joinPath(parentPath, name));
    return &o;
}

std::shared_ptr<SceneObject> buildPrototype(FileBuild& b, const json& node) {
    if (!isEntry(b, node, "")) return nullptr;
    const std::string name = readName(b, node, "", "Object");
    if (node.contains("template")) {
        b.error(name, "template", "a template's root cannot be a template instance; put the instance under a root object");
        return nullptr;
    }
    auto root = b.world.createPrototype(name);
    fillObject(b, node, *root, name);
    return root;
}

} // namespace yb
