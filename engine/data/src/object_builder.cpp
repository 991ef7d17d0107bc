#include "object_builder.h"

#include "field_reader.h"

#include "engine/core/registry.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/resources.h"

#include <algorithm>
#include <fmt/format.h>
#include <optional>
#include <set>
#include <span>

namespace yb {

using nlohmann::json;

namespace {

using Keys = std::span<const std::string_view>;
constexpr std::string_view kObjectKeys[] = {"name", "layer", "active", "transform", "components", "children"};
constexpr std::string_view kInstanceKeys[] = {"template",  "name",      "layer",      "active",
                                              "transform", "overrides", "components", "children"};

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

bool isArray(FileBuild& b, const json& list, const std::string& path, std::string_view key) {
    if (list.is_array()) return true;
    b.error(path, key, fmt::format("expected an array, got {}", list.type_name()));
    return false;
}

// An entry {"type": "...", ...} whose other `strings` keys, where present, hold strings too.
bool isShaped(const json& entry, std::initializer_list<const char*> strings) {
    if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) return false;
    return std::all_of(strings.begin(), strings.end(),
                       [&](const char* key) { return !entry.contains(key) || entry[key].is_string(); });
}

// A blank component of the entry's type; nullptr, reported, for an unknown type.
std::shared_ptr<Component> makeComponent(FileBuild& b, const std::string& type, const std::string& path) {
    auto component = ComponentRegistry::instance().make(type);
    if (!component) b.error(path, type, "unknown component type");
    return component;
}

void addComponents(FileBuild& b, const json& list, SceneObject& o, const std::string& path) {
    if (!isArray(b, list, path, "components")) return;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const json& entry = list[i];
        if (!isShaped(entry, {})) {
            b.error(path, fmt::format("components[{}]", i), "expected an object with a \"type\" string");
            continue;
        }
        const auto type = entry["type"].get<std::string>();
        auto component = makeComponent(b, type, path);
        if (!component) continue;
        o.attach(component); // not live yet: no lifecycle step runs here
        readComponentFields(b, path, type + ".", entry, *component, {"type"});
    }
}

// An entry of an instance's "components" or "overrides": the object inside the instance that its
// "path" names (left out: the instance root) and its type.
struct InstanceEntry {
    SceneObject* target;
    std::string targetPath;
    std::string type;
};

// nullopt, reported, for a misshapen entry or a path the template does not have.
std::optional<InstanceEntry> readInstanceEntry(FileBuild& b, const json& entry, SceneObject& instance,
                                               const std::string& path, const std::string& where,
                                               std::initializer_list<const char*> strings, std::string_view shape) {
    if (!isShaped(entry, strings)) {
        b.error(path, where, fmt::format("expected an object with {}", shape));
        return std::nullopt;
    }
    const auto childPath = entry.value("path", std::string());
    SceneObject* target = childPath.empty() ? &instance : instance.findChild(childPath);
    if (!target) {
        b.error(path, where, fmt::format("the template has no child '{}'", childPath));
        return std::nullopt;
    }
    return InstanceEntry{target, joinPath(path, childPath), entry["type"].get<std::string>()};
}

// Puts `component` in the place of the template's component of type `base` on the entry's object.
bool replaceTemplateComponent(FileBuild& b, const InstanceEntry& at, const std::string& base,
                              const std::shared_ptr<Component>& component, const std::set<Component*>& added) {
    Component* original = at.target->componentByTypeName(base);
    std::string error;
    if (!original || added.count(original)) error = fmt::format("the template has no {} here", base);
    else if (b.world.replaceComponent(*original, component, error)) return true;
    b.error(at.targetPath, at.type, fmt::format("cannot replace {}: {}", base, error));
    return false;
}

// Components an instance adds: [{"path": "Game", "type": "GameModeWhack", "replaces":
// "GameModeHighscore", field: value...}], each on the object at "path" inside it. With
// "replaces", the new component takes the place and the values of the template's component of
// that type before its own fields are read. Returns what was added.
std::set<Component*> addToInstance(FileBuild& b, const json& list, SceneObject& instance,
                                   const std::string& path) {
    std::set<Component*> added;
    if (!isArray(b, list, path, "components")) return added;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const json& entry = list[i];
        auto at = readInstanceEntry(b, entry, instance, path, fmt::format("components[{}]", i), {"path", "replaces"},
                                    "a \"type\" string and optional \"path\" and \"replaces\" strings");
        if (!at) continue;
        auto component = makeComponent(b, at->type, at->targetPath);
        if (!component) continue;
        if (!entry.contains("replaces")) at->target->attach(component);
        else if (!replaceTemplateComponent(b, *at, entry["replaces"].get<std::string>(), component, added)) continue;
        readComponentFields(b, at->targetPath, at->type + ".", entry, *component, {"type", "path", "replaces"});
        added.insert(component.get());
    }
    return added;
}

// Field overrides of a template instance: [{"path": "Mesh", "type": "MeshRenderer", field: value...}].
// Components the instance added itself (`added`) take their fields in their own entries.
void applyOverrides(FileBuild& b, const json& list, SceneObject& instance, const std::string& path,
                    const std::set<Component*>& added) {
    if (!isArray(b, list, path, "overrides")) return;
    std::set<Component*> seen; // a second pass over one component could resize lists holding pending refs
    for (std::size_t i = 0; i < list.size(); ++i) {
        const json& entry = list[i];
        auto at = readInstanceEntry(b, entry, instance, path, fmt::format("overrides[{}]", i), {"path"},
                                    "a \"type\" string and an optional \"path\" string");
        if (!at) continue;
        Component* component = at->target->componentByTypeName(at->type);
        std::string_view problem;
        if (!component) problem = "no such component to override";
        else if (added.count(component)) problem = "added by this instance; give its fields in its \"components\" entry";
        else if (!seen.insert(component).second) problem = "overridden twice; the second entry is ignored";
        if (!problem.empty()) {
            b.error(at->targetPath, at->type, problem);
            continue;
        }
        const std::string prefix = component == &at->target->transform() ? "transform." : at->type + ".";
        readComponentFields(b, at->targetPath, prefix, entry, *component, {"type", "path"});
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
    // Added components first: a replaced one must not have been overridden (it would leave pending
    // references into a dropped component).
    std::set<Component*> added;
    if (auto it = node.find("components"); it != node.end()) added = addToInstance(b, *it, *o, path);
    if (auto it = node.find("overrides"); it != node.end()) applyOverrides(b, *it, *o, path, added);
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
