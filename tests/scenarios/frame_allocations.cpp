// The real game, counting heap allocations in steady play: after frame 1200 it writes
//   heap allocations in frames 601 to 1200: <N>
// to the log and quits. Every allocation of the process counts, the runner's and the script's
// included, since a headless frame is all of that.
#include "scenario_main.h"
#include "support/counting_new.h"

#include "engine/core.h"
#include "engine/platform/platform.h"

#include <fmt/format.h>

#include <cstdint>

namespace yb {
namespace {

constexpr std::uint64_t kFrom = 600;
constexpr std::uint64_t kTo = 1200;

// Reads the counter at the very end of frames kFrom and kTo.
class AllocationCount : public FrameHooks {
public:
    void gui(World& world) override {
        const auto frame = world.time().frame;
        if (frame == kFrom) m_atStart = test::allocationsSoFar();
        if (frame != kTo) return;
        const std::uint64_t count = test::allocationsSoFar() - m_atStart;
        logLine(fmt::format("heap allocations in frames {} to {}: {}", kFrom + 1, kTo, count));
        if (auto* platform = world.findService<Platform>()) platform->quit();
    }

private:
    std::uint64_t m_atStart = 0;
};

} // namespace
} // namespace yb

int main(int argc, char** argv) {
    static yb::AllocationCount count;
    return yb::test::runScenarioGame(argc, argv, [](yb::World& world) { world.addFrameHooks(count); });
}
