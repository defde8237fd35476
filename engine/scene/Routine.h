#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace engine {

/// Where a suspended routine waits.
enum class WaitKind { None, Seconds, NextFrame, EndOfFrame };

/// Shared by a routine and the routines it awaits: the innermost suspended frame and
/// what it waits for. The scheduler resumes `leaf`.
struct RoutineState {
    std::coroutine_handle<> leaf;
    WaitKind wait = WaitKind::None;
    double resumeAt = 0;        // scaled game time, for Seconds
    long long resumeFrame = 0;  // frame count at or after which to resume
    bool failed = false;        // an exception ended it (logged)
    uint64_t entry = 0;         // the scheduler's id for it
};

/// A timed step routine: a C++20 coroutine stepped by the frame loop.
///
///     engine::Routine Blink(Lamp& lamp) {
///         for (;;) {
///             lamp.Toggle();
///             co_await engine::WaitSeconds{0.5f};
///         }
///     }
///     StartRoutine(Blink(*this));
///
/// A routine may `co_await` another Routine; it continues when that one ends.
class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;
        std::coroutine_handle<> continuation;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                // A failed routine does not continue the one awaiting it.
                const auto& promise = h.promise();
                const bool failed = promise.state && promise.state->failed;
                if (promise.continuation && !failed) return promise.continuation;
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : m_handle(h) {}
    Routine(Routine&& o) noexcept : m_handle(std::exchange(o.m_handle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (m_handle) m_handle.destroy();
            m_handle = std::exchange(o.m_handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (m_handle) m_handle.destroy();
    }

    bool Done() const { return !m_handle || m_handle.done(); }
    Handle Release() { return std::exchange(m_handle, {}); }

    // Awaiting a routine runs it inside the awaiting one.
    bool await_ready() const noexcept { return Done(); }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
        m_handle.promise().state = parent.promise().state;
        m_handle.promise().continuation = parent;
        return m_handle;
    }
    void await_resume() const noexcept {}

private:
    Handle m_handle;
};

namespace detail {
void SuspendOn(RoutineState& state, std::coroutine_handle<> leaf, WaitKind kind, float seconds);
}

/// Waits this many seconds of scaled game time (at least until the next frame).
struct WaitSeconds {
    float seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept {
        detail::SuspendOn(*h.promise().state, h, WaitKind::Seconds, seconds);
    }
    void await_resume() const noexcept {}
};

/// Waits for the next frame's routine step.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept {
        detail::SuspendOn(*h.promise().state, h, WaitKind::NextFrame, 0);
    }
    void await_resume() const noexcept {}
};

/// Waits for the end of the current frame (after LateUpdate).
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept {
        detail::SuspendOn(*h.promise().state, h, WaitKind::EndOfFrame, 0);
    }
    void await_resume() const noexcept {}
};

}  // namespace engine
