#pragma once
// The start panel of a game's in-game menu: the game's picture, title, control icon and
// description, read from the tutorial table.
//
// The table is a text resource, one line per game ended by CR LF, four fields split by ';':
// GameKey name; control ("Tap", "Swipe", anything else means tilt); English; German. A last line
// named "VirtualTilt" says how to tilt without a tilt sensor.
#include "engine/core/component.h"
#include "engine/ui/label.h"
#include "engine/ui/texture.h"
#include "calendar/game_key.h"

#include <string>
#include <string_view>
#include <vector>

namespace yb {

// The fields of the line where `name` first occurs anywhere in `table` (a plain text search),
// up to the next CR LF. A name not in the table gives the error line "NO TUTORIAL: <name>" and
// the first line. Fields a short line lacks come back empty, so callers can index 0..3.
std::vector<std::string> tutorialFields(std::string_view table, std::string_view name);

class TutorialScreen : public Behaviour {
    YB_COMPONENT(TutorialScreen)
public:
    Ref<UiLabel> m_labelTitle;
    Ref<UiLabel> m_labelDescription;
    Ref<UiLabel> m_labelTiltHint; // may be absent; shows the "VirtualTilt" line
    Ref<SceneObject> m_goIconTap;
    Ref<SceneObject> m_goIconSwipe;
    Ref<SceneObject> m_goIconTilt;
    Res<TextResource> m_textAsset;
    Ref<UiTexture> m_uiTexture;

    void visit(FieldVisitor& v) override;
    // Fills the panel for one game; the scoring game mode calls it at its creation. For a tilt
    // game on a device whose tilt sensor has not reported, the hint label shows the "VirtualTilt"
    // line until the sensor reports.
    void initTutorialScreen(GameKey _eKey);
    void onFrame() override;

private:
    void showTiltHint();

    std::string m_strTiltHint; // empty unless the game is steered by tilting
};

} // namespace yb
