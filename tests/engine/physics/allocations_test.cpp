// What play allocates in the physics layer: nothing of ours once it holds what it needs (Bullet's
// own objects come from its allocator and are not counted here).
#include "physics_fixture.h"
#include "support/counting_new.h"

namespace yb::test {
namespace {

// Counts what it meets without allocating, so that it can watch a counted stretch.
class Meets : public Behaviour {
    YB_COMPONENT(Meets)
public:
    int begins = 0, enters = 0;
    void onContactBegin(const Contact&) override { ++begins; }
    void onTriggerEnter(Collider&) override { ++enters; }
};

struct Outcome {
    int floorBegins = 0, ballBegins = 0, ballEnters = 0;
    glm::vec3 thing{0.0f}, ball{0.0f};
    bool operator==(const Outcome&) const = default;
};

void PrintTo(const Outcome& o, std::ostream* os) {
    *os << "floor " << o.floorBegins << " ball " << o.ballBegins << "/" << o.ballEnters << " thing y "
        << o.thing.y << " ball y " << o.ball.y;
}

struct ThingCase {
    const char* name;
    void (*make)(World&, SceneObject& root); // on a root at (0, 0, 0)
    int floorBegins, ballBegins, ballEnters;   // what the floor and the ball meet
};

void box(SceneObject& o, glm::vec3 size, glm::vec3 center = glm::vec3(0)) {
    auto& c = o.addComponent<BoxCollider>();
    c.setSize(size);
    c.setCenter(center);
}

// A ball falls from above the origin onto the floor (or what stands there).
const ThingCase kThings[] = {
    {"a static box off its centre, under the ball",
     [](World&, SceneObject& o) { box(o, {2, 1, 2}, {0, 0.5f, 0}); }, 0, 1, 0},
    {"a trigger the ball falls through", [](World&, SceneObject& o) {
         box(o, {2, 2, 2}, {0, 1, 0});
         o.getComponent<BoxCollider>()->setTrigger(true);
     }, 1, 1, 1},
    {"a body of one part beside the ball", [](World&, SceneObject& o) {
         box(o, glm::vec3(1), {3, 2, 0});
         o.addComponent<Rigidbody>();
     }, 2, 1, 0},
    {"a body of two parts beside the ball", [](World& w, SceneObject& o) {
         o.transform().setPosition({3, 2, 0});
         o.addComponent<Rigidbody>();
         for (float x : {-0.6f, 0.6f}) {
             SceneObject& part = w.createObject("part", &o.transform(), false);
             part.transform().setLocalPosition({x, 0, 0});
             box(part, glm::vec3(0.5f));
         }
     }, 3, 1, 0},
};

using Allocations = PhysicsScene;

struct Played {
    Outcome outcome;
    std::uint64_t allocations = 0; // from the take through the landing
};

// The thing comes into play once the floor and the ball are simulated: a prepared pool clone's
// first take, or a clone made then.
Played play(const ThingCase& c, bool prepared) {
    World w;
    SceneObject& floor = w.createObject("floor");
    floor.transform().setPosition({0, -0.5f, 0});
    box(floor, {20, 1, 20});
    auto& floorMeets = floor.addComponent<Meets>();
    SceneObject& ball = w.createObject("ball");
    ball.transform().setPosition({0, 4, 0});
    box(ball, glm::vec3(0.5f));
    ball.addComponent<Rigidbody>();
    auto& ballMeets = ball.addComponent<Meets>();

    std::shared_ptr<SceneObject> original = w.createPrototype("thing");
    c.make(w, *original);
    Pool pool(w, *original);
    SceneObject& tray = w.createObject("tray");
    w.reserveChildren(&tray, 2);
    if (prepared) {
        pool.give(pool.take(&tray.transform())); // records the original's tape; no step builds it
        pool.prepare(1);
    }
    w.frame(kFixedStep);

    Played run;
    const auto before = allocationsSoFar();
    SceneObject& thing = pool.take(&tray.transform());
    for (int i = 0; i < 100; ++i) w.frame(kFixedStep);
    run.allocations = allocationsSoFar() - before;
    run.outcome = {floorMeets.begins, ballMeets.begins, ballMeets.enters, thing.transform().position(),
                   ball.transform().position()};
    return run;
}

TEST_F(Allocations, APreparedCloneFirstInPlayAllocatesNothingAndMeetsWhatAFreshOneMeets) {
    for (const ThingCase& c : kThings) {
        SCOPED_TRACE(c.name);
        const Played fresh = play(c, false);
        const Played prepared = play(c, true);
        EXPECT_EQ(prepared.allocations, 0u);
        EXPECT_EQ(prepared.outcome, fresh.outcome);
        EXPECT_EQ(fresh.outcome.floorBegins, c.floorBegins);
        EXPECT_EQ(fresh.outcome.ballBegins, c.ballBegins);
        EXPECT_EQ(fresh.outcome.ballEnters, c.ballEnters);
    }
}

// A collider resized onto a shape another collider left behind hands its own state to the spares,
// so that a collider coming back finds one there.
TEST_F(Allocations, CollidersTradingKeptShapesAllocateNothing) {
    SceneObject& goes = box("goes", {0, 0, 0});
    SceneObject& grows = box("grows", {5, 0, 0});
    auto round = [&] {
        goes.setActive(false); // its unit box joins the spares
        steps(1);
        grows.transform().setLocalScale(glm::vec3(1)); // takes that box, leaving its own
        steps(1);
        goes.setActive(true);
        steps(1);
        grows.transform().setLocalScale(glm::vec3(2));
        steps(1);
    };
    for (int i = 0; i < 3; ++i) round();
    const auto before = allocationsSoFar();
    for (int i = 0; i < 50; ++i) round();
    EXPECT_EQ(allocationsSoFar() - before, 0u);
}

} // namespace
} // namespace yb::test
