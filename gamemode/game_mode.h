#pragma once
// The state machine every game scene runs on: one hook per state, called every frame whatever
// the time scale, a start, a finish and a pause toggle that swaps the state and the time scale.
// From its creation until the player starts, the scene stands still (time scale 0).
#include "toolkit/tl_behaviour.h"

#include <array>
#include <string_view>

namespace yb {

enum class GameState { Start = 0, Running = 1, Finished = 2, Paused = 3 };

inline const auto& enumNames(GameState) {
    static constexpr std::array<std::string_view, 4> names = {"Start", "Running", "Finished", "Paused"};
    return names;
}

class GameMode : public TLBehaviour {
    YB_COMPONENT(GameMode)
public:
    // The game mode created last; reads as absent once its object is destroyed.
    static inline Ref<GameMode> instance;
    // The current game mode if it is a T, else nullptr.
    template <class T>
    static T* current() {
        return dynamic_cast<T*>(instance.get());
    }

    GameState eGameMode() const { return m_eGameMode; }
    void setEGameMode(GameState _eState) { m_eGameMode = _eState; }

    // Keeps the screen awake, becomes the current instance and freezes the scene.
    void onCreate() override;
    void onFrame() override;

    // Prepares and starts play; the base sets the time scale to 1.
    virtual void initGame();
    virtual void startUpdate() {}
    virtual void pausedUpdate() {}
    // Starts play unless it is running already (called by the in-game menu).
    virtual void buttonStartGame();
    virtual void gameUpdate() {}
    // Ends play: the base freezes the scene and leaves the state alone.
    virtual void finishGame();
    virtual void finishUpdate() {}
    // Leaves the finished game: the base reloads the current scene through the loading screen.
    virtual void buttonFinishGame();
    // True when the request pauses (at once), false when it resumes (after _fDelay seconds of
    // real time) or is refused: a finished game never pauses, and a resume already under way
    // ignores further requests until it is done.
    virtual bool bTogglePause(float _fDelay);
    // Swaps the state with m_eStateToggle and the time scale with m_fTimeScaleToggle.
    virtual void togglePause();

    // True in every state but Running.
    bool bPaused() const { return m_eGameMode != GameState::Running; }
    Routine delayTogglePause(float _fDelay);

    GameState m_eStateToggle = GameState::Paused;
    float m_fTimeScaleToggle = 0.0f;

protected:
    // The engine's screen sleep timeout, through the platform when the world has one.
    void setScreenSleep(bool _bNeverSleep);
    GameState m_eGameMode = GameState::Start;
    bool m_bResuming = false;
};

} // namespace yb
