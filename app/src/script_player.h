#pragma once
// Delivers input-script events to a running world: pointer, touches, keys, tilt and taps go into
// the input model; click, call, prefs, ad and quit act on the world directly.
#include "app/runner.h"
#include "app/script.h"

#include <glm/vec2.hpp>

#include <optional>
#include <span>

namespace yb {

class World;
class SceneObject;

class ScriptPlayer {
public:
    ScriptPlayer(World& world, const GameHooks& game) : m_world(world), m_game(game) {}

    // Applies one frame's events; call after Input::beginFrame and before World::frame.
    void deliver(std::span<const ScriptEvent> events);
    bool quitRequested() const { return m_quit; }

private:
    void apply(const script::Press& e);
    void apply(const script::Move& e);
    void apply(const script::Release& e);
    void apply(const script::TouchEvent& e);
    void apply(const script::KeyPress& e);
    void apply(const script::Tilt& e);
    void apply(const script::Click& e);
    void apply(const script::Tap& e);
    void apply(const script::Swipe& e);
    void apply(const script::Call& e);
    void apply(const script::AdReady& e);
    void apply(const script::AdResult& e);
    void apply(const script::Prefs& e);
    void apply(const script::Quit& e);
    // A press where the object shows, lifted `_by` screen widths and heights away next frame.
    void pressOn(std::string_view _verb, const std::string& _target, glm::vec2 _by);

    World& m_world;
    const GameHooks& m_game;
    bool m_quit = false;
    std::optional<glm::vec2> m_tapLift; // where the last frame's tap or swipe comes up in this one
};

// The active object with this path from the root, else the first active object with this name,
// in scene order; nullptr if there is none.
SceneObject* findActiveByNameOrPath(World& world, std::string_view nameOrPath);

} // namespace yb
