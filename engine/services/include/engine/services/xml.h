#pragma once
// The XML serialiser over the field visitor: an object's declared fields to XML text and back.
//
// Layout: one root element named after the type, one child element per field, named after it,
// holding its value as text. Vectors, quaternions and colours nest their components (x y z w,
// r g b a); structs nest their fields; lists hold one <item> per element; curves a list of keys.
// Bools are true/false, numbers decimal (floats in the shortest form that reads back exactly),
// enums by name. Handles and resources are left out: they name things of a running scene.
//
// Reading accepts what writing produces. A field missing from the text keeps its value. Text that
// does not parse, has another root, an unknown or repeated element, or a value of the wrong kind
// gives one error line naming the element, and leaves every field as it was.
#include "engine/core/component.h"
#include "engine/core/fields.h"

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

namespace yb {

using FieldWalk = std::function<void(FieldVisitor&)>;

std::string writeXml(std::string_view rootName, const FieldWalk& walk);
bool readXml(std::string_view xml, std::string_view rootName, const FieldWalk& walk);

// Components use their type name; plain structs need a `static constexpr const char* kTypeName`
// or an explicit root name.
template <class T>
std::string_view xmlRootName(const T& object) {
    if constexpr (std::is_base_of_v<Component, T>) return object.typeName();
    else return T::kTypeName;
}

template <class T>
std::string toXml(T& object, std::string_view rootName) {
    return writeXml(rootName, [&object](FieldVisitor& v) { object.visit(v); });
}
template <class T>
std::string toXml(T& object) {
    return toXml(object, xmlRootName(object));
}

template <class T>
bool fromXml(std::string_view xml, T& object, std::string_view rootName) {
    return readXml(xml, rootName, [&object](FieldVisitor& v) { object.visit(v); });
}
template <class T>
bool fromXml(std::string_view xml, T& object) {
    return fromXml(xml, object, xmlRootName(object));
}

} // namespace yb
