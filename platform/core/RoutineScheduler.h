#pragma once
#include <cstdint>
#include <vector>

#include "core/Routine.h"

namespace eng {

// One started routine: its outermost frame, the innermost frame waiting, and what it waits on.
struct RoutineState {
    class RoutineScheduler* scheduler = nullptr;
    Component* owner = nullptr;
    Routine::Handle rootFrame;
    co::coroutine_handle<> current;
    RoutineWaitBase* wait = nullptr;
    std::uint64_t waitFrame = 0;
    std::uint32_t refs = 1;  // the scheduler's share plus one per handle
    bool running = false;    // on the call stack right now
    bool continuePending = false;  // a child ended: `current` is now its parent, to resume next
    bool finished = false;
    bool stopRequested = false;
};

// Starts, resumes and stops the routines of every component.
class RoutineScheduler {
public:
    RoutineScheduler() = default;
    RoutineScheduler(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    RoutineHandle Start(Component& owner, Routine routine);
    // Stopping abandons the routine at its wait. A routine stopped while it runs is abandoned at
    // its next wait (it never resumes).
    void Stop(RoutineState* state);
    void StopAll(const Component& owner);
    void StopEverything();
    // Once a frame: polls the waits begun in earlier frames and resumes the routines whose wait is over.
    void ResumeDue(std::uint64_t frame);

    std::uint64_t Frame() const { return frame_; }
    std::size_t RunningCount() const;

private:
    void Resume(RoutineState* state);
    void Retire(RoutineState* state);

    std::vector<RoutineState*> active_;
    std::uint64_t frame_ = 0;
    bool hasHoles_ = false;
};

}  // namespace eng
