// Cloning: the original's components are recorded field by field through their visitors onto a
// tape, which is played back into blank components of the same types. Handles that point into
// the copied hierarchy are remapped on playback.
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

#include <fmt/format.h>
#include <unordered_map>
#include <variant>

namespace yb {
namespace {

using Remap = std::unordered_map<const Referencable*, Referencable*>;
using Cell = std::variant<bool, int, float, std::string, glm::vec2, glm::vec3, glm::quat, Color, Curve,
                          Referencable*, std::shared_ptr<Resource>, std::size_t>;

class Recorder final : public FieldVisitor {
public:
    std::vector<Cell> tape;

    void value(std::string_view, bool& v) override { tape.emplace_back(v); }
    void value(std::string_view, int& v) override { tape.emplace_back(v); }
    void value(std::string_view, float& v) override { tape.emplace_back(v); }
    void value(std::string_view, std::string& v) override { tape.emplace_back(v); }
    void value(std::string_view, glm::vec2& v) override { tape.emplace_back(v); }
    void value(std::string_view, glm::vec3& v) override { tape.emplace_back(v); }
    void value(std::string_view, glm::quat& v) override { tape.emplace_back(v); }
    void value(std::string_view, Color& v) override { tape.emplace_back(v); }
    void value(std::string_view, Curve& v) override { tape.emplace_back(v); }
    void reference(std::string_view, RefSlot& s) override { tape.emplace_back(s.ref.target()); }
    void resource(std::string_view, ResourceSlot& s) override { tape.emplace_back(s.ptr); }
    void enumeration(std::string_view, EnumSlot& s) override { tape.emplace_back(s.get()); }
    void list(std::string_view name, ListSlot& s) override {
        tape.emplace_back(s.size());
        for (std::size_t i = 0; i < s.size(); ++i) s.element(*this, i, name);
    }
    void structure(std::string_view, StructSlot& s) override { s.visit(*this); }
};

class Player final : public FieldVisitor {
public:
    Player(const std::vector<Cell>& tape, const Remap& remap) : m_tape(tape), m_remap(remap) {}

    void value(std::string_view, bool& v) override { take(v); }
    void value(std::string_view, int& v) override { take(v); }
    void value(std::string_view, float& v) override { take(v); }
    void value(std::string_view, std::string& v) override { take(v); }
    void value(std::string_view, glm::vec2& v) override { take(v); }
    void value(std::string_view, glm::vec3& v) override { take(v); }
    void value(std::string_view, glm::quat& v) override { take(v); }
    void value(std::string_view, Color& v) override { take(v); }
    void value(std::string_view, Curve& v) override { take(v); }
    void reference(std::string_view, RefSlot& s) override {
        Referencable* target = nullptr;
        take(target);
        auto it = m_remap.find(target);
        s.ref.reset(it != m_remap.end() ? it->second : target);
    }
    void resource(std::string_view, ResourceSlot& s) override { take(s.ptr); }
    void enumeration(std::string_view, EnumSlot& s) override {
        int v = 0;
        take(v);
        s.set(v);
    }
    void list(std::string_view name, ListSlot& s) override {
        std::size_t n = 0;
        take(n);
        s.resize(n);
        for (std::size_t i = 0; i < n; ++i) s.element(*this, i, name);
    }
    void structure(std::string_view, StructSlot& s) override { s.visit(*this); }

private:
    template <class T>
    void take(T& out) {
        // Both sides run the same visit() of the same type, so the tape always lines up.
        out = std::get<T>(m_tape.at(m_at++));
    }
    const std::vector<Cell>& m_tape;
    const Remap& m_remap;
    std::size_t m_at = 0;
};

struct Pair {
    Component* from;
    Component* to;
};

} // namespace

static SceneObject& copyHierarchy(World& world, const SceneObject& src, Transform* parent, Remap& remap,
                                  std::vector<Pair>& pairs) {
    SceneObject& dst = world.createObject(src.name(), parent, false);
    dst.setLayer(src.layer());
    if (!src.activeSelf()) dst.setActive(false);
    remap[&src] = &dst;
    for (auto& c : src.components()) {
        if (auto* t = dynamic_cast<Transform*>(c.get())) {
            remap[t] = &dst.transform();
            pairs.push_back({t, &dst.transform()});
            continue;
        }
        auto blank = c->makeBlank();
        remap[c.get()] = blank.get();
        pairs.push_back({c.get(), blank.get()});
        dst.attach(std::move(blank)); // not live yet: no lifecycle runs here
    }
    for (auto& child : src.children()) copyHierarchy(world, *child, &dst.transform(), remap, pairs);
    return dst;
}

SceneObject& World::instantiate(const SceneObject& original, Transform* parent, bool live) {
    CallbackScope scope(*this, CallbackScope::Flush::WithNextFrame);
    Remap remap;
    std::vector<Pair> pairs;
    SceneObject& clone = copyHierarchy(*this, original, parent, remap, pairs);
    for (auto& [from, to] : pairs) {
        Recorder rec;
        from->visit(rec);
        Player play(rec.tape, remap);
        to->visit(play);
    }
    if (!parent) {
        clone.transform().setPosition(original.transform().position());
        clone.transform().setRotation(original.transform().rotation());
    }
    if (live && (!parent || parent->object().m_live)) bringToLife(clone);
    return clone;
}

SceneObject* World::instantiate(const Template& tpl, Transform* parent, bool live) {
    if (!tpl.root) {
        logError(fmt::format("template '{}' has no objects", tpl.path()));
        return nullptr;
    }
    return &instantiate(*tpl.root, parent, live);
}

Component* World::counterpart(const Component& original, SceneObject& clone) const {
    const auto& from = original.object().components();
    for (std::size_t i = 0; i < from.size(); ++i)
        if (from[i].get() == &original) return clone.components().at(i).get();
    return nullptr;
}

} // namespace yb
