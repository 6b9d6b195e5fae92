#pragma once
// Timed routines: C++20 coroutines started on a component and resumed by the engine each frame.
//
//   eng::Routine Blink() {
//       co_await eng::WaitForSeconds(0.5f);   // game time
//       co_await eng::NextFrame();
//       co_await eng::WaitUntil([this] { return ready; });
//       co_await OtherRoutine();               // runs inside this one
//   }
//   blinkRoutine = StartRoutine(Blink());      // runs up to its first wait before returning
//
// A lambda written inside a co_await expression may capture only pointers, references and
// numbers: GCC 12 destroys a closure made there twice. Name a closure that holds anything else
// (a Ref, a string, a std::function) before the co_await.
#include <cstdint>
#include <exception>
#include <type_traits>
#include <utility>

#include "core/Coroutine.h"

namespace eng {

class Component;
struct RoutineState;
class RoutineWaitBase;

namespace detail {
void SuspendOn(RoutineState* root, co::coroutine_handle<> frame, RoutineWaitBase* wait);
bool IsStopRequested(const RoutineState* root);
void MarkFinished(RoutineState* root);
void ReportFailure(RoutineState* root, std::exception_ptr error);
}  // namespace detail

// Something a routine can wait on. Poll is called once a frame, from the frame after the wait
// began, until it returns true.
class RoutineWaitBase {
public:
    virtual ~RoutineWaitBase() = default;
    virtual bool Poll() = 0;
    // A wait that is already satisfied does not suspend at all.
    virtual bool IsReadyNow() { return false; }
};

class Routine {
public:
    struct promise_type;
    using Handle = co::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : frame_(h) {}
    Routine(Routine&& other) noexcept : frame_(std::exchange(other.frame_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            frame_ = std::exchange(other.frame_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool IsValid() const { return static_cast<bool>(frame_); }
    Handle Release() { return std::exchange(frame_, {}); }

private:
    friend struct ChildRoutineAwaiter;
    void Reset() {
        if (frame_) frame_.destroy();
        frame_ = {};
    }
    Handle frame_;
};

// Runs an awaited routine as part of the awaiting one: stopping the parent stops the child.
// No frame ever resumes another by symmetric transfer (the web toolchain cannot compile the tail
// calls that needs): a child runs inside await_suspend, and one that ends after a wait hands
// back to its parent through the scheduler.
struct ChildRoutineAwaiter {
    Routine child;
    bool await_ready() const noexcept { return !child.frame_; }
    bool await_suspend(Routine::Handle parent) noexcept;
    void await_resume();
};

// Wraps a wait so that a routine stopped while it runs never takes another step.
template <class Wait>
struct StopAwareAwaiter {
    Wait wait;
    RoutineState* root;
    bool await_ready() { return !detail::IsStopRequested(root) && wait.IsReadyNow(); }
    void await_suspend(co::coroutine_handle<> frame) { detail::SuspendOn(root, frame, &wait); }
    decltype(auto) await_resume() { return wait.Result(); }
};

struct Routine::promise_type {
    RoutineState* root = nullptr;
    Handle continuation;  // the awaiting routine, if this one is a child
    std::exception_ptr error;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    co::suspend_always initial_suspend() noexcept { return {}; }

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        // A child stays suspended here; whoever resumed it carries on with its parent.
        void await_suspend(Handle h) noexcept {
            promise_type& p = h.promise();
            if (p.continuation) return;
            if (p.error) detail::ReportFailure(p.root, p.error);
            detail::MarkFinished(p.root);
        }
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }

    ChildRoutineAwaiter await_transform(Routine&& child) { return {std::move(child)}; }
    template <class Wait, class = std::enable_if_t<std::is_base_of_v<RoutineWaitBase, std::decay_t<Wait>>>>
    StopAwareAwaiter<std::decay_t<Wait>> await_transform(Wait&& wait) {
        return {std::forward<Wait>(wait), root};
    }
};

// A weak handle to a started routine. It reads as set only while the routine runs, so a routine
// that ended within its first step leaves a stored handle clear.
// A copy made while its component is cloned starts empty.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(RoutineState* state);
    RoutineHandle(const RoutineHandle& other);
    RoutineHandle(RoutineHandle&& other) noexcept : state_(std::exchange(other.state_, nullptr)) {}
    RoutineHandle& operator=(RoutineHandle other) noexcept {
        std::swap(state_, other.state_);
        return *this;
    }
    ~RoutineHandle();

    bool IsRunning() const;
    explicit operator bool() const { return IsRunning(); }
    void Clear();
    RoutineState* State() const { return state_; }

private:
    RoutineState* state_ = nullptr;
};

// Waits for `seconds` of game time (stretched by the time scale; frozen at scale 0).
class WaitForSeconds : public RoutineWaitBase {
public:
    explicit WaitForSeconds(float seconds) : seconds_(seconds) {}
    bool Poll() override;
    void Result() const {}

private:
    double elapsed_ = 0.0;
    float seconds_;
};

// Waits for `seconds` of real time, whatever the time scale.
class WaitForSecondsRealtime : public RoutineWaitBase {
public:
    explicit WaitForSecondsRealtime(float seconds) : seconds_(seconds) {}
    bool Poll() override;
    void Result() const {}

private:
    double elapsed_ = 0.0;
    float seconds_;
};

// Waits for the next frame.
class NextFrame : public RoutineWaitBase {
public:
    bool Poll() override { return true; }
    void Result() const {}
};

// Waits until the condition holds; it is tested once a frame, from the next frame on.
template <class Condition>
class WaitUntil : public RoutineWaitBase {
public:
    explicit WaitUntil(Condition condition) : condition_(std::move(condition)) {
        static_assert(std::is_trivially_destructible_v<Condition>, "capture only pointers, references and numbers (see above)");
    }
    bool Poll() override { return static_cast<bool>(condition_()); }
    void Result() const {}

private:
    Condition condition_;
};

// Waits until another started routine has ended (at once when it has already ended).
class WaitForRoutine : public RoutineWaitBase {
public:
    explicit WaitForRoutine(RoutineHandle handle) : handle_(std::move(handle)) {}
    bool Poll() override { return !handle_.IsRunning(); }
    bool IsReadyNow() override { return !handle_.IsRunning(); }
    void Result() const {}

private:
    RoutineHandle handle_;
};

}  // namespace eng
