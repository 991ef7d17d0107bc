#pragma once
// Test pieces shared by the scenario binaries: a trivial mini-game that scores on request and
// says in the log what the game frame does, and a probe that names each scene it arrives in.
#include "engine/core.h"
#include "gamemode/game_mode_highscore.h"
#include "gamemode/game_score_manager.h"

#include <fmt/format.h>

#include <string>

namespace yb {

class TestGameMode : public GameModeHighscore {
public:
    YB_COMPONENT(TestGameMode)
    int m_iPoints = 10;

    void visit(FieldVisitor& v) override {
        GameModeHighscore::visit(v);
        v.field("m_iPoints", m_iPoints);
        v.op("scorePoints", [this] { addScore(m_iPoints); });
    }
    void onCreate() override {
        GameModeHighscore::onCreate();
        say(fmt::format("created: {}, title {}", enumNames(m_eGameMode)[static_cast<int>(m_eGameMode)],
                        m_menu ? m_menu->m_tutorial->m_labelTitle->text() : "no menu"));
    }
    void initGame() override {
        GameModeHighscore::initGame();
        say(fmt::format("started: {} s", time()));
    }
    void gameUpdate() override {
        const std::string before = time();
        GameModeHighscore::gameUpdate();
        if (time() != before) say("time " + time());
    }
    void togglePause() override {
        GameModeHighscore::togglePause();
        say(fmt::format("{}, time scale {}", enumNames(m_eGameMode)[static_cast<int>(m_eGameMode)],
                        world().time().timeScale));
    }
    void addScore(int _iValue) override {
        GameModeHighscore::addScore(_iValue);
        say(fmt::format("score {}", m_menu ? m_menu->m_labelScore->text() : "?"));
    }
    void finishGame() override {
        GameModeHighscore::finishGame();
        const bool best = m_menu && m_menu->m_panelNewHighscore->object().activeSelf();
        const bool plain = m_menu && m_menu->m_panelNoHighscore->object().activeSelf();
        say(fmt::format("finished: score {}, {}, pending {}, stored {}", m_iScore,
                        best ? "new best panel" : plain ? "result panel" : "no panel", GameScoreManager::s_iScoreCache,
                        GameScoreManager::iGetScore(m_eGameKey)));
    }

private:
    std::string time() const { return m_menu ? m_menu->m_labelTime->text() : "?"; }
    void say(const std::string& what) { logLine(fmt::format("{} game: {}", world().time().frame, what)); }
};

// Writes "<frame> scene: <name>" at the first frame in each new scene. Kept across scene loads
// by whoever creates it (see addSceneProbe).
class SceneProbe : public Behaviour {
public:
    YB_COMPONENT(SceneProbe)
    void onFrame() override {
        if (world().sceneName() == m_strScene) return;
        m_strScene = world().sceneName();
        logLine(fmt::format("{} scene: {}", world().time().frame, m_strScene));
    }

private:
    std::string m_strScene;
};

// Creates the object "Probe" with a probe of type T that survives every scene change.
template <class T>
void addSceneProbe(World& world) {
    auto& probe = world.createObject("Probe");
    probe.addComponent<T>();
    world.keepAcrossLoads(probe);
}

} // namespace yb
