#pragma once
// The start panel's tutorial: a game's picture, title, control icon and description, taken from
// the tutorial table (one line per game, "Key;Control;English;German" ended by CR LF).
#include "engine/ui/label.h"
#include "engine/ui/texture.h"
#include "gamemode/game_key.h"
#include "toolkit/tl_behaviour.h"

namespace yb {

class TutorialScreen : public TLBehaviour {
    YB_COMPONENT(TutorialScreen)
public:
    Ref<UiLabel> m_labelTitle;
    Ref<UiLabel> m_labelDescription;
    Ref<SceneObject> m_goIconTap;   // the three control icons, inactive in the template
    Ref<SceneObject> m_goIconSwipe;
    Ref<SceneObject> m_goIconTilt;
    Res<TextResource> m_textAsset;
    Ref<UiTexture> m_uiTexture;

    void visit(FieldVisitor& v) override;
    // Fills the screen for a game. The game's line is found by a plain text search for its name,
    // so it must come before any other line containing that name; without one, an error line and
    // the table's first line.
    void initTutorialScreen(GameKey _eKey);
};

} // namespace yb
