#pragma once
// The state of reading one scene or template file: where errors are reported and the references
// that wait until every object of the file exists.
#include "engine/core/fields.h"
#include "engine/core/object.h"

#include <string>
#include <string_view>
#include <vector>

namespace yb {

class Resources;
class World;

struct PendingRef {
    RefBase* ref;            // lives in a component of this file; nothing resizes it before resolution
    const char* typeName;
    Referencable* (*pick)(SceneObject&);
    bool (*accepts)(Referencable*);
    std::string target;      // "UI Root/Panel Start"
    std::string component;   // empty: the object, its transform or first component, by field type
    std::string objectPath;  // where the field is, for error lines
    std::string field;
};

class FileBuild {
public:
    FileBuild(World& world, std::string label);

    World& world;
    Resources& resources;
    const std::string label;
    std::vector<SceneObject*> tops;  // the file's top-level objects: reference paths start here
    std::vector<PendingRef> refs;

    // One line "<file>: <object path>: <field>: <what>"; empty parts are left out.
    void error(std::string_view objectPath, std::string_view field, std::string_view what) const;
    void resolveReferences();

private:
    SceneObject* find(std::string_view path) const;
};

} // namespace yb
