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
    // A class whose frame step must run (the loading screen) sets this: its template is brought
    // to life, registering the clone, since an instance used as loaded never runs. The others are
    // used as loaded: the sound manager plays through its template's source without starting the
    // menu music, whose random pick would shift a seeded run that starts at a game.
    static constexpr bool kNeedsLiveObject = false;

    // The registered instance while it is alive; else the one in the template named after the
    // class; else a default instance on a new object (after an error line), since the game cannot
    // go on without the service.
    static T* instance() {
        if (m_instance) return m_instance.get();
        World* world = World::current();
        if (!world) return nullptr;
        if (T* found = fromTemplate(*world)) return found;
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

private:
    static T* fromTemplate(World& world) {
        auto tpl = singletonTemplate(world, T::kTypeName);
        T* loaded = tpl && tpl->root ? tpl->root->template getComponent<T>() : nullptr;
        if (!loaded) return nullptr;
        if constexpr (T::kNeedsLiveObject) {
            world.instantiate(*tpl);
        } else {
            m_instance = loaded;
        }
        return m_instance.get();
    }
};

} // namespace yb
