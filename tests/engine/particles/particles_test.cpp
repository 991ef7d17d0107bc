/*
 * Exercises particle effects by running them inside small worlds and checking the resulting
 * particles. Each test starts from one quiet effect, turns on just the settings it is about, puts
 * the effect on an object and steps the world in quarter-second frames. Emission happens inside a
 * frame, so a test has to run one before a burst shows up, and a particle made in a frame first
 * ages and moves in the next. Expected counts, ages and positions follow from that one-frame
 * offset.
 */
#include "engine/core/object.h"
#include "engine/core/operations.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/particles/particle_system.h"
#include "support/counting_new.h"

#include <cmath>
#include <functional>
#include <glm/geometric.hpp>
#include <gtest/gtest.h>

namespace yb {
namespace {

// An effect that never kills its particles unless a test says so, and emits only what a test
// asks for.
std::shared_ptr<ParticleSystem> quietEffect() {
    auto ps = std::make_shared<ParticleSystem>();
    // With no rate, no speed and equal ends on the ranges, nothing varies by chance, so tests can
    // state exact counts and positions.
    ps->rateOverTime = 0;
    ps->startLifetime = {100, 100};
    ps->startSpeed = {0, 0};
    ps->shape.type = EmitterShape::Point;
    return ps;
}

// Returns a reference that stays usable after the pointer is handed over, because the object now
// holds the effect. Playback may begin here, before any frame has run.
ParticleSystem& attach(World& w, std::shared_ptr<ParticleSystem> ps, const char* name = "fx") {
    // Taken before the move below, which leaves ps empty.
    ParticleSystem& ref = *ps;
    w.createObject(name).attach(std::move(ps));
    return ref;
}

// The default step of 0.25 is exact in binary, so summed frames land exactly on burst times and
// lifetimes such as 0.5 or 0.75.
void run(World& w, int frames, float dt = 0.25f) {
    for (int i = 0; i < frames; ++i) w.frame(dt);
}

TEST(ParticleEmission, CountsFollowRateAndBursts) {
    struct Case {
        const char* what;
        float rate, duration;
        bool looping;
        std::vector<Burst> bursts;
        int frames; // of 0.25 s
        std::size_t expected;
    };
    // Worked through: 3 per second gives 0.75 a frame, so the running total reaches 3 only if
    // fractions are kept between frames. Rate 10 over a 2 s cycle gives 20, plus the burst of 7 is
    // 27, though 4 s are run. Twelve frames cover three 1 s loops, so the burst of 4 fires three
    // times.
    const Case cases[] = {
        {"rate alone", 10, 5, true, {}, 4, 10},
        {"fractional rate carries over", 3, 5, true, {}, 4, 3},
        {"bursts inside the cycle", 0, 2, false, {{0, 5}, {0.5f, 7}}, 4, 12},
        {"burst past the duration never fires", 0, 1, false, {{1.5f, 3}}, 8, 0},
        {"rate and burst stop with the cycle", 10, 2, false, {{0.5f, 7}}, 16, 27},
        {"a looping cycle repeats its bursts", 0, 1, true, {{0.25f, 4}}, 12, 12},
    };
    for (const Case& c : cases) {
        World w;
        auto ps = quietEffect();
        ps->rateOverTime = c.rate;
        ps->duration = c.duration;
        ps->looping = c.looping;
        ps->bursts = c.bursts;
        ParticleSystem& fx = attach(w, ps);
        run(w, c.frames);
        EXPECT_EQ(fx.particles().size(), c.expected) << c.what;
    }
}

// The cap holds on both paths: a burst of 50 is cut to 20, and a direct emit on a full effect adds
// nothing.
TEST(ParticleEmission, MaxParticlesCapsEmission) {
    World w;
    auto ps = quietEffect();
    ps->bursts = {{0, 50}};
    ps->maxParticles = 20;
    ParticleSystem& fx = attach(w, ps);
    run(w, 1);
    EXPECT_EQ(fx.particles().size(), 20u);
    fx.emit(5);
    EXPECT_EQ(fx.particles().size(), 20u);
}

TEST(ParticleLife, ParticlesExpireAndFadeOverTheirLifetime) {
    World w;
    auto ps = quietEffect();
    ps->duration = 0.5f;
    ps->looping = false;
    ps->bursts = {{0, 5}};
    ps->startLifetime = {1, 1};
    ps->startSize = {2, 2};
    ps->sizeOverLifetime = Curve::linear(0, 1, 1, 0);
    ps->colorOverLifetime.keys = {{1, Color{1, 0, 0, 0}}, {0, Color{1, 1, 1, 1}}}; // out of order on purpose
    ParticleSystem& fx = attach(w, ps);

    run(w, 3); // emitted in the first frame, now 0.5 s old
    ASSERT_EQ(fx.particles().size(), 5u);
    // Refers into the live list, so it is read only before the next run, which may remove
    // particles.
    const Particle& p = fx.particles().front();
    // At half the 1 s lifetime the size curve gives 0.5, and 0.5 times the start size 2 is 1.
    // Alpha and green are halfway from 1 to 0, while red is 1 in both keys and stays put.
    EXPECT_FLOAT_EQ(p.size, 1.0f);
    EXPECT_FLOAT_EQ(p.color.a, 0.5f);
    EXPECT_FLOAT_EQ(p.color.g, 0.5f);
    EXPECT_FLOAT_EQ(p.color.r, 1.0f);
    EXPECT_TRUE(fx.isPlaying()) << "the cycle is over but particles still live";

    run(w, 1); // 0.75 s old
    EXPECT_EQ(fx.particles().size(), 5u);
    // A particle goes as soon as its age reaches its lifetime, not one frame later.
    run(w, 1); // 1 s old: gone
    EXPECT_TRUE(fx.particles().empty());
    EXPECT_FALSE(fx.isPlaying());
}

TEST(ParticleControl, StopLetsParticlesFinishAndClearRemovesThem) {
    World w;
    auto ps = quietEffect();
    ps->rateOverTime = 20;
    ps->startLifetime = {0.75f, 0.75f};
    ParticleSystem& fx = attach(w, ps);
    run(w, 2); // 10 emitted, the first five 0.25 s old
    ASSERT_EQ(fx.particles().size(), 10u);

    fx.stop();
    // An explicit stop ends playing at once even with live particles, unlike a cycle that runs
    // out, which counts as playing until its last particle dies.
    EXPECT_FALSE(fx.isPlaying());
    EXPECT_EQ(fx.particles().size(), 10u) << "stop keeps live particles";
    // The older five go from 0.25 s to 0.75 s, their full lifetime; the younger five reach 0.5 s
    // and need one more frame.
    run(w, 2);
    EXPECT_EQ(fx.particles().size(), 5u) << "no new ones, the older five died";
    run(w, 1);
    EXPECT_TRUE(fx.particles().empty());

    fx.play();
    run(w, 2);
    fx.clear();
    EXPECT_TRUE(fx.particles().empty());
    EXPECT_TRUE(fx.isPlaying()) << "clear leaves emission running";
    run(w, 1);
    // One frame at 20 per second makes 5, so the count starts from the cleared list.
    EXPECT_EQ(fx.particles().size(), 5u);
}

TEST(ParticleControl, OperationsAreBindableByName) {
    World w;
    ParticleSystem& fx = attach(w, quietEffect());
    ASSERT_TRUE(fx.isPlaying());
    EXPECT_TRUE(invokeOperation(fx, "stop"));
    EXPECT_FALSE(fx.isPlaying());
    EXPECT_TRUE(invokeOperation(fx, "play"));
    EXPECT_TRUE(fx.isPlaying());
}

TEST(ParticleControl, ActivationReplaysAPlayOnAwakeEffect) {
    World w;
    auto ps = quietEffect();
    ps->bursts = {{0, 3}};
    ParticleSystem& fx = attach(w, ps);
    run(w, 1);
    ASSERT_EQ(fx.particles().size(), 3u);
    // Deactivating drops the live particles immediately, with no frame in between.
    fx.object().setActive(false);
    EXPECT_TRUE(fx.particles().empty());
    EXPECT_FALSE(fx.isPlaying());
    fx.object().setActive(true);
    EXPECT_TRUE(fx.isPlaying());
    // The burst sits at time 0, so seeing it again shows that reactivation restarted the cycle
    // instead of resuming it.
    run(w, 1);
    EXPECT_EQ(fx.particles().size(), 3u);

    auto idle = quietEffect();
    idle->playOnAwake = false;
    EXPECT_FALSE(attach(w, idle, "idle").isPlaying());
}

// An effect made ahead (a pool's prepared clone) bursts for the first time in play.
TEST(ParticleControl, AnEffectMadeAheadTakesItsRoomBeforeItPlays) {
    World w;
    SceneObject& parked = w.createObject("parked");
    parked.setActive(false);
    auto ps = quietEffect();
    ps->maxParticles = 50;
    ps->bursts = {{0, 50}};
    ParticleSystem& fx = *ps;
    w.createObject("fx", &parked.transform()).attach(std::move(ps));
    // Preparation happens while the parent is still inactive, so the effect can get its storage
    // before it is first shown.
    w.prepare(parked);
    // Runs a frame ahead of the count, so what the world allocates on its first frame is left out.
    // The counted span covers just the activation and the frame that fills all 50 places.
    run(w, 1);
    const auto before = test::allocationsSoFar();
    parked.setActive(true);
    run(w, 1);
    EXPECT_EQ(test::allocationsSoFar() - before, 0u);
    EXPECT_EQ(fx.particles().size(), 50u);
}

TEST(ParticleTime, TimeScaleZeroFreezesEverything) {
    World w;
    auto ps = quietEffect();
    ps->rateOverTime = 8;
    ps->startSpeed = {1, 1};
    ps->startLifetime = {1, 1};
    ParticleSystem& fx = attach(w, ps);
    run(w, 2);
    auto before = fx.particles();
    float clock = fx.clockTime();
    // Twenty frames would be 5 s at normal speed, well past the 1 s lifetime, so any leaking time
    // would empty the list. Positions, ages and the clock are compared exactly because not even a
    // tiny step is allowed.
    w.setTimeScale(0);
    run(w, 20);
    ASSERT_EQ(fx.particles().size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(fx.particles()[i].position, before[i].position);
        EXPECT_EQ(fx.particles()[i].age, before[i].age);
    }
    EXPECT_EQ(fx.clockTime(), clock);
}

TEST(ParticleSpace, WorldParticlesStayBehindAndLocalOnesFollowTheEmitter) {
    for (SimulationSpace space : {SimulationSpace::World, SimulationSpace::Local}) {
        World w;
        auto ps = quietEffect();
        ps->simulationSpace = space;
        ps->shape.type = EmitterShape::Box;
        // A box of no size spawns at the emitter's origin but still fires along its +z, which
        // gives one predictable path.
        ps->shape.boxSize = glm::vec3(0);
        ps->startSpeed = {1, 1}; // along the emitter's +z
        ps->bursts = {{0, 1}};
        ParticleSystem& fx = attach(w, ps);
        fx.transform().setPosition({2, 0, 0});
        fx.transform().setEulerAngles({0, 90, 0}); // +z now points along world +x
        run(w, 1);
        ASSERT_EQ(fx.particles().size(), 1u);
        EXPECT_NEAR(glm::distance(fx.particles()[0].position, glm::vec3(2, 0, 0)), 0, 1e-5f);

        fx.transform().setPosition({2, 5, 0});
        run(w, 1); // 0.25 s of flight at 1 unit/s
        // Both results are world coordinates: a local particle is reported with its emitter's
        // later move of 5 included.
        glm::vec3 expected = space == SimulationSpace::World ? glm::vec3(2.25f, 0, 0) : glm::vec3(2.25f, 5, 0);
        EXPECT_NEAR(glm::distance(fx.particles()[0].position, expected), 0, 1e-5f) << static_cast<int>(space);
    }
}

TEST(ParticleSpace, GravityPullsWorldDownInBothSpaces) {
    for (SimulationSpace space : {SimulationSpace::World, SimulationSpace::Local}) {
        World w;
        auto ps = quietEffect();
        ps->simulationSpace = space;
        ps->gravityModifier = 1;
        ps->bursts = {{0, 1}};
        ParticleSystem& fx = attach(w, ps);
        // In local space, gravity applied without undoing this turn would come out as upward
        // motion in the world.
        fx.transform().setEulerAngles({0, 0, 180}); // upside down: local gravity must be turned
        run(w, 1);
        run(w, 2); // 0.5 s of fall
        ASSERT_EQ(fx.particles().size(), 1u);
        // Explicit Euler: v grows by g dt before each move, so y = -g dt^2 (1 + 2).
        EXPECT_NEAR(fx.particles()[0].position.y, -9.81f * 0.25f * 0.25f * 3, 1e-4f) << static_cast<int>(space);
    }
}

TEST(ParticleShapes, SpawnsStayInsideTheirShape) {
    auto angleFromZ = [](glm::vec3 v) { return glm::degrees(std::acos(glm::normalize(v).z)); };
    struct Case {
        EmitterShape type;
        std::function<bool(const Particle&)> inside;
    };
    const Case cases[] = {
        {EmitterShape::Point, [](const Particle& p) { return glm::length(p.position) < 1e-6f; }},
        {EmitterShape::Sphere,
         [](const Particle& p) {
             // Velocity must point outward from the centre. Very close to the centre the position
             // gives no usable direction, so that check is skipped.
             return glm::length(p.position) <= 2.0001f &&
                    (glm::length(p.position) < 1e-4f || glm::dot(p.position, p.velocity) > 0);
         }},
        {EmitterShape::Cone,
         [&](const Particle& p) {
             // Cone particles start on the flat disc at z = 0, and only their direction spreads,
             // up to 30 degrees from +z.
             return std::abs(p.position.z) < 1e-6f && glm::length(p.position) <= 2.0001f &&
                    angleFromZ(p.velocity) <= 30.01f;
         }},
        {EmitterShape::Box,
         [&](const Particle& p) {
             // The limits are half of the box size {1, 2, 3}, as the box is centred on the
             // emitter.
             return std::abs(p.position.x) <= 0.5f && std::abs(p.position.y) <= 1 && std::abs(p.position.z) <= 1.5f &&
                    angleFromZ(p.velocity) < 0.01f;
         }},
        {EmitterShape::Circle,
         [](const Particle& p) {
             return std::abs(p.position.z) < 1e-6f && glm::length(p.position) <= 2.0001f &&
                    std::abs(p.velocity.z) < 1e-6f;
         }},
    };
    for (const Case& c : cases) {
        World w;
        auto ps = quietEffect();
        // In order: type, radius 2, cone angle 30 and box size. The same values go to every shape,
        // and each check reads the ones that matter to it.
        ps->shape = {c.type, 2, 30, {1, 2, 3}};
        ps->startSpeed = {1, 1};
        ps->simulationSpace = SimulationSpace::World;
        ps->bursts = {{0, 200}};
        ParticleSystem& fx = attach(w, ps);
        // A single frame shows particles as spawned, before they travel; a second would carry them
        // 0.25 units and break the position checks.
        run(w, 1);
        ASSERT_EQ(fx.particles().size(), 200u);
        for (const Particle& p : fx.particles()) {
            ASSERT_TRUE(c.inside(p)) << static_cast<int>(c.type);
            ASSERT_NEAR(glm::length(p.velocity), 1, 1e-4f);
        }
    }
}

TEST(ParticleControl, ACloneCarriesEverySettingButNoParticles) {
    World w;
    auto ps = quietEffect();
    ps->bursts = {{0, 4}, {0.5f, 2}};
    ps->shape = {EmitterShape::Circle, 3, 10, {1, 1, 1}};
    ps->colorOverLifetime.keys = {{0, Color{1, 0, 0, 1}}};
    ps->blend = ParticleBlend::Additive;
    ps->startSize = {0.25f, 0.75f};
    ParticleSystem& fx = attach(w, ps);
    run(w, 1);
    ASSERT_EQ(fx.particles().size(), 4u);

    // Cloned while the source has four live particles, so an empty copy shows that run-time state
    // is left behind while settings and playback carry over.
    ParticleSystem& copy = w.instantiate(fx);
    EXPECT_TRUE(copy.particles().empty());
    EXPECT_EQ(copy.bursts.size(), 2u);
    EXPECT_EQ(copy.bursts[1].count, 2);
    EXPECT_EQ(copy.shape.type, EmitterShape::Circle);
    EXPECT_EQ(copy.shape.radius, 3);
    EXPECT_EQ(copy.colorOverLifetime.keys.size(), 1u);
    EXPECT_EQ(copy.blend, ParticleBlend::Additive);
    EXPECT_EQ(copy.startSize.max, 0.75f);
    EXPECT_TRUE(copy.isPlaying());
}

TEST(ParticleRandom, ASeedReplaysTheSameParticles) {
    auto runSeeded = [](std::uint32_t seed) {
        World w;
        // Seeded before the effect exists, so every draw it makes comes from the chosen sequence.
        w.random().seed(seed);
        auto ps = quietEffect();
        ps->shape.type = EmitterShape::Sphere;
        ps->startSpeed = {1, 3};
        ps->startSize = {0.5f, 1.5f};
        ps->startColor = {Color{1, 0, 0, 1}, Color{0, 0, 1, 0.5f}};
        ps->bursts = {{0, 30}};
        ParticleSystem& fx = attach(w, ps);
        // The second frame moves the particles, so the compared positions depend on the random
        // speed as well as on the spawn point.
        run(w, 2);
        return fx.particles();
    };
    auto a = runSeeded(7), b = runSeeded(7), c = runSeeded(8);
    ASSERT_EQ(a.size(), 30u);
    ASSERT_EQ(b.size(), 30u);
    bool anyDifferent = false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Exact equality is intended: the same seed must repeat the same draws in the same order,
        // so adding or reordering a draw is fine only if both runs do it alike.
        EXPECT_EQ(a[i].position, b[i].position);
        EXPECT_EQ(a[i].size, b[i].size);
        EXPECT_EQ(a[i].color, b[i].color);
        anyDifferent = anyDifferent || a[i].position != c[i].position;
        EXPECT_GE(a[i].size, 0.5f);
        EXPECT_LE(a[i].size, 1.5f);
    }
    // One differing position is enough; without this check, a generator that ignored its seed
    // would pass.
    EXPECT_TRUE(anyDifferent);
}

} // namespace
} // namespace yb
