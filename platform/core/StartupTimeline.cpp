/*
 * Collects the end times of phases and the summed times of parts in one process-wide timeline.
 * Begin opens it, Mark and outermost spans add to it under the mutex, and End closes it, after
 * which they add nothing until another Begin.
 */
#include "core/StartupTimeline.h"

#include <atomic>
#include <mutex>
#include <string_view>

namespace eng {

namespace {
struct Timeline {
    StartupTimeline::Clock::time_point start;
    std::vector<StartupTimeline::Stamp> stamps;
    std::vector<StartupTimeline::Stamp> parts;
    std::atomic<bool> open = false;  // read unlocked: every frame marks, start-up is long over
    std::mutex mutex;  // the first scene may build on a worker while the window's thread marks phases
};

thread_local int spanDepth = 0;  // spans nest within one thread only

Timeline& State() {
    static Timeline timeline;
    return timeline;
}
}  // namespace

void StartupTimeline::Begin(Clock::time_point processStart) {
    Timeline& t = State();
    const std::lock_guard lock(t.mutex);
    t.start = processStart;
    t.stamps.clear();
    t.stamps.reserve(16);
    t.parts.clear();
    t.open = true;
}

void StartupTimeline::Mark(const char* phase) {
    Timeline& t = State();
    if (!t.open) return;
    const std::lock_guard lock(t.mutex);
    // End may have closed the timeline while this thread waited for the mutex.
    if (!t.open) return;
    t.stamps.push_back({phase, std::chrono::duration<double, std::milli>(Clock::now() - t.start).count()});
}

void StartupTimeline::End(const char* phase) {
    // Must come before the lock: Mark takes the same mutex, which is not recursive.
    Mark(phase);
    const std::lock_guard lock(State().mutex);
    State().open = false;
}

const std::vector<StartupTimeline::Stamp>& StartupTimeline::Stamps() { return State().stamps; }

const std::vector<StartupTimeline::Stamp>& StartupTimeline::Parts() { return State().parts; }

StartupTimeline::Span::Span(const char* part) : part_(part), start_(Clock::now()), outermost_(spanDepth++ == 0) {}

StartupTimeline::Span::~Span() {
    // Counted down ahead of the early returns, so the depth stays balanced on this thread.
    --spanDepth;
    Timeline& t = State();
    if (!t.open || !outermost_) return;
    const std::lock_guard lock(t.mutex);
    if (!t.open) return;
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start_).count();
    // Compared by text, since equal literals can have different addresses: two spans of 3 and 5 ms
    // for one part add up to 8.
    for (Stamp& part : t.parts)
        if (std::string_view(part.phase) == part_) {
            part.ms += ms;
            return;
        }
    t.parts.push_back({part_, ms});
}

}  // namespace eng
