// The real game, counting heap allocations in steady play: after frame 1200 it writes
//   heap allocations in frames 601 to 1200: <N>
// to the log and quits. Every allocation of the process counts, the runner's and the script's
// included, since a headless frame is all of that.
#include "scenario_main.h"

#include "engine/core.h"
#include "engine/platform/platform.h"

#include <fmt/format.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace {

std::atomic<std::uint64_t> g_allocations{0};

void* allocate(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}

void* allocateAligned(std::size_t size, std::align_val_t align) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    const auto a = static_cast<std::size_t>(align);
    return std::aligned_alloc(a, (size + a - 1) / a * a);
}

} // namespace

void* operator new(std::size_t size) {
    if (void* p = allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void* operator new(std::size_t size, std::align_val_t align) {
    if (void* p = allocateAligned(size, align)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) { return operator new(size, align); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace yb {
namespace {

constexpr std::uint64_t kFrom = 600;
constexpr std::uint64_t kTo = 1200;

// Reads the counter at the very end of frames kFrom and kTo.
class AllocationCount : public FrameHooks {
public:
    void gui(World& world) override {
        const auto frame = world.time().frame;
        if (frame == kFrom) m_atStart = g_allocations.load();
        if (frame != kTo) return;
        const std::uint64_t count = g_allocations.load() - m_atStart;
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
