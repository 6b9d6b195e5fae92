#include "core/Routine.h"

#include "core/Engine.h"
#include "core/Log.h"
#include "core/RoutineScheduler.h"

namespace eng {

namespace detail {

void SuspendOn(RoutineState* root, co::coroutine_handle<> frame, RoutineWaitBase* wait) {
    root->current = frame;
    root->wait = wait;
    root->waitFrame = root->scheduler->Frame();
}

bool IsStopRequested(const RoutineState* root) { return root && root->stopRequested; }

void MarkFinished(RoutineState* root) {
    if (root) root->finished = true;
}

void ReportFailure(RoutineState* root, std::exception_ptr error) {
    std::string what = "unknown error";
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    const Object* owner = root ? root->owner : nullptr;
    Log::Exception("Routine failed: " + what, owner);
}

}  // namespace detail

bool ChildRoutineAwaiter::await_suspend(Routine::Handle parent) noexcept {
    RoutineState* root = parent.promise().root;
    if (detail::IsStopRequested(root)) {
        detail::SuspendOn(root, parent, nullptr);  // parked: the scheduler destroys it
        return true;
    }
    auto& promise = child.frame_.promise();
    promise.root = root;
    promise.continuation = parent;
    child.frame_.resume();
    // Still waiting inside: the parent waits with it. Ended at once: the parent goes straight on,
    // unless the child stopped the routine.
    return !child.frame_.done() || detail::IsStopRequested(root);
}

void ChildRoutineAwaiter::await_resume() {
    if (child.frame_ && child.frame_.promise().error) std::rethrow_exception(child.frame_.promise().error);
}

RoutineHandle::RoutineHandle(RoutineState* state) : state_(state) {
    if (state_) ++state_->refs;
}

// A routine belongs to the component that started it: a handle copied along with its component
// (Instantiate) starts empty, so the copy can never stop the original's routine.
RoutineHandle::RoutineHandle(const RoutineHandle& other) : RoutineHandle(detail::activeCloneMap ? nullptr : other.state_) {}

RoutineHandle::~RoutineHandle() { Clear(); }

void RoutineHandle::Clear() {
    if (state_ && --state_->refs == 0) delete state_;
    state_ = nullptr;
}

bool RoutineHandle::IsRunning() const { return state_ && !state_->finished && !state_->stopRequested; }

bool WaitForSeconds::Poll() {
    elapsed_ += Time::DeltaTime();
    return elapsed_ + 1e-6 >= seconds_;
}

bool WaitForSecondsRealtime::Poll() {
    elapsed_ += Time::UnscaledDeltaTime();
    return elapsed_ + 1e-6 >= seconds_;
}

}  // namespace eng
