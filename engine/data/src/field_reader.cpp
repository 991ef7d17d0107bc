/*
 * Turns the JSON of one component into its fields. The component's visit() names its fields;
 * take() finds the key, marks it used and sets the path for error lines, and the overload for the
 * type checks the value and stores it. An absent key leaves the field alone. Nested objects push a
 * frame of their own, while list elements are handed over through a slot that take() looks at
 * first. References are only queued in the FileBuild, and keys left unmarked are reported last.
 */
#include "field_reader.h"

#include "engine/core/transform.h"
#include "engine/data/resources.h"
#include "engine/core/world.h"

#include <fmt/format.h>
#include <limits>

namespace yb {

using nlohmann::json;

namespace {

// JSON has no NaN or infinity, so every number read here is finite.
bool readFloats(const json& j, float* out, std::size_t n) {
    // The size test comes before any write, so an array of another length leaves `out` untouched.
    // A non-number further on leaves earlier slots written, which is why callers pass a local.
    if (!j.is_array() || j.size() != n) return false;
    for (std::size_t i = 0; i < n; ++i) {
        if (!j[i].is_number()) return false;
        out[i] = j[i].get<float>();
    }
    return true;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "#RRGGBB" or "#RRGGBBAA".
bool parseHexColor(const std::string& s, Color& out) {
    // Both lengths are odd, so the digits after '#' come in pairs and s[i + 1] stays inside the
    // string. "#FF8000" gives 1, 128/255 (about 0.502), 0 and the preset alpha 1.
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    float ch[4] = {1, 1, 1, 1};
    for (std::size_t i = 1, c = 0; i < s.size(); i += 2, ++c) {
        int hi = hexDigit(s[i]), lo = hexDigit(s[i + 1]);
        if (hi < 0 || lo < 0) return false;
        ch[c] = float(hi * 16 + lo) / 255.0f;
    }
    out = {ch[0], ch[1], ch[2], ch[3]};
    return true;
}

// {"time": t, "value": v, "in": slope, "out": slope}; the tangents default to 0.
bool readCurveKey(const json& k, CurveKey& key) {
    if (!k.is_object() || !k.contains("time") || !k.contains("value")) return false;
    const std::pair<const char*, float*> parts[] = {
        {"time", &key.time}, {"value", &key.value}, {"in", &key.inTangent}, {"out", &key.outTangent}};
    std::size_t found = 0;
    for (auto& [part, out] : parts) {
        auto it = k.find(part);
        if (it == k.end()) continue;
        if (!it->is_number()) return false;
        *out = it->get<float>();
        ++found;
    }
    // An extra key fails the whole entry: time, value and a misspelt tangent give 2 found against
    // a size of 3.
    return found == k.size();
}

std::string joinNames(std::span<const std::string_view> names) {
    std::string out;
    for (auto n : names) out += (out.empty() ? "" : ", ") + std::string(n);
    return out;
}

} // namespace

FieldReader::FieldReader(FileBuild& build, std::string objectPath, std::string prefix, const json& fields,
                         std::initializer_list<std::string_view> reserved)
    : m_build(build), m_objectPath(std::move(objectPath)) {
    Frame top{&fields, std::move(prefix), {}};
    // Reserved keys count as used from the start, so reportUnknown() passes over them.
    for (auto r : reserved) top.used.emplace(r);
    m_frames.push_back(std::move(top));
}

const json* FieldReader::take(std::string_view name) {
    // A waiting list element wins over the name lookup, and the exchange hands it out once. If it
    // is a structure, its fields are then looked up in the frame that structure() pushes.
    if (m_element) {
        m_at = m_elementPath;
        return std::exchange(m_element, nullptr);
    }
    Frame& f = m_frames.back();
    auto it = f.object->find(std::string(name));
    if (it == f.object->end()) return nullptr;
    f.used.emplace(name);
    m_at = f.prefix + std::string(name);
    return &*it;
}

// Uses the path set by the last successful take(), so it has to run before another field is taken.
void FieldReader::fail(std::string_view what) { m_build.error(m_objectPath, m_at, what); }

void FieldReader::wrongKind(const json& j, std::string_view expected) {
    fail(fmt::format("expected {}, got {}", expected, j.type_name()));
}

void FieldReader::reportUnknown() { reportUnknown(m_frames.front()); }

void FieldReader::reportUnknown(const Frame& frame) {
    for (auto& [key, _] : frame.object->items())
        if (!frame.used.count(key)) m_build.error(m_objectPath, frame.prefix + key, "unknown field");
}

void FieldReader::value(std::string_view name, bool& v) {
    if (const json* j = take(name)) {
        if (j->is_boolean()) v = j->get<bool>();
        else wrongKind(*j, "true or false");
    }
}

void FieldReader::value(std::string_view name, int& v) {
    const json* j = take(name);
    if (!j) return;
    if (!j->is_number_integer()) return wrongKind(*j, "a whole number");
    // Unsigned values are compared as unsigned, since one above the int64 range would turn
    // negative as a signed number. 3000000000 is refused against 2147483647; 2.0 was already
    // refused above as a floating-point number.
    const bool fits = j->is_number_unsigned()
                          ? j->get<std::uint64_t>() <= std::uint64_t(std::numeric_limits<int>::max())
                          : j->get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                                j->get<std::int64_t>() <= std::numeric_limits<int>::max();
    if (fits) v = j->get<int>();
    else fail(fmt::format("{} is out of range", j->dump()));
}

void FieldReader::value(std::string_view name, float& v) {
    if (const json* j = take(name)) {
        if (j->is_number()) v = j->get<float>();
        else wrongKind(*j, "a number");
    }
}

void FieldReader::value(std::string_view name, std::string& v) {
    if (const json* j = take(name)) {
        if (j->is_string()) v = j->get<std::string>();
        else wrongKind(*j, "a string");
    }
}

void FieldReader::value(std::string_view name, glm::vec2& v) {
    if (const json* j = take(name)) {
        glm::vec2 r;
        if (readFloats(*j, &r.x, 2)) v = r;
        else wrongKind(*j, "an array of 2 numbers");
    }
}

void FieldReader::value(std::string_view name, glm::vec3& v) {
    if (const json* j = take(name)) {
        glm::vec3 r;
        if (readFloats(*j, &r.x, 3)) v = r;
        else wrongKind(*j, "an array of 3 numbers");
    }
}

void FieldReader::value(std::string_view name, glm::quat& v) {
    if (const json* j = take(name)) {
        glm::vec3 degrees;
        if (readFloats(*j, &degrees.x, 3)) v = quatFromEuler(degrees);
        else wrongKind(*j, "Euler angles in degrees, an array of 3 numbers");
    }
}

void FieldReader::value(std::string_view name, Color& v) {
    const json* j = take(name);
    if (!j) return;
    // Alpha stays 1 for a three-number array, because the four-number attempt fails on size before
    // it writes.
    float ch[4] = {1, 1, 1, 1};
    if (j->is_string()) {
        if (!parseHexColor(j->get<std::string>(), v)) fail(fmt::format("{} is not #RRGGBB or #RRGGBBAA", j->dump()));
    } else if (readFloats(*j, ch, 4) || readFloats(*j, ch, 3)) {
        v = {ch[0], ch[1], ch[2], ch[3]};
    } else {
        wrongKind(*j, "a colour, [r, g, b(, a)] or \"#RRGGBB(AA)\"");
    }
}

void FieldReader::value(std::string_view name, Curve& v) {
    const json* j = take(name);
    if (!j) return;
    if (!j->is_array()) return wrongKind(*j, "an array of curve keys");
    // Keys reach the curve only when all are sound; one bad key, named by its index from 0, keeps
    // the old curve.
    std::vector<CurveKey> keys(j->size());
    for (std::size_t i = 0; i < j->size(); ++i)
        if (!readCurveKey((*j)[i], keys[i]))
            return fail(fmt::format("key {}: expected {{\"time\", \"value\", \"in\", \"out\"}} numbers", i));
    v.setKeys(std::move(keys));
}

void FieldReader::reference(std::string_view name, RefSlot& slot) {
    const json* j = take(name);
    if (!j) return;
    if (j->is_null()) return slot.ref.reset();
    // The exact size refuses stray keys. The contains() tests must come first, because indexing a
    // const json by a missing key is undefined.
    const bool shaped = j->is_object() && j->contains("ref") && (*j)["ref"].is_string() &&
                        j->size() == (j->contains("component") ? 2u : 1u) &&
                        (!j->contains("component") || (*j)["component"].is_string());
    if (!shaped) return wrongKind(*j, "a reference {\"ref\": path, \"component\": type} or null");
    // Queues the address of the slot's ref, which must not move until
    // FileBuild::resolveReferences() runs; until then the field keeps its former value.
    m_build.refs.push_back({&slot.ref, slot.typeName, slot.pick, slot.accepts, (*j)["ref"].get<std::string>(),
                            j->value("component", std::string()), m_objectPath, m_at});
}

void FieldReader::resource(std::string_view name, ResourceSlot& slot) {
    const json* j = take(name);
    if (!j) return;
    if (j->is_null()) return slot.ptr.reset();
    const bool isTemplate = j->is_object() && j->size() == 1 && j->contains("template") && (*j)["template"].is_string();
    const bool isResource = j->is_object() && j->size() == 1 && j->contains("resource") && (*j)["resource"].is_string();
    const bool wantsTemplate = slot.type == std::type_index(typeid(Template));
    // Past this test the shape fits the slot, so isTemplate alone can pick the key to load by.
    if (wantsTemplate ? !isTemplate : !isResource)
        return wrongKind(*j, wantsTemplate ? "{\"template\": name} or null" : "{\"resource\": path} or null");
    std::string error;
    auto r = m_build.resources.tryLoad(slot.type, (*j)[isTemplate ? "template" : "resource"].get<std::string>(), error);
    if (!r) return fail(error);
    if (!slot.accepts(r.get())) return fail(fmt::format("resource '{}' is of another kind", r->path()));
    slot.ptr = std::move(r);
}

void FieldReader::enumeration(std::string_view name, EnumSlot& slot) {
    const json* j = take(name);
    if (!j) return;
    if (!j->is_string()) return wrongKind(*j, fmt::format("one of {}", joinNames(slot.names)));
    const auto text = j->get<std::string>();
    // The match is case-sensitive, and the position in `names` is the number passed to set(), so
    // their order matters.
    for (std::size_t i = 0; i < slot.names.size(); ++i)
        if (slot.names[i] == text) return slot.set(int(i));
    fail(fmt::format("'{}' is not one of {}", text, joinNames(slot.names)));
}

void FieldReader::list(std::string_view name, ListSlot& slot) {
    const json* j = take(name);
    if (!j) return;
    if (!j->is_array()) return wrongKind(*j, "an array");
    // A copy, because reading an element overwrites m_at.
    const std::string base = m_at;
    // Sized once before any element is read: references inside elements queue their addresses, and
    // growing the list midway could move them.
    slot.resize(j->size());
    for (std::size_t i = 0; i < j->size(); ++i) {
        m_element = &(*j)[i];
        m_elementPath = fmt::format("{}[{}]", base, i);
        slot.element(*this, i, name);
        m_element = nullptr; // an element type that declares nothing must not leak its value
    }
}

void FieldReader::structure(std::string_view name, StructSlot& slot) {
    const json* j = take(name);
    if (!j) return;
    if (!j->is_object()) return wrongKind(*j, "an object");
    // The prefix extends the current path, so field x in element 2 of a list named items is
    // reported as items[2].x, after any outer prefix.
    m_frames.push_back({j, m_at + ".", {}});
    slot.visit(*this);
    reportUnknown(m_frames.back());
    m_frames.pop_back();
}

void readComponentFields(FileBuild& build, const std::string& objectPath, const std::string& prefix,
                         const json& fields, Component& component, std::initializer_list<std::string_view> reserved) {
    // The reader lives only for this call. Queued references outlast it, holding copies of the
    // paths and an address inside the component, which must stay alive until they are resolved.
    FieldReader reader(build, objectPath, prefix, fields, reserved);
    component.visit(reader);
    reader.reportUnknown();
}

} // namespace yb
