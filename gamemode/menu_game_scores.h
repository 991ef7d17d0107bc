#pragma once
// The score browser: one game at a time with its picture, title, day and best score; steps to
// the next or previous game whose day has come, and loads the game shown.
#include "engine/core/component.h"
#include "engine/ui/label.h"
#include "engine/ui/texture.h"
#include "calendar/game_key.h"

#include <string>

namespace yb {

class MenuGameScores : public Behaviour {
    YB_COMPONENT(MenuGameScores)
public:
    // The game shown, shared by every browser for the run: Drop at start, then the game last
    // played (the scoring game mode sets it) or browsed.
    static GameKey s_eKeyCurrent;

    Ref<UiTexture> m_uiTexture;
    Ref<UiLabel> m_labelTitle;
    Ref<UiLabel> m_labelScore;
    Ref<UiLabel> m_labelDay;
    std::string m_strLoadedTexture; // the picture loaded now; empty, so a new browser loads one

    void visit(FieldVisitor& v) override;
    void onFirstFrame() override { updateDisplay(); }

    // Title, best score and "Day n:" ("Tag n:" in German); the picture only when the game changed.
    void updateDisplay();
    // To the next (previous) open day, wrapping round the table; day 1 is always open.
    void nextGame();
    void previousGame();
    // Loads the shown game's scene; the access rule is not asked here.
    void buttonLoadLevel();
    static std::string strTitleFromKey(GameKey _eKey);

private:
    void step(int _iDirection);
};

} // namespace yb
