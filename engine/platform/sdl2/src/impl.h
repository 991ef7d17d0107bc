#pragma once
// The SDL state behind Sdl2Platform, shared by the window code and the event pump.
#include "engine/platform/sdl2.h"

#include <SDL2/SDL.h>
#include <array>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace yb {

inline constexpr int kControllerSlots = 4;

struct Sdl2State {
    bool videoUp = false;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    // Open controllers by input slot; a slot is free while its entry is null.
    std::array<SDL_GameController*, kControllerSlots> controllers{};
    bool minimized = false;
    bool focusLost = false;
    bool mobileBackground = false;
    glm::ivec2 windowedSize{0}; // the size before the window went fullscreen

    glm::ivec2 drawableSize() const;
    glm::ivec2 windowSize() const;
    int slotOf(SDL_JoystickID id) const;
};

// Feeds one SDL event into the input model and the platform's state.
void feedEvent(const SDL_Event& e, Input& input, Sdl2State& impl);
// Where each open controller's left stick stands (the input turns it into the virtual tilt).
void feedSticks(Input& input, const Sdl2State& impl);

} // namespace yb
