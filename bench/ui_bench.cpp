// The menu of ui_menu.h. One iteration is one frame: the world's frame (tweens, press routing)
// plus building the draw list.
#include "ui_menu.h"

#include <benchmark/benchmark.h>

namespace {

using namespace yb;
using yb::bench::Menu;

void BM_UiFrame(benchmark::State& state) {
    Menu menu;
    std::size_t items = 0;
    for (auto _ : state) {
        menu.world.service<Input>().beginFrame();
        menu.world.frame(1.0f / 60.0f);
        items = menu.ui->drawList().items.size();
        benchmark::DoNotOptimize(items);
    }
    state.counters["draw_items"] = double(items);
}
BENCHMARK(BM_UiFrame)->Unit(benchmark::kMillisecond);

void BM_UiDrawListOnly(benchmark::State& state) {
    Menu menu;
    for (auto _ : state) benchmark::DoNotOptimize(menu.ui->drawList().items.size());
}
BENCHMARK(BM_UiDrawListOnly)->Unit(benchmark::kMillisecond);

} // namespace
