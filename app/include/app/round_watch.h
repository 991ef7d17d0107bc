#pragma once
// An onlooker for any mini-game's round. After every frame it writes to the log when the current
// scoring game mode changes, when its score or its state changes, and at the finish what the score
// store holds for the mode's own game; at every scene change it names the scene and the stored best
// of the game watched last. The game itself is untouched. Scenario runs and the browser page read
// these lines.
//
//   <frame> scene <name>                                  no game watched yet
//   <frame> scene <name>: stored <Key> best <N>
//   <frame> game mode <Type> for <Key>                    a new game mode is the current one
//   <frame> no game mode                                  the watched one has gone
//   <frame> <Key>: score <N>
//   <frame> <Key>: <State>                                Start, Running, Finished or Paused
//   <frame> <Key>: time <N>                               only with Clock::Shown: the whole seconds
//                                                         left, as the in-game menu shows them
//   <frame> <Key>: finished with <score>, pending <best waiting for the leaderboard>, stored <best>
#include "engine/core/world.h"
#include "calendar/game_key.h"
#include "gamemode/game_mode.h"
#include "gamemode/game_mode_highscore.h"

#include <cstdint>
#include <optional>
#include <string>

namespace yb {

class RoundWatch : public FrameHooks {
public:
    enum class Clock { Hidden, Shown };
    explicit RoundWatch(Clock clock = Clock::Hidden) : m_clock(clock) {}

    void gui(World& world) override;

private:
    bool followMode();
    void watchRound(std::uint64_t frame, const GameModeHighscore& mode);

    Clock m_clock;
    Ref<GameModeHighscore> m_mode; // reads as absent once the mode is destroyed
    bool m_watching = false;       // a mode was current in the last frame
    std::optional<GameKey> m_key;  // the game watched last
    std::string m_scene;
    int m_score = 0;
    int m_secondsLeft = -1;
    GameState m_state = GameState::Start;
};

} // namespace yb
