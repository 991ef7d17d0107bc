#pragma once
// The base of the run-wide services (loading screen, day table, sound manager): one instance per
// class, found or made on first use, surviving every scene change.
#include "toolkit/tl_behaviour.h"

#include <fmt/format.h>
#include <memory>
#include <string_view>

namespace yb {

// The template named after a singleton class ("templates/LevelOrder.json"), kept loaded for the
// run; nullptr when there is none. A file that exists but is broken gets its error line.
std::shared_ptr<Template> singletonTemplate(World& world, std::string_view className);

template <class T> class ResourceableSingleton : public TLBehaviour {
public:
    // The registered instance while it is alive; else the one in the template named after the
    // class, used as loaded (its data, no lifecycle); else a default instance on a new object
    // (after an error line), since the game cannot go on without the service.
    static T* instance() {
        if (m_instance) return m_instance.get();
        World* world = World::current();
        if (!world) return nullptr;
        if (auto tpl = singletonTemplate(*world, T::kTypeName); tpl && tpl->root) {
            if (T* loaded = tpl->root->template getComponent<T>()) {
                m_instance = loaded;
                return loaded;
            }
        }
        logError(fmt::format("No Resource with name \"{}\" found. Creating default instance.", T::kTypeName));
        world->createObject(T::kTypeName).template addComponent<T>();
        return m_instance.get();
    }

    // The first instance wins: a later one (the same object placed in a later scene) removes
    // its whole object.
    void onCreate() override {
        TLBehaviour::onCreate();
        if (m_instance && m_instance.get() != this) {
            object().world().destroy(object());
            return;
        }
        m_instance = static_cast<T*>(this);
        object().world().keepAcrossLoads(object());
    }

protected:
    static inline Ref<T> m_instance;
};

} // namespace yb
