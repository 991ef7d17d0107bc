// Physics costs: a falling pile through our layer and in plain Bullet side by side, ray casts,
// and triggers crossed by moving bodies.
#include "engine/core.h"
#include "engine/physics.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <ctime>
#include <memory>
#include <vector>

namespace {

// The thread's own CPU time: on a shared machine wall time mostly measures the neighbours.
double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}
constexpr int kBoxes = 500;
constexpr int kPhaseSteps = 150;

// The benchmark argument picks the phase that is timed: 0 tumbling, the first three seconds, as
// the boxes fall, collide and pile up; 1 settled, steps 500 to 650, when most bodies sleep.
int phaseStart(const benchmark::State& state) { return state.range(0) == 0 ? 0 : 500; }

// 10 x 10 columns, 5 high, slightly staggered so that the pile tumbles.
glm::vec3 boxStart(int i) {
    const int x = i % 10, z = (i / 10) % 10, y = i / 100;
    return {x * 1.1f - 5 + 0.1f * y, 2 + y * 1.5f, z * 1.1f - 5 + 0.07f * x};
}

void makePile(yb::World& w) {
    auto& floor = w.createObject("floor");
    floor.transform().setPosition({0, -0.5f, 0});
    floor.addComponent<yb::BoxCollider>().setSize({40, 1, 40});
    for (int i = 0; i < kBoxes; ++i) {
        auto& o = w.createObject("box");
        o.transform().setPosition(boxStart(i));
        o.addComponent<yb::BoxCollider>();
        // Plain Bullet's bodies have no drag: with ours at its default the two piles would not
        // be the same simulation, and a pile that spins longer costs more steps to settle.
        o.addComponent<yb::Rigidbody>().setAngularDrag(0);
    }
}

// Time per fixed step over the chosen phase, each iteration a fresh pile.
void BM_PileOurLayer(benchmark::State& state) {
    for (auto _ : state) {
        yb::World w;
        makePile(w);
        for (int s = 0; s < phaseStart(state); ++s) w.frame(yb::kFixedStep);
        const double start = threadSeconds();
        for (int s = 0; s < kPhaseSteps; ++s) w.frame(yb::kFixedStep);
        state.SetIterationTime((threadSeconds() - start) / kPhaseSteps);
        int awake = 0;
        for (auto& o : w.roots())
            if (auto* b = o->getComponent<yb::Rigidbody>()) awake += !b->isSleeping();
        state.counters["awake"] = awake;
    }
}
BENCHMARK(BM_PileOurLayer)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(6)->Repetitions(5);

// The same pile built directly on Bullet, as a game without our layer would.
struct PlainPile {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btBoxShape floorShape{btVector3(20, 0.5f, 20)};
    btBoxShape boxShape{btVector3(0.5f, 0.5f, 0.5f)};
    std::vector<std::unique_ptr<btRigidBody>> bodies;

    PlainPile() {
        world.setGravity({0, -9.81f, 0});
        add(0, floorShape, {0, -0.5f, 0});
        for (int i = 0; i < kBoxes; ++i) {
            glm::vec3 p = boxStart(i);
            add(1, boxShape, {p.x, p.y, p.z});
        }
    }
    ~PlainPile() {
        for (auto& b : bodies) world.removeRigidBody(b.get());
    }
    void add(float mass, btCollisionShape& shape, btVector3 at) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape.calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, &shape, inertia);
        info.m_startWorldTransform.setOrigin(at);
        bodies.push_back(std::make_unique<btRigidBody>(info));
        world.addRigidBody(bodies.back().get());
    }
};

void BM_PilePlainBullet(benchmark::State& state) {
    for (auto _ : state) {
        PlainPile pile;
        for (int s = 0; s < phaseStart(state); ++s) pile.world.stepSimulation(yb::kFixedStep, 0);
        const double start = threadSeconds();
        for (int s = 0; s < kPhaseSteps; ++s) pile.world.stepSimulation(yb::kFixedStep, 0);
        state.SetIterationTime((threadSeconds() - start) / kPhaseSteps);
        int awake = 0;
        for (auto& b : pile.bodies) awake += b->getActivationState() != ISLAND_SLEEPING && b->getInvMass() > 0;
        state.counters["awake"] = awake;
    }
}
BENCHMARK(BM_PilePlainBullet)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(6)->Repetitions(5);

