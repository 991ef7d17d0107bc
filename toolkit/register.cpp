/*
 * Adds the toolkit's behaviours to the shared component registry in one call. The list is kept by
 * hand: a new behaviour needs its header above and its own line below, or this call does not add
 * it.
 */
#include "toolkit/register.h"

#include "engine/core/registry.h"
#include "toolkit/camera_bounds.h"
#include "toolkit/camera_fit.h"
#include "toolkit/commands.h"
#include "toolkit/frame_animation.h"
#include "toolkit/random_look.h"
#include "toolkit/moveable_block.h"
#include "toolkit/followers.h"
#include "toolkit/roulette_category.h"
#include "toolkit/spawning.h"
#include "toolkit/feedback_effect.h"
#include "toolkit/tl_behaviour.h"
#include "toolkit/tl_rigidbody.h"
#include "toolkit/touch_camera.h"
#include "toolkit/tweens.h"

namespace yb {

void registerToolkitComponents() {
    // Bound as a reference so that the entries go into the shared registry itself.
    auto& r = ComponentRegistry::instance();
    // Base classes such as this one, TLRigidbody and TLAnimator have lines of their own beside
    // their subclasses.
    r.add<TLBehaviour>();
    r.add<Resetable>();
    r.add<TLRigidbody>();
    r.add<TLCommand>();
    r.add<CmdToggleActivity>();
    r.add<TriggerRelay>();
    r.add<GamePadButtonCommand>();
    r.add<CmdToggleKinematic>();
    r.add<TriggerOnTouch>();
    r.add<DestroyObj>();
    r.add<DestroyTrigger>();
    r.add<DestroyOnTrigger>();
    r.add<Spawnable>();
    r.add<Spawner>();
    r.add<SpawnObject>();
    r.add<Instantiator>();
    r.add<RandomLook>();
    r.add<RouletteCategory>();
    r.add<TweenPositionLocal>();
    r.add<JuiceTween>();
    r.add<CollisionTween>();
    r.add<CamShake>();
    r.add<SpecialEffect>();
    r.add<EffectOnTrigger>();
    r.add<ColorCycle>();
    r.add<CopyPosition>();
    r.add<TransFollow>();
    r.add<FindAndSetParent>();
    r.add<MoveableBlock>();
    r.add<DizzyObject>();
    // Frame animation and cameras.
    r.add<TLAnimator>();
    // SpriteAnimation has no line because it is plain data that an animator plays, not a
    // behaviour.
    r.add<SpriteAnimator>();
    r.add<CameraUseBounds>();
    r.add<CameraFit>();
    r.add<TouchCamera>();
}

} // namespace yb
