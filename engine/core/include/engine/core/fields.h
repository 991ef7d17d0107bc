#pragma once
// Field reflection. Each component declares its scene fields and bindable operations once, in
// visit(FieldVisitor&); the scene loader, the cloner and the XML serialiser are all visitors.
//
// Kinds of field: bool, int, float, string, vec2, vec3, quat, Color, Curve, enums (with names
// from an ADL function `enumNames(E)`), handles Ref<T>, resources Res<T>, std::vector of any
// of these, and plain structs with a member `void visit(FieldVisitor&)`.
#include "engine/core/color.h"
#include "engine/core/curve.h"
#include "engine/core/ref.h"
#include "engine/core/resource.h"

#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace yb {

class SceneObject;
class Transform;
class Component;

// A handle field, type-erased. `pick` finds the target of the field's type on an object (the
// object itself, its transform, or its first component of the type); `accepts` checks a target.
struct RefSlot {
    RefBase& ref;
    const char* typeName;
    Referencable* (*pick)(SceneObject&);
    bool (*accepts)(Referencable*);
};

struct ResourceSlot {
    std::shared_ptr<Resource>& ptr;
    std::type_index type;
    bool (*accepts)(Resource*);
};

struct EnumSlot {
    std::function<int()> get;
    std::function<void(int)> set;
    std::span<const std::string_view> names;
};

class FieldVisitor;

struct ListSlot {
    std::function<std::size_t()> size;
    std::function<void(std::size_t)> resize;
    std::function<void(FieldVisitor&, std::size_t index, std::string_view name)> element;
};

struct StructSlot {
    std::function<void(FieldVisitor&)> visit;
};

template <class T>
concept VisitableStruct = requires(T& t, FieldVisitor& v) { t.visit(v); };

template <class T>
concept NamedEnum = std::is_enum_v<T> && requires(T e) { enumNames(e); };

class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;

    virtual void value(std::string_view name, bool& v) = 0;
    virtual void value(std::string_view name, int& v) = 0;
    virtual void value(std::string_view name, float& v) = 0;
    virtual void value(std::string_view name, std::string& v) = 0;
    virtual void value(std::string_view name, glm::vec2& v) = 0;
    virtual void value(std::string_view name, glm::vec3& v) = 0;
    virtual void value(std::string_view name, glm::quat& v) = 0;
    virtual void value(std::string_view name, Color& v) = 0;
    virtual void value(std::string_view name, Curve& v) = 0;
    virtual void reference(std::string_view name, RefSlot& slot) = 0;
    virtual void resource(std::string_view name, ResourceSlot& slot) = 0;
    virtual void enumeration(std::string_view name, EnumSlot& slot) = 0;
    virtual void list(std::string_view name, ListSlot& slot) = 0;
    virtual void structure(std::string_view name, StructSlot& slot) = 0;
    // A bindable operation: buttons, animation events and the runner's `call` reach it by name.
    virtual void operation(std::string_view, const std::function<void()>&) {}

    // The one entry point components use: v.field("m_fRoundTime", m_fRoundTime).
    template <class T>
    void field(std::string_view name, T& v);
    void op(std::string_view name, const std::function<void()>& fn) { operation(name, fn); }
};

namespace detail {

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};

template <class T>
struct IsRes : std::false_type {};
template <class T>
struct IsRes<Res<T>> : std::true_type {
    using Target = T;
};

Referencable* pickObject(SceneObject& o);
Referencable* pickTransform(SceneObject& o);
const std::vector<std::shared_ptr<Component>>& componentsOf(SceneObject& o);

template <class T>
Referencable* pickTarget(SceneObject& o) {
    if constexpr (std::is_same_v<T, SceneObject>) return pickObject(o);
    else if constexpr (std::is_same_v<T, Transform>) return pickTransform(o);
    else {
        for (auto& c : componentsOf(o))
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
}

template <class T>
const char* typeNameOf() {
    if constexpr (requires { T::kTypeName; }) return T::kTypeName;
    else return typeid(T).name();
}

template <class T>
bool acceptsTarget(Referencable* r) {
    return dynamic_cast<T*>(r) != nullptr;
}

} // namespace detail

template <class T>
void FieldVisitor::field(std::string_view name, T& v) {
    if constexpr (detail::IsRef<T>::value) {
        using Target = typename detail::IsRef<T>::Target;
        RefSlot slot{v, detail::typeNameOf<Target>(),
                     &detail::pickTarget<Target>, &detail::acceptsTarget<Target>};
        reference(name, slot);
    } else if constexpr (detail::IsRes<T>::value) {
        using Target = typename detail::IsRes<T>::Target;
        ResourceSlot slot{v.erased(), std::type_index(typeid(Target)),
                          [](Resource* r) { return dynamic_cast<Target*>(r) != nullptr; }};
        resource(name, slot);
    } else if constexpr (detail::IsVector<T>::value) {
        static_assert(!std::is_same_v<T, std::vector<bool>>, "use std::vector<int> for flags");
        ListSlot slot{[&v] { return v.size(); }, [&v](std::size_t n) { v.resize(n); },
                      [&v](FieldVisitor& fv, std::size_t i, std::string_view n) { fv.field(n, v[i]); }};
        list(name, slot);
    } else if constexpr (NamedEnum<T>) {
        static const auto names = enumNames(T{});
        EnumSlot slot{[&v] { return static_cast<int>(v); }, [&v](int i) { v = static_cast<T>(i); },
                      std::span<const std::string_view>(names.data(), names.size())};
        enumeration(name, slot);
    } else if constexpr (VisitableStruct<T>) {
        StructSlot slot{[&v](FieldVisitor& fv) { v.visit(fv); }};
        structure(name, slot);
    } else {
        value(name, v);
    }
}

} // namespace yb
