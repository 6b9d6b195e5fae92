/*
 * Steps looping tweens and sequences frame by frame and compares what they write with values
 * worked out by hand. A table drives a plain float tween through the loop types, while the other
 * tests build sequences whose parts, callbacks and nested loops have to follow the loop. The
 * tables rest on frames of 0.125 s landing exactly on the seams between loops, so they also fix
 * which side of a seam is shown. Changing a duration there means working out the rows again.
 */
#include <gtest/gtest.h>

#include <vector>

#include "TweenTestSupport.h"
#include "core/Format.h"

using namespace eng;

namespace {

class LoopTest : public TweenTest {
protected:
    // Steps a frame per entry and checks local x and scale x after each.
    void ExpectFrames(const Transform& t, const std::vector<float>& x, const std::vector<float>& scale) {
        // The length of x sets the number of frames, so scale needs at least as many entries; a
        // shorter one would be read past its end.
        for (std::size_t frame = 0; frame < x.size(); ++frame) {
            Frame();
            SCOPED_TRACE(Format("frame {0}", static_cast<int>(frame) + 1));
            EXPECT_NEAR(t.LocalPosition().x, x[frame], 1e-5f);
            EXPECT_NEAR(t.LocalScale().x, scale[frame], 1e-5f);
        }
    }
};

struct LoopCase {
    const char* name;
    int loops;
    LoopType type;
    std::vector<float> values;  // after each frame of 0.125 s, for a 0 → 1 tween of 0.5 s
    int completeAfterFrames;     // 0: never
};

// A loop of 0.5 s is four frames. On a seam the finished loop wins: frame 4 of a restart shows 1,
// not 0, and frame 5 shows 0.25.
const LoopCase LoopCases[] = {
    {"once", 1, LoopType::Restart, {0.25f, 0.5f, 0.75f, 1}, 4},
    {"restart twice", 2, LoopType::Restart, {0.25f, 0.5f, 0.75f, 1, 0.25f, 0.5f, 0.75f, 1}, 8},
    {"yoyo twice", 2, LoopType::Yoyo, {0.25f, 0.5f, 0.75f, 1, 0.75f, 0.5f, 0.25f, 0}, 8},
    {"yoyo three times", 3, LoopType::Yoyo, {0.25f, 0.5f, 0.75f, 1, 0.75f, 0.5f, 0.25f, 0, 0.25f, 0.5f, 0.75f, 1}, 12},
    {"yoyo forever", -1, LoopType::Yoyo, {0.25f, 0.5f, 0.75f, 1, 0.75f, 0.5f, 0.25f, 0, 0.25f, 0.5f}, 0},
};

class LoopValues : public LoopTest, public ::testing::WithParamInterface<LoopCase> {};

}  // namespace

TEST_P(LoopValues, FollowTheLoopType) {
    const LoopCase& c = GetParam();
    float value = -1;
    Tween tween = tweens.Float(0.0f, 1.0f, 0.5f, [&](float v) { value = v; }).SetLoops(c.loops, c.type);
    for (std::size_t frame = 0; frame < c.values.size(); ++frame) {
        Frame();
        EXPECT_FLOAT_EQ(value, c.values[frame]) << "frame " << frame + 1;
        // Without the test for 0, the endless case would be expected to be done from its first
        // frame.
        const bool shouldBeDone = c.completeAfterFrames != 0 && static_cast<int>(frame) + 1 >= c.completeAfterFrames;
        EXPECT_EQ(tween.IsComplete(), shouldBeDone) << "frame " << frame + 1;
    }
}
INSTANTIATE_TEST_SUITE_P(Tween, LoopValues, ::testing::ValuesIn(LoopCases),
                         [](const ::testing::TestParamInfo<LoopCase>& info) {
                             std::string name = info.param.name;
                             // GoogleTest accepts only letters, digits and underscores in a
                             // parameter name, so the spaces have to go.
                             for (char& ch : name)
                                 if (ch == ' ') ch = '_';
                             return name;
                         });

TEST_F(LoopTest, ARestartingSequencePlaysFromItsStartEveryLoop) {
    // Out and back along x, then a scale that has to be back at its start when a loop restarts.
    Transform& t = NewTransform();
    int loopsDone = 0;
    Sequence s = tweens.CreateSequence();
    s.Append(tweens.MoveLocal(t, {1, 0, 0}, 0.25f))
        .Append(tweens.MoveLocal(t, {0, 0, 0}, 0.25f))
        .Append(tweens.Scale(t, {2, 2, 2}, 0.25f))
        .AppendCallback([&] { ++loopsDone; })
        .SetLoops(3);
    // One loop is 0.75 s, six frames. Frame 6 ends it with scale 2 and the callback; frame 7 is
    // 0.125 s into the second loop, with x halfway out and the scale back at 1.
    ExpectFrames(t, {0.5f, 1, 0.5f, 0, 0, 0, 0.5f, 1}, {1, 1, 1, 1, 1.5f, 2, 1, 1});
    EXPECT_EQ(loopsDone, 1);
    Frame(10);
    EXPECT_EQ(loopsDone, 3);
    EXPECT_TRUE(s.IsComplete());
    EXPECT_NEAR(t.LocalScale().x, 2.0f, 1e-5f);
}

