// Cloning: the original's components are recorded field by field through their visitors onto a
// tape, which is played back into blank components of the same types. Handles that point into
// the copied hierarchy are remapped on playback.
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

#include <algorithm>
#include <fmt/format.h>
#include <stdexcept>
#include <variant>

namespace yb {
namespace {

// Handles into the copied hierarchy, original -> copy, sorted by original for lookup.
using Remap = std::vector<std::pair<const Referencable*, Referencable*>>;

Referencable* remapped(const Remap& remap, Referencable* target) {
    auto it = std::lower_bound(remap.begin(), remap.end(), target,
                               [](const auto& entry, const Referencable* key) { return entry.first < key; });
    return it != remap.end() && it->first == target ? it->second : target;
}

// Texts and curves own heap storage: the tape keeps each kind in a list of its own and a cell
// holds its place there, so recording one assigns into storage grown before, whatever other
// hierarchy was recorded in between. Replaying onto a reused clone then allocates nothing.
struct TextAt {
    std::size_t index;
};
struct CurveAt {
    std::size_t index;
};
using Cell = std::variant<bool, int, float, TextAt, glm::vec2, glm::vec3, glm::quat, Color, CurveAt, Referencable*,
                          std::shared_ptr<Resource>, std::size_t>;

// Recorded values; nothing is dropped between recordings, only counted afresh.
struct Tape {
    std::vector<Cell> cells;
    std::vector<std::string> texts;
    std::vector<Curve> curves;
    std::size_t size = 0, textCount = 0, curveCount = 0;
};

class Recorder final : public FieldVisitor {
public:
    // With `names`, each cell's field name goes there too (to line up another type's fields).
    explicit Recorder(Tape& tape, std::vector<std::string>* names = nullptr) : tape(tape), m_names(names) {
        tape.size = tape.textCount = tape.curveCount = 0;
    }
    Tape& tape;

    void value(std::string_view n, bool& v) override { put(n, v); }
    void value(std::string_view n, int& v) override { put(n, v); }
    void value(std::string_view n, float& v) override { put(n, v); }
    void value(std::string_view n, std::string& v) override { put(n, TextAt{keep(tape.texts, tape.textCount, v)}); }
    void value(std::string_view n, glm::vec2& v) override { put(n, v); }
    void value(std::string_view n, glm::vec3& v) override { put(n, v); }
    void value(std::string_view n, glm::quat& v) override { put(n, v); }
    void value(std::string_view n, Color& v) override { put(n, v); }
    void value(std::string_view n, Curve& v) override { put(n, CurveAt{keep(tape.curves, tape.curveCount, v)}); }
    void reference(std::string_view n, RefSlot& s) override { put(n, s.ref.target()); }
    void resource(std::string_view n, ResourceSlot& s) override { put(n, s.ptr); }
    void enumeration(std::string_view n, EnumSlot& s) override { put(n, s.get()); }
    void list(std::string_view name, ListSlot& s) override {
        put(name, s.size());
        for (std::size_t i = 0; i < s.size(); ++i) s.element(*this, i, name);
    }
    void structure(std::string_view, StructSlot& s) override { s.visit(*this); }

private:
    template <class T>
    static std::size_t keep(std::vector<T>& store, std::size_t& count, const T& v) {
        if (count < store.size()) store[count] = v;
        else store.push_back(v);
        return count++;
    }
    template <class T>
    void put(std::string_view name, const T& v) {
        if (tape.size < tape.cells.size()) tape.cells[tape.size] = v;
        else tape.cells.emplace_back(v);
        ++tape.size;
        if (m_names) m_names->emplace_back(name);
    }
    std::vector<std::string>* m_names;
};

class Player final : public FieldVisitor {
public:
    // With `names`, the tape comes from another type: it plays into the leading fields that match
    // it by name and kind, the rest keep their values, and fits() tells whether it lined up.
    Player(const Tape& tape, const Remap& remap, const std::vector<std::string>* names = nullptr)
        : m_tape(tape), m_remap(remap), m_names(names) {}

    // Every cell was played, each into a field of its name and kind.
    bool fits() const { return !m_misfit && m_at == m_tape.size; }

