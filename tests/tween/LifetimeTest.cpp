/*
 * Checks how tweens and sequences end: by running out, by being killed or completed, with their
 * target, or with the whole engine. Tests start tweens, advance time with Frame and compare the
 * values written with the order of callbacks collected in calls. The expected numbers rest on
 * steps of 0.125 seconds and linear motion. Handles are small copies that refer to a shared tween,
 * so a tween can be observed and controlled after it was placed in a sequence or has ended.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "TweenTestSupport.h"

using namespace eng;

namespace {

class LifetimeTest : public TweenTest {
protected:
    // Records the end of a tween as two entries: complete or kill first, then end. The handle
    // comes in by value, but the callbacks land on the tween it refers to, so callers may ignore
    // the result. The name is captured by value because the callbacks outlive this call.
    Tween Logged(Tween tween, const std::string& name) {
        return tween.OnComplete([this, name] { calls.push_back(name + ".complete"); })
            .OnKill([this, name] { calls.push_back(name + ".kill"); })
            .OnEnd([this, name] { calls.push_back(name + ".end"); });
    }
};

// A component whose value a tween writes through a raw pointer, as a UI alpha would be.
struct Fader : ComponentBase<Fader> {
    float alpha = 1.0f;
};

}  // namespace

TEST_F(LifetimeTest, KillStopsWhereItIsAndCompleteJumpsToTheEnd) {
    struct Case {
        const char* name;
        // Four frames cover the 0.5 seconds of the tween, so 2 frames leave it halfway, at 1.0 of
        // 2.0, and 0 frames act on it before its first update.
        int framesBefore;
        void (*act)(Tween&);
        float expectedValue;
        bool completed;
        std::vector<std::string> expectedCalls;
    } cases[] = {
        {"killed", 2, [](Tween& t) { t.Kill(); }, 1.0f, false, {"t.kill", "t.end"}},
        {"completed", 2, [](Tween& t) { t.Complete(); }, 2.0f, true, {"t.complete", "t.end"}},
        {"ran out", 4, [](Tween&) {}, 2.0f, true, {"t.complete", "t.end"}},
        {"completed before it started", 0, [](Tween& t) { t.Complete(); }, 2.0f, true, {"t.complete", "t.end"}},
        {"killed before it started", 0, [](Tween& t) { t.Kill(); }, 0.0f, false, {"t.kill", "t.end"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        float value = 0.0f;
        Tween t = Logged(tweens.Float([&] { return value; }, [&](float v) { value = v; }, 2.0f, 0.5f), "t");
        Frame(c.framesBefore);
        c.act(t);
        // Runs past the natural end, so a killed tween that was still moving would be caught by
        // the value check.
        Frame(4);
        EXPECT_FLOAT_EQ(value, c.expectedValue);
        EXPECT_FALSE(t.IsActive());
        EXPECT_FALSE(t.IsPlaying());
        EXPECT_EQ(t.IsComplete(), c.completed);
        EXPECT_EQ(calls, c.expectedCalls);
        // Neither call may add a callback or turn a killed tween into a completed one.
        t.Kill();  // harmless once ended
        t.Complete();
        EXPECT_EQ(calls, c.expectedCalls);
    }
}

TEST_F(LifetimeTest, EndCallbacksOfPlacedTweensRunWithTheirSequence) {
    float value = 0;
    Sequence s = tweens.CreateSequence();
    Tween first = Logged(tweens.Float(0.0f, 1.0f, 0.25f, [&](float v) { value = v; }), "first");
    s.Append(first).Append(tweens.Float(0.0f, 1.0f, 0.25f, [&](float v) { value = v; }));
    Logged(s, "sequence");
    // Two frames finish the first tween, and the third takes the second one halfway, hence the 0.5
    // at the end.
    Frame(3);
    EXPECT_TRUE(calls.empty());  // the first tween is done, but it ends with its sequence
    EXPECT_TRUE(first.IsActive());
    first.Kill();  // acts on the whole sequence
    // The placed tween reports before its sequence, and it reports a kill although its own motion
    // had finished, because its fate is decided by the sequence.
    EXPECT_EQ(calls, (std::vector<std::string>{"first.kill", "first.end", "sequence.kill", "sequence.end"}));
    EXPECT_FALSE(s.IsActive());
    EXPECT_FLOAT_EQ(value, 0.5f);
}

TEST_F(LifetimeTest, CompletingASequenceRunsWhatIsLeftOfIt) {
    float a = 0, b = 0;
    Sequence s = tweens.CreateSequence();
    s.Append(tweens.Float(0.0f, 1.0f, 0.5f, [&](float v) { a = v; }))
        .AppendCallback([&] { calls.push_back("middle"); })
        .Append(tweens.Float(0.0f, 1.0f, 0.5f, [&](float v) { b = v; }));
    // One frame moves the first tween to a quarter. Complete then has to finish it, run the
    // callback once and carry the second tween, which has not begun, to its end.
    Frame();
    s.Complete();
    EXPECT_FLOAT_EQ(a, 1.0f);
    EXPECT_FLOAT_EQ(b, 1.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"middle"}));
    EXPECT_TRUE(s.IsComplete());
}

TEST_F(LifetimeTest, KillTweensOfStopsEverythingThatMovesTheTarget) {
    Transform& a = NewTransform("A");
    Transform& b = NewTransform("B");
    Transform& c = NewTransform("C");
    Fader* fader = a.GetGameObject().AddComponent<Fader>();
    Tween onA = tweens.Move(a, {1, 0, 0}, 1.0f);
    Tween onB = Logged(tweens.Move(b, {1, 0, 0}, 1.0f), "onB");
    Sequence alsoB = tweens.CreateSequence();
    // One sequence with two targets: moving c and scaling b. Killing by b must therefore stop the
    // motion of c as well.
    alsoB.Append(tweens.Move(c, {1, 0, 0}, 1.0f)).Join(tweens.Scale(b, {2, 2, 2}, 1.0f));
    Logged(alsoB, "alsoB");
    // The lambdas hide which object they write to, so SetTarget is what allows KillTweensOf to
    // find this tween by its fader.
    Tween alpha = tweens.Float([fader] { return fader->alpha; }, [fader](float v) { fader->alpha = v; }, 0.0f, 1.0f)
                      .SetTarget(*fader);
    Frame(2);

    // Counts the lone move and the sequence as one each, although the sequence holds two tweens.
    EXPECT_EQ(tweens.KillTweensOf(b), 2);
    EXPECT_EQ(calls, (std::vector<std::string>{"onB.kill", "onB.end", "alsoB.kill", "alsoB.end"}));
    EXPECT_FALSE(onB.IsActive());
    EXPECT_FALSE(alsoB.IsActive());
    EXPECT_TRUE(onA.IsActive());
    ExpectVec3Near(c.Position(), {0.25f, 0, 0});  // stopped with the sequence
    EXPECT_EQ(tweens.KillTweensOf(a.GetGameObject()), 0);  // the transform is the target, not its object
    EXPECT_EQ(tweens.KillTweensOf(*fader), 1);
    EXPECT_FALSE(alpha.IsActive());
    // Two frames are 0.25 seconds of the 1 second fade, so alpha has gone from 1 to 0.75 and stays
    // there.
    EXPECT_FLOAT_EQ(fader->alpha, 0.75f);
    // The move on A is the one left, as nothing was killed by its transform.
    EXPECT_EQ(tweens.ActiveCount(), 1);
    Frame(2);
    ExpectVec3Near(b.Position(), {0.25f, 0, 0});
    ExpectVec3Near(c.Position(), {0.25f, 0, 0});
}

TEST_F(LifetimeTest, TweensOfDestroyedTargetsStopSafely) {
    GameObject* box = eng::CreateGameObject("Box");
    Fader* fader = eng::CreateGameObject("Panel")->AddComponent<Fader>();
    Sequence drop = tweens.CreateSequence();
    drop.Append(tweens.Move(box->GetTransform(), {0, -1, 0}, 1.0f)).Join(tweens.Scale(box->GetTransform(), {2, 2, 2}, 1.0f));
    Logged(drop, "drop");
    // The setter goes through a raw pointer: it must never run once the panel is gone.
    Tween fade = tweens.Float([fader] { return fader->alpha; }, [fader](float v) { fader->alpha = v; }, 0.0f, 1.0f)
                     .SetTarget(*fader);
    Logged(fade, "fade");
    Frame(2);
    Destroy(box);
    Destroy(&fader->GetGameObject());
    // The objects still exist while this frame's tweens run, so both tweens remain active after
    // it. The next frame finds the targets gone and kills the tweens, which is why they end
    // without being complete.
    Frame();  // destroyed at the end of the frame
    EXPECT_TRUE(drop.IsActive());
    Frame();
    EXPECT_FALSE(drop.IsActive());
    EXPECT_FALSE(drop.IsComplete());
    EXPECT_FALSE(fade.IsActive());
    EXPECT_EQ(calls, (std::vector<std::string>{"drop.kill", "drop.end", "fade.kill", "fade.end"}));
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(LifetimeTest, HandlesStaySafeAfterTheEngineHasGone) {
    // Declared outside the block so that the handle outlives the engine that owns its tween.
    Tween kept;
    {
        Engine other;
        Transform& t = eng::CreateGameObject("T")->GetTransform();
        kept = Tweens().Move(t, {1, 0, 0}, 1.0f).OnComplete([&] { ADD_FAILURE() << "no callbacks once the world has gone"; });
        other.Step(0.25f);
        EXPECT_TRUE(kept.IsActive());
    }
    // The handle no longer finds a tween: it reads as inactive and not complete, its duration is
    // 0, and Kill and the setters do nothing.
    EXPECT_FALSE(kept.IsActive());
    EXPECT_FALSE(kept.IsComplete());
    kept.Kill();
    kept.SetEase(Ease::OutQuad).SetLoops(2);
    EXPECT_FLOAT_EQ(kept.Duration(), 0.0f);
}

TEST_F(LifetimeTest, CallbacksMayKillCompleteAndStartTweens) {
    float value = 0, next = 0;
    // Declared before it is assigned, because the callback captures the handle by reference and
    // needs it filled in by the time the first update runs.
    Tween self;
    self = tweens.Float(0.0f, 1.0f, 1.0f, [&](float v) { value = v; }).OnUpdate([&] {
        if (value >= 0.5f) self.Kill();
    });
    Logged(self, "self");
    Tween chained = tweens.Float(0.0f, 1.0f, 0.25f, [](float) {}).OnComplete([&] {
        tweens.Float(0.0f, 1.0f, 0.25f, [&](float v) { next = v; });
    });
    Tween completesItself;
    completesItself = tweens.Float(0.0f, 1.0f, 1.0f, [](float) {}).OnUpdate([&] { completesItself.Complete(); });
    Frame(2);
    EXPECT_TRUE(chained.IsComplete());
    EXPECT_TRUE(completesItself.IsComplete());
    EXPECT_FLOAT_EQ(next, 0.0f);  // started by a callback of this frame: moves from the next one
    // Frames 3 and 4 carry the newly started tween through its 0.25 seconds. In frame 4 the first
    // tween also reaches 0.5 and kills itself from within its own update.
    Frame(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"self.kill", "self.end"}));
    EXPECT_FLOAT_EQ(value, 0.5f);
    EXPECT_FLOAT_EQ(next, 1.0f);
}

TEST_F(LifetimeTest, FailingCallbacksAreLoggedAndTheFrameGoesOn) {
    float other = 0;
    // The two failures have different effects: an exception during an update kills the tween,
    // while one in a completion callback is logged and the tween still counts as complete and runs
    // its end callback.
    Tween throwsOnUpdate = tweens.Float(0.0f, 1.0f, 1.0f, [](float) {}).OnUpdate([] { throw std::runtime_error("bad update"); });
    Tween throwsOnComplete = tweens.Float(0.0f, 1.0f, 0.125f, [](float) {})
                                 .OnComplete([] { throw std::runtime_error("bad completion"); })
                                 .OnEnd([&] { calls.push_back("end still runs"); });
    // Created after the failing tweens; reaching 0.5 in the same frame shows that their exceptions
    // did not cut the update short.
    tweens.Float(0.0f, 1.0f, 0.25f, [&](float v) { other = v; });
    Frame();
    EXPECT_TRUE(log.Contains(LogLevel::Exception, "Tween update failed: bad update; the tween is killed."));
    EXPECT_TRUE(log.Contains(LogLevel::Exception, "Tween callback failed: bad completion"));
    EXPECT_FALSE(throwsOnUpdate.IsActive());
    EXPECT_TRUE(throwsOnComplete.IsComplete());
    EXPECT_EQ(calls, (std::vector<std::string>{"end still runs"}));
    EXPECT_FLOAT_EQ(other, 0.5f);
}

TEST_F(LifetimeTest, HandlesCompareByTween) {
    Tween a = tweens.Float(0.0f, 1.0f, 1.0f, [](float) {});
    Tween copy = a;
    Tween b = tweens.Float(0.0f, 1.0f, 1.0f, [](float) {});
    EXPECT_TRUE(a == copy);
    EXPECT_TRUE(a != b);
    // Eight frames make the full second, so both tweens end and their places become free.
    Frame(8);
    EXPECT_TRUE(a == copy);  // still the same, ended, tween
    EXPECT_TRUE(copy.IsComplete());
    // The pool reuses the ended tweens' places; old handles do not see the new tweens.
    Tween c = tweens.Float(0.0f, 1.0f, 1.0f, [](float) {});
    EXPECT_TRUE(c.IsActive());
    // A handle that knew just its place in the pool would take the new tween for its own, appear
    // active again and compare equal to it.
    EXPECT_FALSE(a.IsActive());
    EXPECT_TRUE(a != c);
}
