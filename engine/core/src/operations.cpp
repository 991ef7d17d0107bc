/*
 * Lists and runs a component's named operations through the component's own visit, which reports
 * to a visitor that ignores fields and passes each operation's name and function to a callback.
 * Listing collects the names; invoking picks out a function first and calls it once the visit has
 * ended.
 */
#include "engine/core/operations.h"

#include "engine/core/component.h"
#include "engine/core/fields.h"

namespace yb {
namespace {

// Walks only the operations; every field is skipped untouched.
class OperationVisitor final : public FieldVisitor {
public:
    explicit OperationVisitor(std::function<void(std::string_view, const std::function<void()>&)> onOp)
        : m_onOp(std::move(onOp)) {}

    void value(std::string_view, bool&) override {}
    void value(std::string_view, int&) override {}
    void value(std::string_view, float&) override {}
    void value(std::string_view, std::string&) override {}
    void value(std::string_view, glm::vec2&) override {}
    void value(std::string_view, glm::vec3&) override {}
    void value(std::string_view, glm::quat&) override {}
    void value(std::string_view, Color&) override {}
    void value(std::string_view, Curve&) override {}
    void reference(std::string_view, RefSlot&) override {}
    void resource(std::string_view, ResourceSlot&) override {}
    void enumeration(std::string_view, EnumSlot&) override {}
    void list(std::string_view, ListSlot&) override {}
    void structure(std::string_view, StructSlot&) override {}
    void operation(std::string_view name, const std::function<void()>& fn) override { m_onOp(name, fn); }

private:
    std::function<void(std::string_view, const std::function<void()>&)> m_onOp;
};

} // namespace

bool invokeOperation(Component& component, std::string_view name) {
    std::function<void()> found;
    OperationVisitor v([&](std::string_view n, const std::function<void()>& fn) {
        // The function is copied because the reference may not outlive the visit. When two
        // operations share a name, the first one reported wins.
        if (!found && n == name) found = fn;
    });
    component.visit(v);
    if (!found) return false;
    found();
    return true;
}

std::vector<std::string> operationNames(Component& component) {
    std::vector<std::string> names;
    // Names stay in the order of the visit, and duplicates are kept.
    OperationVisitor v([&](std::string_view n, const std::function<void()>&) { names.emplace_back(n); });
    component.visit(v);
    return names;
}

} // namespace yb
