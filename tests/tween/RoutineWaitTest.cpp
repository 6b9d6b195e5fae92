/*
 * Checks what a coroutine learns when it awaits the end of a tween, and in which frame it goes on.
 * A small component starts moves, waits on them and logs the outcome, and the tests compare that
 * log with the frames stepped. An end reached in a frame's tween update wakes the waiter on the
 * next frame, whereas a tween that has already ended, or an empty handle, lets it go on at once.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TweenTestSupport.h"
#include "core/Format.h"

using namespace eng;

namespace {

class RoutineWaitTest : public TweenTest {};

// Moves its object and snaps to the end pose only after a completion, as the animators do.
struct Mover : ComponentBase<Mover> {
    std::vector<std::string> steps;
    // Kept outside the routine so that a test can kill the move while the routine waits.
    Tween move;

    Routine MoveAndSnap(Vec3 to, float duration) {
        // Ends an earlier move of this object; a routine still waiting on that one then gets false
        // and skips its snap.
        Tweens().KillTweensOf(GetTransform());
        move = Tweens().Move(GetTransform(), to, duration);
        const bool completed = co_await move.WaitForCompletionOrKill();
        steps.push_back(Format("{0} at {1}", completed ? "completed" : "killed", Time::Now()));
        if (completed) GetTransform().SetPosition(to);
    }
    // Taken by value so that the coroutine holds its own handle; a reference to a temporary would
    // dangle once the routine is suspended.
    Routine WaitFor(Tween tween) {
        const bool completed = co_await tween.WaitForCompletionOrKill();
        steps.push_back(completed ? "completed" : "not completed");
    }
};

}  // namespace

TEST_F(RoutineWaitTest, ARoutineLearnsWhetherTheTweenCompletedOrWasKilled) {
    Mover* mover = eng::CreateGameObject("Mover")->AddComponent<Mover>();
    RoutineHandle routine = mover->StartRoutine(mover->MoveAndSnap({1, 0, 0}, 1.0f));
    Frame(4);
    EXPECT_TRUE(routine.IsRunning());
    mover->move.Kill();  // halfway
    Frame();
    EXPECT_EQ(mover->steps, (std::vector<std::string>{"killed at 0.625"}));
    EXPECT_FALSE(routine.IsRunning());
    ExpectVec3Near(mover->GetTransform().Position(), {0.5f, 0, 0});  // no snap after a kill

    // Starts at 0.625 s and takes 0.5 s, so the move ends at 1.125 s and its routine logs 1.25.
    mover->StartRoutine(mover->MoveAndSnap({2, 0, 0}, 0.5f));
    Frame(4);
    EXPECT_EQ(mover->steps.size(), 1u);  // completed in this frame's tween update; resumes on the next
    Frame();
    EXPECT_EQ(mover->steps.back(), "completed at 1.25");
    ExpectVec3Near(mover->GetTransform().Position(), {2, 0, 0});
}

TEST_F(RoutineWaitTest, ARestartedMoveKillsThePreviousOne) {
    Mover* mover = eng::CreateGameObject("Mover")->AddComponent<Mover>();
    RoutineHandle first = mover->StartRoutine(mover->MoveAndSnap({1, 0, 0}, 1.0f));
    Frame(2);
    RoutineHandle second = mover->StartRoutine(mover->MoveAndSnap({0, 4, 0}, 0.5f));
    Frame();
    EXPECT_EQ(mover->steps, (std::vector<std::string>{"killed at 0.375"}));
    // Begun at 0.25 s, the second move ends at 0.75 s; its routine goes on one frame later.
    Frame(4);
    EXPECT_EQ(mover->steps.back(), "completed at 0.875");
    ExpectVec3Near(mover->GetTransform().Position(), {0, 4, 0});
}

TEST_F(RoutineWaitTest, WaitsOnSequencesEndedTweensAndNothing) {
    Mover* mover = eng::CreateGameObject("Mover")->AddComponent<Mover>();
    mover->StartRoutine(mover->WaitFor(Tween()));  // no tween: over at once
    EXPECT_EQ(mover->steps, (std::vector<std::string>{"not completed"}));

    Sequence s = tweens.CreateSequence();
    s.Append(tweens.Move(mover->GetTransform(), {1, 0, 0}, 0.25f)).AppendInterval(0.25f);
    RoutineHandle waiting = mover->StartRoutine(mover->WaitFor(s));
    Frame(4);
    EXPECT_TRUE(waiting.IsRunning());
    Frame();
    EXPECT_EQ(mover->steps.back(), "completed");

    mover->StartRoutine(mover->WaitFor(s));  // already completed: over at once
    EXPECT_EQ(mover->steps.size(), 3u);
    EXPECT_EQ(mover->steps.back(), "completed");
}

TEST_F(RoutineWaitTest, AStoppedRoutineNeverResumes) {
    Mover* mover = eng::CreateGameObject("Mover")->AddComponent<Mover>();
    Tween tween = tweens.Float(0.0f, 1.0f, 0.25f, [](float) {});
    RoutineHandle waiting = mover->StartRoutine(mover->WaitFor(tween));
    mover->StopRoutine(waiting);
    // Twice the tween's length, which leaves frames in which a routine still waiting would have
    // logged.
    Frame(4);
    EXPECT_TRUE(tween.IsComplete());
    EXPECT_TRUE(mover->steps.empty());
}
