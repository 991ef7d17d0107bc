/*
 * Adds the UI and tween component types to the shared component registry. Widget, the base of the
 * label and the sprite, is not in the list.
 */
#include "engine/ui.h"

#include "engine/core/registry.h"


namespace yb {

void registerUiComponents() {
    auto& r = ComponentRegistry::instance();
    r.add<UiRoot>();
    r.add<UiPanel>();
    r.add<UiLabel>();
    r.add<UiSprite>();
    r.add<UiTexture>();
    r.add<UiButton>();
    r.add<UiScrollList>();
    r.add<UiCenterOnChild>();
    r.add<UiGrid>();
    r.add<UiLandscapeLayout>();
    r.add<TweenPosition>();
    r.add<TweenScale>();
    r.add<TweenRotation>();
    r.add<TweenAlpha>();
    r.add<TweenColor>();
}

} // namespace yb
