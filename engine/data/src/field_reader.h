#pragma once
// Reads a JSON object's keys into the fields a component (or struct) declares in visit().
#include "file_build.h"

#include <initializer_list>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

namespace yb {

class FieldReader final : public FieldVisitor {
public:
    // `prefix` names fields in error lines ("GameMode."); `reserved` keys belong to the caller.
    FieldReader(FileBuild& build, std::string objectPath, std::string prefix, const nlohmann::json& fields,
                std::initializer_list<std::string_view> reserved);

    // One error line for each key no visit() asked for.
    void reportUnknown();

    void value(std::string_view name, bool& v) override;
    void value(std::string_view name, int& v) override;
    void value(std::string_view name, float& v) override;
    void value(std::string_view name, std::string& v) override;
    void value(std::string_view name, glm::vec2& v) override;
    void value(std::string_view name, glm::vec3& v) override;
    void value(std::string_view name, glm::quat& v) override;
    void value(std::string_view name, Color& v) override;
    void value(std::string_view name, Curve& v) override;
    void reference(std::string_view name, RefSlot& slot) override;
    void resource(std::string_view name, ResourceSlot& slot) override;
    void enumeration(std::string_view name, EnumSlot& slot) override;
    void list(std::string_view name, ListSlot& slot) override;
    void structure(std::string_view name, StructSlot& slot) override;

private:
    struct Frame {
        const nlohmann::json* object;
        std::string prefix;
        std::set<std::string, std::less<>> used;
    };
    // The JSON value for field `name` (or the list element being read); nullptr if absent.
    const nlohmann::json* take(std::string_view name);
    void wrongKind(const nlohmann::json& j, std::string_view expected);
    void fail(std::string_view what);
    void reportUnknown(const Frame& frame);

    FileBuild& m_build;
    std::string m_objectPath;
    std::vector<Frame> m_frames;
    const nlohmann::json* m_element = nullptr;
    std::string m_elementPath;
    std::string m_at; // the field being read, for error lines
};

// Reads `fields` into `component` and reports unknown keys; `prefix` as for FieldReader.
void readComponentFields(FileBuild& build, const std::string& objectPath, const std::string& prefix,
                         const nlohmann::json& fields, Component& component,
                         std::initializer_list<std::string_view> reserved);

} // namespace yb
