#pragma once
// Time stamps on the way from process start to the first frame, for the window's start-up report.
#include <chrono>
#include <vector>

namespace eng {

class StartupTimeline {
public:
    using Clock = std::chrono::steady_clock;

    struct Stamp {
        const char* phase;  // a literal, one word: it is printed as is
        double ms;          // since Begin; for a part, its total time
    };

    // Adds the time from its making to its end to `part`, a piece of work done in bits inside the
    // phases (model files, pictures); a span inside another counts only in the outer one.
    class Span {
    public:
        explicit Span(const char* part);
        ~Span();
        Span(const Span&) = delete;
        Span& operator=(const Span&) = delete;

    private:
        const char* part_;
        Clock::time_point start_;
        bool outermost_;
    };

    // Starts the timeline at `processStart` and forgets earlier stamps.
    static void Begin(Clock::time_point processStart);
    // Notes that `phase` has just finished; ignored before Begin and after the first frame.
    static void Mark(const char* phase);
    // Marks `phase` and closes the timeline: later marks are not part of start-up.
    static void End(const char* phase);
    static const std::vector<Stamp>& Stamps();
    static const std::vector<Stamp>& Parts();
};

}  // namespace eng