TEST_F(LoopTest, AYoyoSequencePlaysBackward) {
    Transform& t = NewTransform();
    std::vector<std::string> marks;
    Sequence s = tweens.CreateSequence();
    s.Append(tweens.MoveLocal(t, {1, 0, 0}, 0.25f))
        .AppendCallback([&] { marks.push_back(Format("mid@{0}", engine.GetTime().time)); })
        .Append(tweens.Scale(t, {2, 2, 2}, 0.25f))
        .SetLoops(2, LoopType::Yoyo);
    // One way takes 0.5 s, so the callback at 0.25 s is met again at 0.5 + 0.25 = 0.75 s.
    ExpectFrames(t, {0.5f, 1, 1, 1, 1, 1, 0.5f, 0}, {1, 1, 1.5f, 2, 1.5f, 1, 1, 1});
    EXPECT_EQ(marks, (std::vector<std::string>{"mid@0.25", "mid@0.75"}));  // passed going and coming back
    EXPECT_TRUE(s.IsComplete());
}

TEST_F(LoopTest, TheShotgunShakeIsEightLoopsOfOutAndBack) {
    // 1.2 s of shake in loops of 2 × 0.08 s: ceil(7.5) = 8 loops, 1.28 s.
    Transform& gun = NewTransform("ShotGun");
    const Vec3 start = gun.LocalPosition();
    Sequence shake = tweens.CreateSequence();
    // Both rotation targets are worked out here, before the gun moves, so the second one is the
    // rest rotation.
    shake.Append(tweens.MoveLocal(gun, start + Vec3{0.015f, 0.01f, 0}, 0.08f))
        .Join(tweens.RotateLocal(gun, gun.LocalRotation() * Euler(0, 0, 1.5f), 0.08f))
        .Append(tweens.MoveLocal(gun, start, 0.08f))
        .Join(tweens.RotateLocal(gun, gun.LocalRotation(), 0.08f))
        .SetEase(EaseCurve())
        .SetLoops(8);
    const double begin = engine.GetTime().time;
    ASSERT_TRUE(engine.RunUntil([&] { return !shake.IsActive(); }, 5.0f, 0.01f));
    // Eight loops of 0.16 s make 1.28 s; the tolerance leaves room for one step of 0.01 s.
    EXPECT_NEAR(engine.GetTime().time - begin, 1.28, 0.011);
    EXPECT_TRUE(shake.IsComplete());
    ExpectVec3Near(gun.LocalPosition(), start);
}

TEST_F(LoopTest, EndlessLoopsNeverCompleteUntilAskedTo) {
    // The telephone ring: a burst of shakes and a rest, forever, on real time.
    Transform& phone = NewTransform("Phone");
    const Quat rest = phone.Rotation();
    const float h = 0.125f;
    Sequence ring = tweens.CreateSequence();
    for (int shake = 0; shake < 2; ++shake) {
        ring.Append(tweens.Rotate(phone, AngleAxis(8, VecRight) * rest, h).SetEase(Ease::InOutSine))
            .Append(tweens.Rotate(phone, AngleAxis(-8, VecRight) * rest, 2 * h).SetEase(Ease::InOutSine))
            .Append(tweens.Rotate(phone, rest, h).SetEase(Ease::InOutSine));
    }
    ring.AppendInterval(1.0f).SetLoops(-1).SetRealTime();
    // A shake takes h + 2h + h = 0.5 s, so two of them and the pause of 1 s make 2 s. An endless
    // sequence reports the length of one loop.
    EXPECT_FLOAT_EQ(ring.Duration(), 2.0f);
    Time::SetTimeScale(0.0f);
    Frame(81);  // five cycles of 2 s, and an eighth of a second
    EXPECT_TRUE(ring.IsActive());
    ExpectSameRotation(phone.Rotation(), AngleAxis(8, VecRight) * rest);  // 1/8 s into a cycle
    ring.Complete();  // ends its current cycle
    EXPECT_TRUE(ring.IsComplete());
    ExpectSameRotation(phone.Rotation(), rest);
}

TEST_F(LoopTest, ALoopingPartOfAYoyoSequencePlaysItsLoopsBackward) {
    float value = -1;
    Sequence inner = tweens.CreateSequence();
    inner.Append(tweens.Float(0.0f, 1.0f, 0.25f, [&](float v) { value = v; })).SetLoops(2);
    Sequence outer = tweens.CreateSequence();
    outer.Append(inner).SetLoops(2, LoopType::Yoyo);
    // The inner loops fill 0.5 s of the outer sequence. On the way back, frame 6 is at 0.25 s, the
    // seam of the inner loops, and shows 1, the end of the first loop, rather than 0.
    const float expected[] = {0.5f, 1, 0.5f, 1, 0.5f, 1, 0.5f, 0};
    for (std::size_t frame = 0; frame < std::size(expected); ++frame) {
        Frame();
        EXPECT_FLOAT_EQ(value, expected[frame]) << "frame " << frame + 1;
    }
    EXPECT_TRUE(outer.IsComplete());
}