    void value(std::string_view n, bool& v) override { take(n, v); }
    void value(std::string_view n, int& v) override { take(n, v); }
    void value(std::string_view n, float& v) override { take(n, v); }
    void value(std::string_view n, std::string& v) override {
        if (auto* at = next<TextAt>(n)) v = m_tape.texts[at->index];
    }
    void value(std::string_view n, glm::vec2& v) override { take(n, v); }
    void value(std::string_view n, glm::vec3& v) override { take(n, v); }
    void value(std::string_view n, glm::quat& v) override { take(n, v); }
    void value(std::string_view n, Color& v) override { take(n, v); }
    void value(std::string_view n, Curve& v) override {
        if (auto* at = next<CurveAt>(n)) v = m_tape.curves[at->index];
    }
    void reference(std::string_view n, RefSlot& s) override {
        Referencable* target = nullptr;
        if (take(n, target)) s.ref.reset(remapped(m_remap, target));
    }
    void resource(std::string_view n, ResourceSlot& s) override { take(n, s.ptr); }
    void enumeration(std::string_view n, EnumSlot& s) override {
        int v = 0;
        if (take(n, v)) s.set(v);
    }
    void list(std::string_view name, ListSlot& s) override {
        std::size_t count = 0;
        if (!take(name, count)) return;
        s.resize(count);
        for (std::size_t i = 0; i < count; ++i) s.element(*this, i, name);
    }
    void structure(std::string_view, StructSlot& s) override { s.visit(*this); }

private:
    template <class T>
    bool take(std::string_view name, T& out) {
        const T* cell = next<T>(name);
        if (cell) out = *cell;
        return cell != nullptr;
    }
    // The next cell, when it holds a C (for another type's tape, also of the field's name).
    template <class C>
    const C* next(std::string_view name) {
        // Cloning: both sides run the same visit() of the same type, so the tape always lines up.
        if (!m_names) {
            if (m_at >= m_tape.size) throw std::out_of_range("clone tape ran out");
            return &std::get<C>(m_tape.cells[m_at++]);
        }
        if (m_misfit || m_at == m_tape.size) return nullptr;
        const C* cell = std::get_if<C>(&m_tape.cells[m_at]);
        if (!cell || (*m_names)[m_at] != name) {
            m_misfit = true;
            return nullptr;
        }
        ++m_at;
        return cell;
    }
    const Tape& m_tape;
    const Remap& m_remap;
    const std::vector<std::string>* m_names;
    std::size_t m_at = 0;
    bool m_misfit = false;
};

// One tape serves every copy: copying never nests (a clone comes to life only after its values
// are played), so the tape is free again by then.
Tape& scratchTape() {
    static Tape tape;
    return tape;
}

// Points the handles of `o` and its descendants that hold `from` at `to`. Only components that
// hold it are played back, so no other value is written.
void redirectHandles(SceneObject& o, const Referencable* from, Referencable* to) {
    const Remap remap{{from, to}};
    auto holdsFrom = [from](const Cell& cell) {
        auto* target = std::get_if<Referencable*>(&cell);
        return target && *target == from;
    };
    for (auto& c : o.components()) {
        Tape tape;
        Recorder rec(tape);
        c->visit(rec);
        if (std::none_of(tape.cells.begin(), tape.cells.end(), holdsFrom)) continue;
        Player play(tape, remap);
        c->visit(play);
    }
    for (auto& child : o.children()) redirectHandles(*child, from, to);
}

struct Pair {
    Component* from;
    Component* to;
};

// What one copy needs besides the tape, kept for the same reason.
struct CopyScratch {
    Remap remap;
    std::vector<Pair> pairs;
    void clear() {
        remap.clear();
        pairs.clear();
    }
};
CopyScratch& scratch() {
    static CopyScratch s;
    return s;
}

void sortRemap(Remap& remap) {
    std::sort(remap.begin(), remap.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
}

} // namespace

static SceneObject& copyHierarchy(World& world, const SceneObject& src, Transform* parent, CopyScratch& s) {
    SceneObject& dst = world.createObject(src.name(), parent, false);
    dst.setLayer(src.layer());
    if (!src.activeSelf()) dst.setActive(false);
    s.remap.emplace_back(&src, &dst);
    for (auto& c : src.components()) {
        if (auto* t = dynamic_cast<Transform*>(c.get())) {
            s.remap.emplace_back(t, &dst.transform());
            s.pairs.push_back({t, &dst.transform()});
            continue;
        }
        auto blank = c->makeBlank();
        s.remap.emplace_back(c.get(), blank.get());
        s.pairs.push_back({c.get(), blank.get()});
        dst.attach(std::move(blank)); // not live yet: no lifecycle runs here
    }
    for (auto& child : src.children()) copyHierarchy(world, *child, &dst.transform(), s);
    return dst;
}

// Pairs up a clone with its original, object by object and component by component; false when
// the clone no longer has the original's shape (a component or child added or taken away).
static bool pairUp(const SceneObject& src, SceneObject& dst, CopyScratch& s) {
    const auto& from = src.components();
    const auto& to = dst.components();
    if (from.size() != to.size() || src.children().size() != dst.children().size()) return false;
    s.remap.emplace_back(&src, &dst);
    for (std::size_t i = 0; i < from.size(); ++i) {
        const Component& a = *from[i];
        const Component& b = *to[i];
        if (typeid(a) != typeid(b)) return false;
        s.remap.emplace_back(from[i].get(), to[i].get());
        s.pairs.push_back({from[i].get(), to[i].get()});
    }
    for (std::size_t i = 0; i < src.children().size(); ++i)
        if (!pairUp(*src.children()[i], *dst.children()[i], s)) return false;
    return true;
}

static void restoreObjects(const SceneObject& src, SceneObject& dst) {
    if (dst.name() != src.name()) dst.setName(src.name());
    dst.setLayer(src.layer());
    dst.setActive(src.activeSelf());
    for (std::size_t i = 0; i < src.children().size(); ++i) restoreObjects(*src.children()[i], *dst.children()[i]);
}

// The whole hierarchy goes on one tape, in the same order each time, so a reused clone finds
// each cell holding the kind it held before.
static void playPairs(CopyScratch& s) {
    sortRemap(s.remap);
    Recorder rec(scratchTape());
    for (auto& pair : s.pairs) pair.from->visit(rec);
    Player play(rec.tape, s.remap);
    for (auto& pair : s.pairs) pair.to->visit(play);
}

SceneObject& World::instantiate(const SceneObject& original, Transform* parent, bool live) {
    CallbackScope scope(*this, CallbackScope::Flush::WithNextFrame);
    CopyScratch& s = scratch();
    s.clear();
    SceneObject& clone = copyHierarchy(*this, original, parent, s);
    playPairs(s);
    s.clear();
    if (!parent) {
        clone.transform().setPosition(original.transform().position());
        clone.transform().setRotation(original.transform().rotation());
    }
    if (live && (!parent || parent->object().m_live)) bringToLife(clone);
    return clone;
}

bool World::restoreClone(const SceneObject& original, SceneObject& clone) {
    if (clone.activeInHierarchy() || clone.isDestroyed()) return false;
    CallbackScope scope(*this);
    CopyScratch& s = scratch();
    s.clear();
    const bool same = pairUp(original, clone, s);
    if (same) {
        restoreObjects(original, clone);
        playPairs(s);
        for (auto& pair : s.pairs)
            if (auto* b = dynamic_cast<Behaviour*>(pair.to); b && b->m_created) requeueBehaviour(*b);
    }
    s.clear();
    return same;
}

SceneObject* World::instantiate(const Template& tpl, Transform* parent, bool live) {
    if (!tpl.root) {
        logError(fmt::format("template '{}' has no objects", tpl.path()));
        return nullptr;
    }
    return &instantiate(*tpl.root, parent, live);
}

bool World::replaceComponent(Component& original, std::shared_ptr<Component> replacement, std::string& error) {
    SceneObject& o = original.object();
    if (o.m_live) {
        error = fmt::format("'{}' is live; only an object being assembled can have a component replaced", o.path());
        return false;
    }
    if (&original == &o.transform()) {
        error = "a transform cannot be replaced";
        return false;
    }
    std::vector<std::string> names;
    Tape tape;
    Recorder rec(tape, &names);
    original.visit(rec);
    replacement->m_object = &o;
    const Remap none;
    Player play(tape, none, &names);
    replacement->visit(play);
    if (!play.fits()) {
        error = fmt::format("{} does not extend {}: its fields do not begin with {}'s", replacement->typeName(),
                            original.typeName(), original.typeName());
        return false;
    }
    auto slot = std::find_if(o.m_components.begin(), o.m_components.end(),
                             [&](auto& c) { return c.get() == &original; });
    std::shared_ptr<Component> old = std::exchange(*slot, replacement);
    SceneObject* top = &o;
    while (top->m_parent) top = top->m_parent;
    redirectHandles(*top, old.get(), replacement.get()); // while handles still read the original
    old->m_destroyed = true;
    return true;
}

Component* World::counterpart(const Component& original, SceneObject& clone) const {
    const auto& from = original.object().components();
    for (std::size_t i = 0; i < from.size(); ++i)
        if (from[i].get() == &original) return clone.components().at(i).get();
    return nullptr;
}

} // namespace yb
