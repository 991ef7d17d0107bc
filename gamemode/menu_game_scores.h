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
    // The play button's English and German labels: "Play" once the game's day has come, the date
    // its door opens before.
    Ref<UiLabel> m_labelPlay;
    Ref<UiLabel> m_labelPlayGerman;
    std::string m_strLoadedTexture; // the picture loaded now; empty, so a new browser loads one

    void visit(FieldVisitor& v) override;
    void onFirstFrame() override { updateDisplay(); }

    // Title, best score, "Day n:" ("Tag n:" in German) and the play button's text; the picture
    // only when the game changed.
    void updateDisplay();
    // To the next (previous) open day, wrapping round the table; day 1 is always open.
    void nextGame();
    void previousGame();
    // Loads the shown game's scene if its door may open today; before its day nothing.
    void buttonLoadLevel();
    static std::string strTitleFromKey(GameKey _eKey);

private:
    void step(int _iDirection);
    void updatePlayLabels(bool _bOpen, int _iDay);
};

} // namespace yb
