#pragma once
// Timed sequences as C++20 coroutines.
//
//   Routine blink(Renderer& r) {
//       for (;;) { r.toggle(); co_await wait::seconds(0.5f); }
//   }
//   behaviour.startRoutine(blink(r));
//
// A Routine is lazy: nothing runs until a behaviour starts it (its first step then runs at once,
// up to its first wait) or another routine awaits it (the awaiting routine continues when the
// awaited one ends). The world resumes waiting routines once per frame, after the per-frame steps.
//
// Control passes between a routine and the one it awaits through the world's scheduler, never by
// one coroutine resuming another: the stack stays flat however deep the nesting or long the run,
// and no compiler support for tail calls is needed.
#include "engine/core/coroutine.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>

namespace yb {

class Behaviour;
class World;

enum class WaitKind { Frame, Scaled, Unscaled, Until };

struct WaitRequest {
    WaitKind kind = WaitKind::Frame;
    float seconds = 0;
    std::function<bool()> condition;
};

struct RoutineTask;

class Routine {
public:
    struct promise_type;
    using Handle = co::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        void await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        RoutineTask* task = nullptr;
        co::coroutine_handle<> continuation;

        // Frames come from the sequence frame pool (routine.cpp), so starting sequences in steady
        // play costs no heap allocation once frames of that size have been used.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        co::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    struct Awaiter {
        Handle inner;
        bool await_ready() { return !inner || inner.done(); }
        bool await_suspend(Handle outer);
        void await_resume() {}
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : m_handle(std::exchange(o.m_handle, {})) {}
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Awaiting a routine runs it to its end inside the awaiting one.
    Awaiter operator co_await() && { return Awaiter{m_handle}; }

    explicit operator bool() const { return bool(m_handle); }
    Handle release() { return std::exchange(m_handle, {}); }

private:
    explicit Routine(Handle h) : m_handle(h) {}
    Handle m_handle;
};

// One started top-level sequence, as the world's scheduler keeps it.
struct RoutineTask {
    World* world = nullptr;
    Behaviour* owner = nullptr;
    Routine::Handle root;
    co::coroutine_handle<> leaf; // the innermost routine to resume
    bool handedOver = false;     // the step moved on to another routine of this sequence
    WaitRequest wait;
    std::uint64_t waitFrame = 0;  // frame in which the wait began
    double waitUntil = 0;         // target on the wait's clock
    bool running = false;
    bool done = false;
    bool stopped = false;
};

struct WaitAwaiter {
    WaitRequest request;
    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const {}
};

namespace wait {
// Resumes in the next frame.
inline WaitAwaiter frame() { return {{WaitKind::Frame, 0, {}}}; }
// Resumes at the first later frame at which scaled time has advanced by at least s; stands
// still while the time scale is 0.
inline WaitAwaiter seconds(float s) { return {{WaitKind::Scaled, s, {}}}; }
// The same on unscaled real time.
inline WaitAwaiter realSeconds(float s) { return {{WaitKind::Unscaled, s, {}}}; }
// Resumes at the first later frame at which the condition holds (checked once per frame).
// With g++ 12, a lambda that captures by value must not be a temporary of the co_await
// expression (the compiler destroys it twice): name the awaiter first,
//   auto ready = wait::until([op] { return op->isDone(); });  co_await ready;
inline WaitAwaiter until(std::function<bool()> c) { return {{WaitKind::Until, 0, std::move(c)}}; }
} // namespace wait

} // namespace yb
