// The new toolkit behaviours as scene files write them: every field name loads, references
// resolve, and the creation steps see the loaded values.
#include "engine/data/scene_file.h"
#include "engine/particles/register.h"
#include "engine/physics.h"
#include "engine/render/register.h"
#include "engine/ui/register.h"
#include "toolkit/register.h"
#include "toolkit/spawning.h"
#include "toolkit/tweens.h"

#include "../engine/core/probe.h"

#include <gtest/gtest.h>

namespace yb {
namespace {

constexpr const char* kScene = R"({"objects": [
  {"name": "Gift", "components": [
    {"type": "TweenScale", "m_fDuration": 0.4},
    {"type": "TweenRotation", "m_fDuration": 0.7},
    {"type": "ParticleSystem"},
    {"type": "Spawnable",
     "m_arTweens": [{"ref": "Gift", "component": "TweenScale"}],
     "m_arTweensDespawn": [{"ref": "Gift", "component": "TweenRotation"}],
     "m_particleSystemSpawn": {"ref": "Gift"}, "m_particleSystemDespawn": null,
     "m_fDelay": 0.1, "m_fDelayDespawn": 9, "m_bDestroyAfterDespawn": true},
    {"type": "TweenPositionLocal", "from": [0, 0, 0], "to": [1, 2, 3], "worldSpace": true},
    {"type": "CollisionTween", "m_arTweens": [{"ref": "Gift", "component": "TweenScale"}, null],
     "m_bOnCollision": true, "m_bOnTrigger": false},
    {"type": "SpawnObject", "m_tweenSpawn": {"ref": "Gift", "component": "TweenScale"}}
  ]},
  {"name": "Camera", "components": [
    {"type": "Camera"},
    {"type": "CamShake", "m_bAutoShake": true, "m_fShakeAmount": 0.2},
    {"type": "TriggerOnTouch", "m_cam": {"ref": "Camera"}, "m_layerMask": 8}
  ]},
  {"name": "Sled", "components": [
    {"type": "Rigidbody"}, {"type": "BoxCollider"},
    {"type": "CmdToggleKinematic", "m_rigidTarget": {"ref": "Sled"}},
    {"type": "DestroyTrigger"}, {"type": "DestroyOnTrigger"},
    {"type": "Spawner", "m_fRespawnDelay": 2, "m_bCanTrigger": true},
    {"type": "Instantiator"}
  ]}
]})";

TEST(ToolkitSceneData, TheNewBehavioursLoadFromAScene) {
    // The scene names its components by type string, so every type it uses is registered before
    // the scene is built.
    registerUiComponents();
    registerParticleComponents();
    registerRenderComponents();
    registerPhysicsComponents();
    registerToolkitComponents();
    test::LogCapture log;
    World w;
    auto roots = buildScene(w, "scenes/toolkit.json", kScene);
    ASSERT_EQ(3u, roots.size());
    // Creation steps run only after the whole scene is built, when the fields are loaded and the
    // references resolved.
    for (auto* r : roots)
        w.bringToLife(*r);
    // The message is evaluated only if the check fails, and then the list has a first entry.
    EXPECT_TRUE(log.errors.empty()) << log.errors.front();

    auto* s = w.find("Gift")->getComponent<Spawnable>();
    // The appearance takes the length of its tween, 0.4, in place of the shorter 0.1 from the
    // scene.
    EXPECT_FLOAT_EQ(0.4f, s->m_fDelay);
    // The despawn tween's 0.7 is longer than the appearance, so it is the length used; the written
    // 9 is dropped.
    EXPECT_FLOAT_EQ(0.7f, s->m_fDelayDespawn);
    EXPECT_TRUE(s->m_bDestroyAfterDespawn);
    EXPECT_TRUE(s->m_particleSystemSpawn);
    // The scene gives no target, so the creation step chose the component's own object.
    EXPECT_EQ(w.find("Gift"), s->m_goTarget.get());
    // The null entry keeps its place in the list.
    EXPECT_EQ(2u, w.find("Gift")->getComponent<CollisionTween>()->m_arTweens.size());
    EXPECT_TRUE(w.find("Gift")->getComponent<SpawnObject>()->m_tweenSpawn);
    EXPECT_EQ(glm::vec3(1, 2, 3), w.find("Gift")->getComponent<TweenPositionLocal>()->to);
    // The scene writes m_bAutoShake; the shaking itself is switched on as the component comes to
    // life.
    EXPECT_TRUE(w.find("Camera")->getComponent<CamShake>()->m_bShake);
    EXPECT_EQ(8, w.find("Camera")->getComponent<TriggerOnTouch>()->m_layerMask);
    EXPECT_TRUE(w.find("Camera")->getComponent<TriggerOnTouch>()->m_cam);
    EXPECT_TRUE(w.find("Sled")->getComponent<CmdToggleKinematic>()->m_rigidTarget);
    auto* spawner = w.find("Sled")->getComponent<Spawner>();
    EXPECT_FLOAT_EQ(2, spawner->m_fRespawnDelay);
    EXPECT_FALSE(spawner->m_cmdInstance) << "no template: nothing to hold";
}

} // namespace
} // namespace yb
