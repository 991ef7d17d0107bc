#pragma once
// Handles to scene objects and components. A handle never dangles: once its target is destroyed
// (or merely marked destroyed and not yet freed) it reads as absent.
#include <memory>
#include <type_traits>

namespace yb {

// Base of everything a handle can point at. Created only through std::make_shared by the world.
class Referencable : public std::enable_shared_from_this<Referencable> {
public:
    virtual ~Referencable() = default;
    bool isDestroyed() const { return m_destroyed; }

private:
    friend class World;
    bool m_destroyed = false;
};

// The untyped part of every handle; reflection writes handles through it.
class RefBase {
public:
    // Valid until the end of the current frame's update work at the earliest: destruction is
    // deferred, so a pointer taken during a frame stays usable for that call chain.
    Referencable* target() const {
        auto locked = m_target.lock();
        if (!locked || locked->isDestroyed()) return nullptr;
        return locked.get();
    }
    void reset(Referencable* target = nullptr) {
        if (target) m_target = target->weak_from_this();
        else m_target.reset();
    }

private:
    std::weak_ptr<Referencable> m_target;
};

template <class T>
class Ref : public RefBase {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { reset(target); }
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

    T* get() const { return static_cast<T*>(target()); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }
};

} // namespace yb
