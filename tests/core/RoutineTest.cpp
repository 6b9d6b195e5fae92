/*
 * Checks how coroutines started on a component suspend, resume, nest, stop and fail. A component
 * offers small coroutines that append words to a shared list, and each test starts one, advances
 * the engine by frames or seconds, then compares the list, so both the order of steps and the
 * frame they fall in are checked. StartRoutine already runs the body up to its first wait, so
 * expectations placed before any Step cover that part. Handles are tested as booleans to see
 * whether a routine is still alive.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "EngineTest.h"

using namespace eng;

namespace {

class Runner : public ComponentBase<Runner> {
public:
    std::vector<std::string> steps;
    RoutineHandle handle;
    bool flag = false;

    Routine WaitSeconds(float seconds) {
        steps.push_back("begin");
        co_await WaitForSeconds(seconds);
        steps.push_back("end");
    }
    Routine WaitReal(float seconds) {
        co_await WaitForSecondsRealtime(seconds);
        steps.push_back("real");
    }
    Routine Frames(int n) {
        for (int i = 0; i < n; ++i) {
            co_await NextFrame();
            steps.push_back("frame" + std::to_string(Time::FrameCount()));
        }
    }
    Routine EndsAtOnce() {
        steps.push_back("only");
        handle = {};  // a routine clears its own handle when it ends
        co_return;
    }
    // The name is taken by value so that the coroutine frame owns the text, which is read again
    // after the wait.
    Routine Child(std::string name) {
        steps.push_back(name + ".in");
        co_await NextFrame();
        steps.push_back(name + ".out");
    }
    Routine Parent() {
        steps.push_back("parent.in");
        co_await Child("a");
        co_await Child("b");
        steps.push_back("parent.out");
    }
    Routine Condition() {
        co_await WaitUntil([this] { return flag; });
        steps.push_back("condition");
    }
    // Records its own destruction, which shows whether a suspended coroutine's locals are
    // destroyed when it is stopped. It points at the component's list, which must outlive the
    // coroutine frame.
    struct Guard {
        std::vector<std::string>* steps;
        ~Guard() { steps->push_back("guard"); }
    };
    Routine Guarded() {
        // Declared before the wait so that it is alive while the routine is suspended. On a normal
        // finish "after" would come before "guard".
        Guard g{&steps};
        co_await Child("inner");
        steps.push_back("after");
    }
    Routine StopsItself() {
        steps.push_back("before");
        StopAllRoutines();
        steps.push_back("same step");  // the current step still finishes...
        co_await NextFrame();          // ...but it never resumes
        steps.push_back("never");
    }
    Routine ChildThenNothing() {
        co_await StopperChild();
        steps.push_back("never");
    }
    // Stops everything while its parent is waiting on it, then ends normally. That ending must not
    // hand control back to the parent.
    Routine StopperChild() {
        StopAllRoutines();
        co_return;
    }
    Routine Throws() {
        co_await NextFrame();
        throw std::runtime_error("boom");
    }
    Routine AwaitsThrowingChild() {
        co_await Throws();
        steps.push_back("never");
    }
    Routine Instant() {
        ++instantCount;
        co_return;
    }
    Routine ManyInstant(int n) {
        for (int i = 0; i < n; ++i) co_await Instant();
        steps.push_back("many done");
    }
    Routine Outer() {
        co_await Parent();
        steps.push_back("outer.out");
    }
    int instantCount = 0;
    // Calls itself down to depth 0, where the single wait is. The words are added on the way back
    // up, so the deepest level reports first.
    Routine Nested(int depth) {
        if (depth > 0) {
            co_await Nested(depth - 1);
        } else {
            co_await NextFrame();
        }
        steps.push_back("level " + std::to_string(depth));
    }
    Routine ThrowsAtOnce() {
        throw std::runtime_error("at once");
        // Not reached, but it makes this function a coroutine. Without it the exception would
        // leave the plain call itself instead of being raised inside a routine.
        co_return;
    }
    Routine AwaitsChildThrowingAtOnce() {
        co_await ThrowsAtOnce();
        steps.push_back("never");
    }
    Routine WaitsForOther(RoutineHandle other) {
        co_await WaitForRoutine(other);
        steps.push_back("other done");
    }
};

class RoutineTest : public EngineTest {
protected:
    // The test framework builds a new fixture for each test, so each one begins with its own
    // component and an empty list.
    Runner* runner = CreateGameObject("Runner")->AddComponent<Runner>();
    using Steps = std::vector<std::string>;
};

}  // namespace

TEST_F(RoutineTest, RunsUpToItsFirstWaitInsideStart) {
    RoutineHandle h = runner->StartRoutine(runner->WaitSeconds(0.1f));
    EXPECT_EQ(runner->steps, (Steps{"begin"}));
    EXPECT_TRUE(h.IsRunning());
    StepSeconds(0.1f);
    EXPECT_EQ(runner->steps, (Steps{"begin", "end"}));
    EXPECT_FALSE(h.IsRunning());
}

TEST_F(RoutineTest, ARoutineEndingInItsFirstStepLeavesItsHandleClear) {
    // The body clears the handle before this assignment takes place. StartRoutine therefore has to
    // return an empty handle for a finished routine, or the assignment would put a stale one back.
    runner->handle = runner->StartRoutine(runner->EndsAtOnce());
    EXPECT_FALSE(runner->handle);
    EXPECT_EQ(engine.Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, SecondsFollowTheTimeScale) {
    struct Case {
        float scale;
        int framesUntilDone;  // one second of game time at 60 frames a second of real time
    };
    for (Case c : {Case{1.0f, 60}, Case{0.5f, 120}}) {
        runner->steps.clear();
        Time::SetTimeScale(c.scale);
        runner->StartRoutine(runner->WaitSeconds(1.0f));
        // Stops one frame short to pin the exact frame. At scale 0.5, one game second takes two
        // real seconds, or 120 frames, so after 119 the list still holds just "begin".
        Step(c.framesUntilDone - 1);
        EXPECT_EQ(runner->steps.size(), 1u) << c.scale;
        Step();
        EXPECT_EQ(runner->steps.size(), 2u) << c.scale;
    }
}

TEST_F(RoutineTest, GameTimeFreezesAtScaleZeroWhileRealTimeRuns) {
    Time::SetTimeScale(0.0f);
    runner->StartRoutine(runner->WaitSeconds(0.1f));
    runner->StartRoutine(runner->WaitReal(0.1f));
    // A full real second passes, ten times the wait, yet the game-time routine stays suspended
    // because game time has not moved from 0.
    StepSeconds(1.0f);
    EXPECT_EQ(runner->steps, (Steps{"begin", "real"}));
    EXPECT_DOUBLE_EQ(Time::Now(), 0.0);
    Time::SetTimeScale(1.0f);
    StepSeconds(0.1f);
    EXPECT_EQ(runner->steps, (Steps{"begin", "real", "end"}));
}

TEST_F(RoutineTest, NextFrameResumesOncePerFrame) {
    Step();  // frame 1
    runner->StartRoutine(runner->Frames(3));
    // Started in frame 1, the loop resumes in frames 2, 3 and 4. The two spare frames show that
    // nothing more is added after it ends.
    Step(5);
    EXPECT_EQ(runner->steps, (Steps{"frame2", "frame3", "frame4"}));
}

TEST_F(RoutineTest, AwaitedRoutinesRunInsideTheirParent) {
    runner->StartRoutine(runner->Parent());
    EXPECT_EQ(runner->steps, (Steps{"parent.in", "a.in"}));
    // One frame ends the first child, returns to the parent and starts the second child up to its
    // own wait.
    Step();
    EXPECT_EQ(runner->steps, (Steps{"parent.in", "a.in", "a.out", "b.in"}));
    Step();
    EXPECT_EQ(runner->steps.back(), "parent.out");
}

TEST_F(RoutineTest, ChildrenEndingAtOnceLetTheParentGoStraightOn) {
    // Many in a row: each child returns before the next begins, so the stack does not grow.
    RoutineHandle h = runner->StartRoutine(runner->ManyInstant(100000));
    EXPECT_FALSE(h);
    EXPECT_EQ(runner->instantCount, 100000);
    EXPECT_EQ(runner->steps, (Steps{"many done"}));
}

TEST_F(RoutineTest, AChildEndingAfterAWaitHandsBackThroughEveryLevel) {
    RoutineHandle h = runner->StartRoutine(runner->Outer());
    // Frame one finishes "a" and enters "b". Frame two finishes "b", then the parent, then the
    // outermost routine, with no extra frame per level.
    Step(2);
    EXPECT_EQ(runner->steps, (Steps{"parent.in", "a.in", "a.out", "b.in", "b.out", "parent.out", "outer.out"}));
    EXPECT_FALSE(h);
}

TEST_F(RoutineTest, ConditionIsTestedEachFrame) {
    runner->StartRoutine(runner->Condition());
    Step(3);
    EXPECT_TRUE(runner->steps.empty());
    runner->flag = true;
    Step();
    EXPECT_EQ(runner->steps, (Steps{"condition"}));
}

TEST_F(RoutineTest, StoppingAbandonsTheRoutineAndRunsItsScopeGuards) {
    RoutineHandle h = runner->StartRoutine(runner->Guarded());
    // The routine is suspended inside its child here. Stopping destroys the parent's locals at
    // once, so "guard" appears before any further frame, while "inner.out" and "after" do not.
    runner->StopRoutine(h);
    EXPECT_FALSE(h);
    EXPECT_EQ(runner->steps, (Steps{"inner.in", "guard"}));
    Step(3);
    EXPECT_EQ(runner->steps, (Steps{"inner.in", "guard"}));
}

TEST_F(RoutineTest, StoppedFromInsideItsOwnStepItNeverTakesAnotherStep) {
    RoutineHandle h = runner->StartRoutine(runner->StopsItself());
    // The stop happened while StartRoutine was still running the body, so the handle it returns
    // must already be empty.
    EXPECT_FALSE(h);
    Step(3);
    EXPECT_EQ(runner->steps, (Steps{"before", "same step"}));

    runner->steps.clear();
    runner->StartRoutine(runner->ChildThenNothing());
    Step(2);
    EXPECT_TRUE(runner->steps.empty());
    EXPECT_EQ(engine.Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, RoutinesStopWhenTheirComponentIsDeactivatedOrDestroyed) {
    RoutineHandle a = runner->StartRoutine(runner->WaitSeconds(1.0f));
    runner->SetEnabled(false);
    EXPECT_FALSE(a);
    runner->SetEnabled(true);
    RoutineHandle b = runner->StartRoutine(runner->WaitSeconds(1.0f));
    runner->GetGameObject().SetActive(false);
    EXPECT_FALSE(b);
    // Refused while inactive.
    EXPECT_FALSE(runner->StartRoutine(runner->WaitSeconds(1.0f)));
    // The refused start is reported as one warning. The earlier stops by disabling and
    // deactivating add none.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    runner->GetGameObject().SetActive(true);
    RoutineHandle c = runner->StartRoutine(runner->WaitSeconds(1.0f));
    Destroy(&runner->GetGameObject());
    // The handle is read after a frame has passed since Destroy, so it must stay usable once its
    // component is gone.
    Step();
    EXPECT_FALSE(c);
}

TEST_F(RoutineTest, AFailingRoutineIsLoggedAndEndsWithItsParent) {
    RoutineHandle h = runner->StartRoutine(runner->AwaitsThrowingChild());
    Step(2);
    EXPECT_FALSE(h);
    EXPECT_TRUE(runner->steps.empty());
    // Two routines are involved, but the exception is logged once: it passes from the child
    // through the parent's wait and is reported at the top.
    ASSERT_EQ(log.Count(LogLevel::Exception), 1);
    EXPECT_EQ(log.Messages(LogLevel::Exception)[0], "Routine failed: boom");
}

TEST_F(RoutineTest, WaitingForAnotherRoutine) {
    RoutineHandle other = runner->StartRoutine(runner->WaitSeconds(0.2f));
    runner->StartRoutine(runner->WaitsForOther(other));
    StepSeconds(0.1f);
    EXPECT_EQ(runner->steps, (Steps{"begin"}));
    // Brings the total to 0.3 seconds, past the 0.2 second wait, which leaves room for the waiting
    // routine to notice the end.
    StepSeconds(0.2f);
    EXPECT_EQ(runner->steps, (Steps{"begin", "end", "other done"}));
    // An ended routine is waited for without suspending.
    runner->steps.clear();
    runner->StartRoutine(runner->WaitsForOther(other));
    EXPECT_EQ(runner->steps, (Steps{"other done"}));
}

TEST_F(RoutineTest, ACopiedComponentDoesNotTakeOverTheOriginalsRoutine) {
    runner->handle = runner->StartRoutine(runner->WaitSeconds(1.0f));
    Runner* copy = Instantiate(runner->GetGameObject())->GetComponent<Runner>();
    // Cloning leaves the copy's handle empty, so the stop below acts on nothing and the original's
    // routine keeps running.
    EXPECT_FALSE(copy->handle);
    copy->StopRoutine(copy->handle);
    EXPECT_TRUE(runner->handle);
    // Plain copies outside cloning still share the routine.
    RoutineHandle shared = runner->handle;
    EXPECT_TRUE(shared);
}

TEST_F(RoutineTest, NestedChildrenHandBackInOneFrameAndFailuresPropagate) {
    // A child that ends after a wait resumes its parent, and that one its own, in the same frame.
    RoutineHandle nested = runner->StartRoutine(runner->Nested(3));
    // All four levels have been entered by now, but the words come after the wait at depth 0, so
    // the list is still empty.
    EXPECT_TRUE(runner->steps.empty());
    Step();
    EXPECT_EQ(runner->steps, (Steps{"level 0", "level 1", "level 2", "level 3"}));
    EXPECT_FALSE(nested);

    // A child failing in its first step fails its parent.
    runner->steps.clear();
    RoutineHandle failing = runner->StartRoutine(runner->AwaitsChildThrowingAtOnce());
    // The failure happens inside StartRoutine. It is logged rather than thrown at the caller, and
    // the returned handle is empty.
    EXPECT_FALSE(failing);
    EXPECT_TRUE(runner->steps.empty());
    EXPECT_EQ(log.Messages(LogLevel::Exception), (std::vector<std::string>{"Routine failed: at once"}));
}
