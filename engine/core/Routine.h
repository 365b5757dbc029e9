#pragma once
// Routine: a timed sequence written as a C++20 coroutine. A behaviour starts it with StartRoutine and it runs
// on the main thread, resumed by the runtime at the phase its current wait names (see Runtime.h for the
// frame order). It ends when it returns, when StopRoutine/StopAllRoutines is called, or when its behaviour
// is disabled or destroyed.
//
//   Routine Blink() { for (;;) { Toggle(); co_await WaitForSeconds(0.1f); } }
//
// Awaitables: WaitForSeconds (scaled game time), WaitForRealSeconds (unscaled), NextFrame, NextFixedStep,
// EndOfFrame, WaitUntil(predicate), WaitForRoutine(id) (a routine started elsewhere), and co_await of another
// Routine (runs it to its end first).
#include <coroutine>
#include <cstddef>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

namespace detail {
/// Coroutine frames come from per-size free lists, so a routine started again and again in steady play
/// reuses the frame an ended one left instead of allocating.
void* TakeRoutineFrame(std::size_t size);
void GiveRoutineFrame(void* frame, std::size_t size) noexcept;
}  // namespace detail

enum class WaitKind { None, Frame, FixedStep, EndOfFrame, GameSeconds, RealSeconds, Until };

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        // The innermost running frame of a chain carries the wait; the root knows its innermost frame.
        promise_type* root = this;
        promise_type* leaf = this;
        std::coroutine_handle<> continuation;
        WaitKind wait = WaitKind::None;
        float until = 0;
        long stamp = 0;  // frame or fixed step in which the wait began
        std::function<bool()> predicate;
        std::exception_ptr error;
        bool done = false;

        static void* operator new(std::size_t size) { return detail::TakeRoutineFrame(size); }
        static void operator delete(void* frame, std::size_t size) noexcept { detail::GiveRoutineFrame(frame, size); }

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(Handle h) noexcept {
                auto& p = h.promise();
                p.done = true;
                if (p.continuation) {
                    // Hand the chain back to the caller frame.
                    promise_type* parent = &Handle::from_address(p.continuation.address()).promise();
                    p.root->leaf = parent;
                    if (p.error) parent->error = p.error;
                    return p.continuation;
                }
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() { Destroy(); }

    bool valid() const { return static_cast<bool>(h_); }
    bool done() const { return !h_ || h_.promise().done; }
    Handle handle() const { return h_; }

    // co_await of a nested routine: it starts at once and the caller resumes when it ends.
    bool await_ready() const noexcept { return !h_ || h_.promise().done; }
    template <class P> std::coroutine_handle<> await_suspend(std::coroutine_handle<P> caller) noexcept {
        auto& cp = caller.promise();
        auto& p = h_.promise();
        p.continuation = caller;
        p.root = cp.root;
        cp.root->leaf = &p;
        cp.wait = WaitKind::None;
        return h_;
    }
    void await_resume() const {
        if (h_ && h_.promise().error) std::rethrow_exception(h_.promise().error);
    }

private:
    void Destroy() {
        if (h_) {
            h_.destroy();
            h_ = {};
        }
    }
    Handle h_;
};

namespace detail {
struct WaitAwaiter {
    WaitKind kind;
    float seconds = 0;
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() const noexcept {}
};
}  // namespace detail

/// Resumes once this much scaled game time has passed (does not progress at time scale 0).
detail::WaitAwaiter WaitForSeconds(float seconds);
/// Resumes once this much unscaled time has passed.
detail::WaitAwaiter WaitForRealSeconds(float seconds);
/// Resumes in the next frame's routine phase.
detail::WaitAwaiter NextFrame();
/// Resumes after the next fixed step's FixedUpdate walk, before the physics step.
detail::WaitAwaiter NextFixedStep();
/// Resumes at the end of this frame, after drawing.
detail::WaitAwaiter EndOfFrame();
/// Resumes in the first frame routine phase where the predicate is true (checked once per frame).
detail::WaitAwaiter WaitUntil(std::function<bool()> predicate);

/// Identifies a started routine for StopRoutine.
struct RoutineId {
    unsigned value = 0;
    explicit operator bool() const { return value != 0; }
};

namespace detail {
struct RoutineWaitAwaiter {
    RoutineId id;
    WaitAwaiter wait;
    bool await_ready() const noexcept;  // a routine already over costs no frame
    void await_suspend(Routine::Handle h) noexcept { wait.await_suspend(h); }
    void await_resume() const noexcept {}
};
}  // namespace detail

/// Goes on at once when the routine `id` (started on any behaviour) has ended, was stopped or never
/// started; otherwise resumes in the first frame routine phase where that holds. Lets one routine wait for
/// several that run side by side.
detail::RoutineWaitAwaiter WaitForRoutine(RoutineId id);

}  // namespace engine
