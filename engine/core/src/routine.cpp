#include "engine/core/routine.h"

#include "engine/core/log.h"
#include "engine/core/world.h"

#include <exception>
#include <string>

namespace yb {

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
        logError(std::string("a timed sequence failed: ") + e.what());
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