// One frame with 1,000 downward ray casts over the settled pile.
void BM_ThousandRaysPerFrame(benchmark::State& state) {
    yb::World w;
    makePile(w);
    for (int s = 0; s < 200; ++s) w.frame(yb::kFixedStep);
    yb::Physics& physics = yb::Physics::of(w);
    int hits = 0;
    for (auto _ : state) {
        w.frame(1.f / 60);
        for (int i = 0; i < 1000; ++i) {
            yb::Ray ray{{(i % 40) * 0.3f - 6, 30, (i / 40) * 0.5f - 6}, {0, -1, 0}};
            hits += physics.raycast(ray).has_value();
        }
    }
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_ThousandRaysPerFrame)->Unit(benchmark::kMicrosecond);

class CountEntries : public yb::Behaviour {
    YB_COMPONENT(CountEntries)
public:
    int entries = 0;
    void onTriggerEnter(yb::Collider&) override { ++entries; }
    void onTriggerLeave(yb::Collider&) override { --entries; }
};

// 200 trigger boxes in a row; 200 bodies crossing them sideways at 10 m/s. Time per fixed step.
void BM_TwoHundredTriggers(benchmark::State& state) {
    yb::World w;
    for (int i = 0; i < 200; ++i) {
        auto& t = w.createObject("zone");
        t.transform().setPosition({(i % 20) * 3.f, 0, (i / 20) * 3.f});
        auto& c = t.addComponent<yb::BoxCollider>();
        c.setSize({1.5f, 1, 1.5f});
        c.setTrigger(true);
        t.addComponent<CountEntries>();
    }
    std::vector<yb::Rigidbody*> bodies;
    for (int i = 0; i < 200; ++i) {
        auto& o = w.createObject("runner");
        o.transform().setPosition({-5.f - (i % 20) * 0.7f, 0, (i / 20) * 3.f + (i % 3) * 0.3f});
        o.addComponent<yb::SphereCollider>().setRadius(0.3f);
        auto& b = o.addComponent<yb::Rigidbody>();
        b.setUseGravity(false);
        b.setVelocity({10, 0, 0});
        bodies.push_back(&b);
    }
    for (auto _ : state) {
        w.frame(yb::kFixedStep);
        for (yb::Rigidbody* b : bodies) // wrap around to keep them crossing
            if (b->transform().position().x > 65) b->transform().setPosition(b->transform().position() - glm::vec3(75, 0, 0));
    }
}
BENCHMARK(BM_TwoHundredTriggers)->Unit(benchmark::kMicrosecond);

// A field of 24 x 24 resting trigger tiles with one ball rolling across it, as a snow field is:
// tiles that stand still must cost a step next to nothing. Time per fixed step.
void BM_RestingTriggerField(benchmark::State& state) {
    yb::World w;
    auto& ground = w.createObject("ground");
    ground.transform().setPosition({0, -0.5f, 0});
    ground.addComponent<yb::BoxCollider>().setSize({30, 1, 30});
    auto& field = w.createObject("field");
    for (int i = 0; i < 576; ++i) {
        auto& t = w.createObject("tile", &field.transform());
        t.transform().setPosition({(i % 24) - 11.5f, 0, (i / 24) - 11.5f});
        auto& c = t.addComponent<yb::BoxCollider>();
        c.setSize({1, 0.3f, 1});
        c.setTrigger(true);
    }
    auto& ball = w.createObject("ball");
    ball.transform().setPosition({-11, 0.5f, 0});
    ball.addComponent<yb::SphereCollider>();
    auto& body = ball.addComponent<yb::Rigidbody>();
    for (auto _ : state) {
        if (body.velocity().x < 3) body.addForce({20, 0, 0});
        if (ball.transform().position().x > 11) ball.transform().setPosition({-11, 0.5f, 0});
        w.frame(yb::kFixedStep);
    }
}
BENCHMARK(BM_RestingTriggerField)->Unit(benchmark::kMicrosecond);

} // namespace
