#include "toolkit/feedback_effect.h"

#include "engine/audio/source.h"
#include "engine/physics.h"

#include <gtest/gtest.h>

namespace yb {
namespace {

// A second of one constant sample value, so a mix shows how many clips sound at once.
Res<AudioClip> constantClip(float value) {
    std::vector<float> samples(kMixRate, value);
    return Res<AudioClip>(std::make_shared<AudioClip>(1, kMixRate, samples));
}

class SpecialEffectTest : public ::testing::Test {
protected:
    SpecialEffect& makeEffect(int particleCount, bool withSource) {
        // Assembled first and brought to life at the end, so nothing plays on awake.
        auto& owner = world.createObject("owner", nullptr, false);
        auto& fx = world.createObject("fx", &owner.transform(), false).addComponent<SpecialEffect>();
        for (int i = 0; i < particleCount; ++i) {
            auto& ps = world.createObject("sparks " + std::to_string(i), &fx.object().transform(), false)
                           .addComponent<ParticleSystem>();
            ps.playOnAwake = false;
            fx.m_arParticles.emplace_back(&ps);
        }
        if (withSource) {
            auto& source = fx.object().addComponent<AudioSource>();
            source.setPlayOnAwake(false);
            fx.m_audioSource = &source;
        }
        world.bringToLife(owner);
        return fx;
    }
    int playing(const SpecialEffect& fx) const {
        int n = 0;
        for (auto& ps : fx.m_arParticles)
            n += ps->isPlaying() ? 1 : 0;
        return n;
    }
    float loudness() {
        float out[2] = {0, 0};
        world.service<AudioListener>().mixer()->mix(out, 1);
        return out[0];
    }
    World world;
};

TEST_F(SpecialEffectTest, AllAtOncePlaysEveryEffectAndEveryClipTogether) {
    auto& fx = makeEffect(3, true);
    fx.m_bAllAtOnce = true;
    fx.m_arAudioClips = {constantClip(0.25f), constantClip(0.125f)};
    fx.play();
    EXPECT_EQ(3, playing(fx));
    EXPECT_FLOAT_EQ(0.375f, loudness());
}

TEST_F(SpecialEffectTest, RandomModePlaysExactlyOneEffect) {
    for (std::uint32_t seed = 1; seed <= 8; ++seed) {
        world.random().seed(seed);
        auto& fx = makeEffect(2, false);
        fx.m_arAudioClips = {constantClip(0.25f)}; // no source: no sound, no fault
        fx.play();
        EXPECT_EQ(1, playing(fx)) << "seed " << seed;
    }
}

TEST_F(SpecialEffectTest, RandomModePairsClipsWithEffectsWhenTheyMatchInNumber) {
    for (std::uint32_t seed = 1; seed <= 8; ++seed) {
        world.random().seed(seed);
        auto& fx = makeEffect(2, true);
        fx.m_arAudioClips = {constantClip(0.25f), constantClip(0.5f)};
        fx.play();
        ASSERT_EQ(1, playing(fx));
        const float expected = fx.m_arParticles[0]->isPlaying() ? 0.25f : 0.5f;
        EXPECT_FLOAT_EQ(expected, loudness()) << "seed " << seed;
        world.destroy(*fx.object().parent()); // its voice and one-shots go with it
    }
}

TEST_F(SpecialEffectTest, DetachedEffectOutlivesItsOwner) {
    auto& fx = makeEffect(1, false);
    fx.m_bUnParentOnPlay = true;
    fx.m_bAllAtOnce = true;
    fx.object().parent()->transform().setPosition({4, 5, 6});
    Ref<SpecialEffect> handle(&fx);
    SceneObject& owner = *fx.object().parent();
    fx.play();
    world.destroy(owner);
    ASSERT_TRUE(handle);
    EXPECT_EQ(glm::vec3(4, 5, 6), handle->object().transform().position());
    EXPECT_EQ(1, playing(*handle));
}

// Nothing else would ever remove a detached effect: each burst would stay in the scene for good.
TEST_F(SpecialEffectTest, DetachedEffectGoesOnceItsParticlesAndClipsAreDone) {
    struct Case {
        const char* name;
        float particleLife, clip; // seconds; the longer one decides
    };
    for (const Case c : {Case{"the particles last longer", 0.5f, 0.2f}, Case{"the clip lasts longer", 0.2f, 0.5f}}) {
        SCOPED_TRACE(c.name);
        auto& fx = makeEffect(1, true);
        fx.m_bUnParentOnPlay = fx.m_bAllAtOnce = true;
        ParticleSystem& ps = *fx.m_arParticles[0];
        ps.looping = false;
        ps.duration = 0.1f;
        ps.rateOverTime = 0;
        ps.bursts = {{0, 3}};
        ps.startLifetime = {c.particleLife, c.particleLife};
        fx.m_arAudioClips = {Res<AudioClip>(std::make_shared<AudioClip>(1, kMixRate, std::vector<float>(
                                 static_cast<std::size_t>(c.clip * kMixRate), 0.1f)))};
        Ref<SpecialEffect> handle(&fx);
        SceneObject& owner = *fx.object().parent();
        fx.play();
        world.destroy(owner);
        const float longest = std::max(c.particleLife, c.clip);
        for (float t = 0; t < longest - 0.05f; t += 1.0f / 60)
            world.frame(1.0f / 60);
        EXPECT_TRUE(handle);
        for (float t = 0; t < 0.1f; t += 1.0f / 60)
            world.frame(1.0f / 60);
        EXPECT_FALSE(handle);
    }
}

// A pooled owner hides the rest of itself at the tap and takes its object back when the show
// is over: the effect must stay where it is, live, and say so once, for its last play only.
TEST_F(SpecialEffectTest, InPlaceEffectStaysAndReportsTheEndOfItsLastPlay) {
    auto& fx = makeEffect(1, false);
    fx.m_bUnParentOnPlay = fx.m_bAllAtOnce = true; // in place all the same
    ParticleSystem& ps = *fx.m_arParticles[0];
    ps.looping = false;
    ps.duration = 0.1f;
    ps.rateOverTime = 0;
    ps.bursts = {{0, 3}};
    ps.startLifetime = {0.5f, 0.5f};
    SceneObject* owner = fx.object().parent();
    std::vector<int> done;
    auto frames = [&](float seconds) {
        for (float t = 0; t < seconds; t += 1.0f / 60)
            world.frame(1.0f / 60);
    };
    fx.playInPlace([&] { done.push_back(1); });
    frames(0.3f);
    fx.playInPlace([&] { done.push_back(2); }); // the show starts over
    EXPECT_EQ(owner, fx.object().parent());
    frames(0.45f);
    EXPECT_TRUE(done.empty());
    frames(0.2f);
    EXPECT_EQ(std::vector<int>{2}, done);
    frames(1.0f);
    EXPECT_EQ(std::vector<int>{2}, done);
    EXPECT_EQ(owner, fx.object().parent());
    EXPECT_FALSE(fx.object().isDestroyed());
}

TEST_F(SpecialEffectTest, AnAttachedEffectStaysForItsOwnersNextPlay) {
    auto& fx = makeEffect(1, false);
    fx.m_bAllAtOnce = true;
    fx.m_arParticles[0]->looping = false;
    fx.m_arParticles[0]->duration = 0.1f;
    Ref<SpecialEffect> handle(&fx);
    fx.play();
    for (int i = 0; i < 600; ++i)
        world.frame(1.0f / 60);
    EXPECT_TRUE(handle);
}

// Two bodies fall into a trigger volume one after the other: the effect bursts where each entered.
TEST_F(SpecialEffectTest, EffectOnTriggerBurstsWhereEachBodyEntered) {
    auto& fx = makeEffect(1, false);
    fx.m_bAllAtOnce = true;
    auto& zone = world.createObject("zone", nullptr, false);
    auto& box = zone.addComponent<BoxCollider>();
    box.setSize({20, 1, 4});
    box.setTrigger(true);
    zone.addComponent<EffectOnTrigger>().m_effect = &fx;
    world.bringToLife(zone);
    for (float x : {-3.0f, 5.0f}) {
        auto& falling = world.createObject("falling");
        falling.transform().setPosition({x, 1.5f + (x > 0 ? 2.0f : 0.0f), 0});
        falling.addComponent<BoxCollider>().setSize({0.5f, 0.5f, 0.5f});
        falling.addComponent<Rigidbody>();
    }
    std::vector<float> movedTo;
    for (int i = 0; i < 80; ++i) {
        world.frame(1.0f / 60.0f);
        const float x = fx.transform().position().x;
        if (x != (movedTo.empty() ? 0.0f : movedTo.back())) movedTo.push_back(x);
    }
    EXPECT_EQ((std::vector<float>{-3.0f, 5.0f}), movedTo);
    EXPECT_EQ(1, playing(fx));
}

// Clones of one template take the colours in turn, and a later list starts where the cycle stands.
TEST(ColorCycleTest, EachCloneTakesTheNextColour) {
    World world;
    ColorCycle::s_iNext = 0;
    auto tpl = world.createPrototype("present");
    auto& paper = world.createObject("paper", &tpl->transform(), false).addComponent<MeshRenderer>();
    auto& cycle = tpl->addComponent<ColorCycle>();
    const Color red{0.8f, 0.1f, 0.2f, 1}, green{0.1f, 0.5f, 0.3f, 1}, gold{0.9f, 0.7f, 0.2f, 1};
    cycle.m_arColors = {red, green, gold};
    cycle.m_arRenderers = {&paper};
    std::vector<Color> seen;
    for (int i = 0; i < 4; ++i)
        seen.push_back(world.instantiate(*tpl).transform().child(0).object().getComponent<MeshRenderer>()->material->color());
    EXPECT_EQ((std::vector<Color>{red, green, gold, red}), seen);
    EXPECT_EQ((Color{1, 1, 1, 1}), paper.material->color()); // the template keeps its own
}

} // namespace
} // namespace yb
