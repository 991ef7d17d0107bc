#include "toolkit/feedback_effect.h"

#include "engine/audio/source.h"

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

} // namespace
} // namespace yb
