// The start-up report's time stamps: phases in order until the first frame closes the timeline,
// and parts summed over their spans, a span inside another counted once.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "core/StartupTimeline.h"

using eng::StartupTimeline;

namespace {

std::vector<std::string> Names(const std::vector<StartupTimeline::Stamp>& stamps) {
    std::vector<std::string> names;
    for (const auto& s : stamps) names.emplace_back(s.phase);
    return names;
}

void Sleep(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

TEST(StartupTimeline, PhasesAreStampedInOrderUntilTheTimelineEnds) {
    StartupTimeline::Mark("before");  // a left-over timeline from another test may be open; Begin forgets it
    StartupTimeline::Begin(StartupTimeline::Clock::now() - std::chrono::milliseconds(5));
    StartupTimeline::Mark("window");
    Sleep(2);
    StartupTimeline::End("swap");
    StartupTimeline::Mark("later");
    const auto& stamps = StartupTimeline::Stamps();
    EXPECT_EQ(Names(stamps), (std::vector<std::string>{"window", "swap"}));
    ASSERT_EQ(stamps.size(), 2u);
    EXPECT_GE(stamps[0].ms, 5.0);  // counted from the given start, not from Begin
    EXPECT_GE(stamps[1].ms - stamps[0].ms, 2.0);
}

TEST(StartupTimeline, PartsAddUpTheirSpansAndANestedSpanCountsOnlyInTheOuterOne) {
    StartupTimeline::Begin(StartupTimeline::Clock::now());
    for (int i = 0; i < 2; ++i) {
        const StartupTimeline::Span models("models");
        Sleep(3);
        const StartupTimeline::Span inner("pictures");  // inside a model: the model's time
        Sleep(50);
    }
    {
        const StartupTimeline::Span pictures("pictures");
        Sleep(2);
    }
    const auto& parts = StartupTimeline::Parts();
    ASSERT_EQ(Names(parts), (std::vector<std::string>{"models", "pictures"}));
    EXPECT_GE(parts[0].ms, 106.0);
    EXPECT_GE(parts[1].ms, 2.0);
    EXPECT_LT(parts[1].ms, 100.0);  // the nested spans' 100 ms were not added to it
    StartupTimeline::End("swap");
    {
        const StartupTimeline::Span late("font");  // after the first frame: not start-up
    }
    EXPECT_EQ(Names(StartupTimeline::Parts()), (std::vector<std::string>{"models", "pictures"}));
}

}  // namespace
