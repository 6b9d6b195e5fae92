#include "core/StartupTimeline.h"

#include <string_view>

namespace eng {

namespace {
struct Timeline {
    StartupTimeline::Clock::time_point start;
    std::vector<StartupTimeline::Stamp> stamps;
    std::vector<StartupTimeline::Stamp> parts;
    int spanDepth = 0;
    bool open = false;
};

Timeline& State() {
    static Timeline timeline;
    return timeline;
}
}  // namespace

void StartupTimeline::Begin(Clock::time_point processStart) {
    Timeline& t = State();
    t.start = processStart;
    t.stamps.clear();
    t.stamps.reserve(16);
    t.parts.clear();
    t.open = true;
}

void StartupTimeline::Mark(const char* phase) {
    Timeline& t = State();
    if (!t.open) return;
    t.stamps.push_back({phase, std::chrono::duration<double, std::milli>(Clock::now() - t.start).count()});
}

void StartupTimeline::End(const char* phase) {
    Mark(phase);
    State().open = false;
}

const std::vector<StartupTimeline::Stamp>& StartupTimeline::Stamps() { return State().stamps; }

const std::vector<StartupTimeline::Stamp>& StartupTimeline::Parts() { return State().parts; }

StartupTimeline::Span::Span(const char* part) : part_(part), start_(Clock::now()), outermost_(State().spanDepth++ == 0) {}

StartupTimeline::Span::~Span() {
    Timeline& t = State();
    --t.spanDepth;
    if (!t.open || !outermost_) return;
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start_).count();
    for (Stamp& part : t.parts)
        if (std::string_view(part.phase) == part_) {
            part.ms += ms;
            return;
        }
    t.parts.push_back({part_, ms});
}

}  // namespace eng
