#pragma once
// The frame of every mini-game: a playing time that counts down, points added through addScore,
// and at the end a comparison with the stored best that picks the in-game menu's result panel.
// GameModeIncreasing adds difficulty stages; GameModeTime counts elapsed time instead of points.
#include "engine/audio/source.h"
#include "engine/ui/label.h"
#include "gamemode/combo.h"
#include "calendar/game_key.h"
#include "gamemode/game_mode.h"
#include "gamemode/menu_ingame.h"

#include <string>
#include <vector>

namespace yb {

class GameModeHighscore : public GameMode {
    YB_COMPONENT(GameModeHighscore)
public:
    Res<Template> m_menuPrefab; // the in-game menu, cloned at creation
    Ref<MenuIngame> m_menu;
    GameKey m_eGameKey = GameKey::Drop;
    std::string m_strSceneLeaderboard = "menu_leaderboard";
    float m_fRoundTime = 45.0f; // seconds of scaled game time
    Ref<Combo> m_combo;
    Ref<AudioSource> m_audio;
    float m_fAudioPosition = 0.0f;
    Res<AudioClip> m_audioClipInGame;
    Res<AudioClip> m_audioClipStartGame;
    Res<AudioClip> m_audioClipEndGame;

    void visit(FieldVisitor& v) override;
    // Also clones the menu, fills its tutorial and shows the score 0. Subclasses run it first.
    void onCreate() override;
    // Leaving the scene by any way (back, restart, quit) stores a best still pending.
    void onDestroy() override;
    void initGame() override;
    // Counts down, finishes at 0 and pauses on the back key; subclasses call it every frame.
    void startUpdate() override;
    void gameUpdate() override;
    void finishGame() override;
    // After a new best: the leaderboard scene; otherwise a new game.
    void buttonFinishGame() override;
    void togglePause() override;
    // Negative values subtract; the score never goes below 0.
    virtual void addScore(int _iValue);
    virtual void updateScoreGUI();

    float fTimeRemaining() const { return m_fTimeRemaining; }
    // Also shows the whole seconds left (rounded up) on the menu.
    void setFTimeRemaining(float _fTime);
    int iScore() const { return m_iScore; }
    // The elapsed fraction of the playing time: 0 at the start, 1 when time is up.
    float fRelativeTime() const { return (m_fRoundTime - m_fTimeRemaining) / m_fRoundTime; }
    bool bNewScore() const { return m_bNewScore; }

protected:
    float m_fTimeRemaining = 0.0f;
    int m_iScore = 0;
    bool m_bNewScore = false;
};

class GameModeIncreasing : public GameModeHighscore {
    YB_COMPONENT(GameModeIncreasing)
public:
    std::vector<Ref<Resetable>> m_arResetable; // reset at every stage change or failure
    std::vector<Ref<Resetable>> m_arDifficulties; // the stages; the scene starts with the first active

    void visit(FieldVisitor& v) override;
    void initGame() override;
    // The current stage was solved: on to the next. Not to be called on the last stage.
    void finishedDifficulty();
    // The current stage was failed: it and the resetables start again.
    void failedDifficulty();
    int iDifficulty() const { return m_iDifficulty; }

protected:
    int m_iDifficulty = 0;
};

class GameModeTime : public GameMode {
    YB_COMPONENT(GameModeTime)
public:
    Ref<UiLabel> m_guiTextTime;     // the running time
    Ref<UiLabel> m_guiTextFinished; // the time on the result screen
    float m_fTime = 0.0f;           // elapsed seconds of scaled game time

    void visit(FieldVisitor& v) override;
    void initGame() override;
    void gameUpdate() override;
    // Freezes and finishes; no score is registered.
    void finishGame() override;
    // The time in exactly four characters: cut, or padded with "0" at the end.
    std::string strTime() const;
};

} // namespace yb
