/*
 * Runs a started routine up to its next wait, then polls that wait once a frame until the routine
 * can go on. Start and ResumeDue both step routines through Resume, and ended or stopped ones
 * leave through Retire. They share active_, where a retired routine leaves a null entry until
 * ResumeDue has finished its walk, so loops that go by index keep their place.
 */
#include "core/RoutineScheduler.h"

#include <algorithm>

namespace eng {

RoutineScheduler::~RoutineScheduler() { StopEverything(); }

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    if (!routine.IsValid()) return {};
    auto* state = new RoutineState;
    state->scheduler = this;
    state->owner = &owner;
    state->rootFrame = routine.Release();
    state->rootFrame.promise().root = state;
    state->current = state->rootFrame;
    active_.push_back(state);
    // Taken before the first step: a routine that ends within it is retired inside Resume, and the
    // handle's share keeps the state alive.
    RoutineHandle handle(state);
    Resume(state);
    return handle;
}

void RoutineScheduler::Resume(RoutineState* state) {
    state->running = true;
    state->wait = nullptr;
    // Every frame of a routine is a Routine frame. A child that ended hands over to its parent.
    auto frame = Routine::Handle::from_address(state->current.address());
    frame.resume();
    // A child that ended after a wait has left its parent suspended, so step up the chain until a
    // frame waits again or the outermost one ends.
    while (!state->stopRequested && frame.done() && frame.promise().continuation) {
        frame = frame.promise().continuation;
        state->current = frame;
        frame.resume();
    }
    state->running = false;
    if (state->finished || state->stopRequested) Retire(state);
}

void RoutineScheduler::Stop(RoutineState* state) {
    if (!state || state->finished || state->stopRequested) return;
    state->stopRequested = true;
    // A running frame must not be destroyed under itself; Resume retires it once control is back
    // there.
    if (!state->running) Retire(state);
}

void RoutineScheduler::StopAll(const Component& owner) {
    for (std::size_t i = 0; i < active_.size(); ++i)
        if (active_[i] && active_[i]->owner == &owner) Stop(active_[i]);
}

void RoutineScheduler::StopEverything() {
    for (std::size_t i = 0; i < active_.size(); ++i)
        if (active_[i]) Stop(active_[i]);
    active_.clear();
}

void RoutineScheduler::Retire(RoutineState* state) {
    auto it = std::find(active_.begin(), active_.end(), state);
    if (it == active_.end()) return;  // already retired
    *it = nullptr;
    hasHoles_ = true;
    state->finished = true;
    // Destroying the outermost frame destroys the awaited child frames with it, innermost first,
    // so scope guards in the routines run.
    if (state->rootFrame) std::exchange(state->rootFrame, {}).destroy();
    if (--state->refs == 0) delete state;
}

void RoutineScheduler::ResumeDue(std::uint64_t frame) {
    // Set before the walk, so a wait begun during it is stamped with this frame: one begun in
    // frame 10 is first polled in frame 11.
    frame_ = frame;
    for (std::size_t i = 0; i < active_.size(); ++i) {
        RoutineState* s = active_[i];
        if (!s || s->running || !s->wait || s->waitFrame >= frame) continue;
        if (s->wait->Poll()) Resume(s);
    }
    if (hasHoles_) {
        active_.erase(std::remove(active_.begin(), active_.end(), nullptr), active_.end());
        hasHoles_ = false;
    }
}

std::size_t RoutineScheduler::RunningCount() const {
    return static_cast<std::size_t>(std::count_if(active_.begin(), active_.end(), [](RoutineState* s) {
        return s && !s->finished && !s->stopRequested;
    }));
}

}  // namespace eng
