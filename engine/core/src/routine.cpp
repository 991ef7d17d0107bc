#include "engine/core/routine.h"

#include "engine/core/log.h"
#include "engine/core/world.h"

#include <exception>
#include <bit>
#include <new>

namespace yb {
namespace {

// Sequence frames, kept for reuse in free lists by size class. Games start sequences all through
// play (a blink, a pop, a fade), mostly from the same few functions, so the frames needed settle
// quickly. Frames above the largest class go to the heap. The world runs on one thread, so the
// pool does not lock.
//
// Small frames are rounded as finely as the heap rounds them, so sequences sit as densely in memory
// as heap frames would (a frame-wide walk over many of them is sensitive to it); larger ones by
// powers of two.
constexpr std::size_t kStep = 8;
constexpr std::size_t kSmallLimit = 512;
constexpr std::size_t kLargest = 4096;
constexpr std::size_t kSmallClasses = kSmallLimit / kStep;
constexpr std::size_t kClassCount = kSmallClasses + std::countr_zero(kLargest / kSmallLimit);

struct FreeFrame {
    FreeFrame* next;
};

// Trivially destructible, so frames still freed during static destruction (a world held by a
// static) find it intact; once released, they go straight back to the heap.
struct FramePool {
    FreeFrame* free[kClassCount];
    bool released;
};
constinit FramePool pool{};

// Gives the kept frames back at exit, so leak checkers see none.
struct FramePoolRelease {
    ~FramePoolRelease() {
        for (FreeFrame*& head : pool.free)
            while (FreeFrame* f = head) {
                head = f->next;
                ::operator delete(f);
            }
        pool.released = true;
    }
};
FramePoolRelease releaseAtExit;

// The size class of a frame, or kClassCount when it is too large for one.
std::size_t frameClass(std::size_t size) {
    if (size <= kSmallLimit) return size == 0 ? 0 : (size - 1) / kStep;
    if (size > kLargest) return kClassCount;
    return kSmallClasses - 1 + std::countr_zero(std::bit_ceil(size) / kSmallLimit);
}

std::size_t classSize(std::size_t c) {
    return c < kSmallClasses ? (c + 1) * kStep : kSmallLimit << (c - kSmallClasses + 1);
}

} // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    const std::size_t c = frameClass(size);
    if (c == kClassCount) return ::operator new(size);
    if (FreeFrame* f = pool.free[c]) {
        pool.free[c] = f->next;
        return f;
    }
    // ::operator new aligns for any ordinary type, as a frame from the heap would be.
    return ::operator new(classSize(c));
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    const std::size_t c = frameClass(size);
    if (c == kClassCount || pool.released) {
        ::operator delete(frame);
        return;
    }
    auto* f = static_cast<FreeFrame*>(frame);
    f->next = pool.free[c];
    pool.free[c] = f;
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (m_handle) m_handle.destroy();
        m_handle = std::exchange(o.m_handle, {});
    }
    return *this;
}

Routine::~Routine() {
    if (m_handle) m_handle.destroy();
}

namespace {

// The scheduler resumes `next` as part of the step under way.
void handOver(RoutineTask& task, co::coroutine_handle<> next) {
    task.leaf = next;
    task.handedOver = true;
}

} // namespace

void Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    auto& p = h.promise();
    if (!p.task) return;
    if (p.continuation) handOver(*p.task, p.continuation);
    else p.task->done = true;
}

void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        logErrorf("a timed sequence failed: {}", e.what());
    } catch (...) {
        logError("a timed sequence failed");
    }
}

bool Routine::Awaiter::await_suspend(Handle outer) {
    RoutineTask* task = outer.promise().task;
    if (!task) {
        logError("a timed sequence waited without being started on a behaviour");
        return true;
    }
    inner.promise().task = task;
    inner.promise().continuation = outer;
    handOver(*task, inner);
    return true;
}

void WaitAwaiter::await_suspend(Routine::Handle h) {
    RoutineTask* task = h.promise().task;
    if (!task) {
        logError("a timed sequence waited without being started on a behaviour");
        return;
    }
    task->world->beginWait(*task, h, std::move(request));
}

} // namespace yb
