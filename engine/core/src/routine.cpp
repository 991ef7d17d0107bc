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

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    auto& p = h.promise();
    if (p.continuation) return p.continuation;
    if (p.task) p.task->done = true;
    return std::noop_coroutine();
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

std::coroutine_handle<> Routine::Awaiter::await_suspend(Handle outer) {
    inner.promise().task = outer.promise().task;
    inner.promise().continuation = outer;
    return inner;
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
