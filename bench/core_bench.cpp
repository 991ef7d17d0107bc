// The engine core's frame costs: stepping many behaviours, waiting many sequences, cloning.
#include "engine/core.h"

#include <benchmark/benchmark.h>

namespace yb {
namespace {

// Overrides the frame step with an empty body, so what is measured is the walk and the call.
struct Empty : Behaviour {
    YB_COMPONENT(Empty)
    void onFrame() override {}
};

struct Fielded : Behaviour {
    YB_COMPONENT(Fielded)
    int count = 3;
    float speed = 1.5f;
    std::string label = "star";
    Ref<SceneObject> target;
    void visit(FieldVisitor& v) override {
        Behaviour::visit(v);
        v.field("count", count);
        v.field("speed", speed);
        v.field("label", label);
        v.field("target", target);
    }
};

// Overrides no per-frame step: any number of these should leave the frame's cost as it is.
struct Hookless : Behaviour {
    YB_COMPONENT(Hookless)
};

// Per behaviour: the frame's fixed steps are off (time scale 0) so only the walk is measured.
template <class B>
void BM_FrameWithBehaviours(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    World w;
    w.setTimeScale(0);
    for (int i = 0; i < n; ++i) w.createObject("b").addComponent<B>();
    // One frame outside the timed loop, so that anything done only on a behaviour's first frame
    // stays out of the figure.
    w.frame(1 / 60.f);
    for (auto _ : state) w.frame(1 / 60.f);
    // The rate is inverted into seconds per behaviour: 100 iterations of 10,000 in 0.1 s make
    // 10,000,000 a second, which turns into 1e-7 s, or 100 ns.
    state.counters["ns_per_behaviour"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK_TEMPLATE(BM_FrameWithBehaviours, Empty)->Arg(10000)->Unit(benchmark::kMicrosecond);
// The run with one object gives the frame's base cost to hold the 10,000 against.
BENCHMARK_TEMPLATE(BM_FrameWithBehaviours, Hookless)->Arg(1)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Over 30 years, so no sequence finishes during the run.
Routine waitLong() { co_await wait::seconds(1e9f); }

void BM_FrameWithWaitingSequences(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    World w;
    auto& host = w.createObject("host").addComponent<Empty>();
    for (int i = 0; i < n; ++i) host.startRoutine(waitLong());
    w.setTimeScale(0);
    for (auto _ : state) w.frame(1 / 60.f);
    state.counters["ns_per_sequence"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithWaitingSequences)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_CloneTemplate(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    World w;
    Template tpl;
    tpl.root = w.createPrototype("root");
    Transform* parent = &tpl.root->transform();
    // Starts at 1 because the root is one of the n objects. Parts 1 to 10 hang under the root, 11
    // to 20 under part 10, and so on: with n = 100, parts 91 to 99 sit ten levels down.
    for (int i = 1; i < n; ++i) {
        SceneObject& o = w.createObject("part", parent, false);
        o.addComponent<Fielded>().target = tpl.root.get();
        if (i % 10 == 0) parent = &o.transform(); // some depth, mostly breadth
    }
    for (auto _ : state) {
        SceneObject* clone = w.instantiate(tpl);
        benchmark::DoNotOptimize(clone);
        // Inside the timed loop, so the figure covers this call as well as the clone.
        w.destroy(*clone);
    }
}
BENCHMARK(BM_CloneTemplate)->Arg(100)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace yb
