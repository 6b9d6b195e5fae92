/*
 * Checks the values that single tweens write: their start, their target and the way between. The
 * tests set a known start, run a tween for some of its frames and compare with the interpolated
 * value. A tween that reads its start from an object does so when it begins to move, after its
 * delay, while the from-to forms are given theirs. Creation, first step and end are therefore
 * separate moments, and several tests change something between them.
 */
#include <gtest/gtest.h>

#include <functional>

#include "TweenTestSupport.h"

using namespace eng;

namespace {

class TweenValueTest : public TweenTest {};

// A transform tween from a known start to a known end, checked at its middle and its end.
struct TransformCase {
    const char* name;
    // Creates the tween on an object already placed. It has to last 1 s, because the loop below
    // takes four frames as half the way.
    std::function<Tween(TweenSystem&, Transform&)> start;
    // Called with 0.5 and 1, the part of the way covered when no ease is set.
    std::function<void(const Transform&, float fraction)> check;
};

// The checks in the cases have these numbers written in: a yaw of 10 + 80 × 0.5 = 50 halfway, for
// example. Change them together.
Transform& Placed(Transform& t) {
    t.SetPosition({1, 2, 3});
    t.SetRotation(Euler(0, 10, 0));
    t.SetLocalScale({1, 1, 1});
    return t;
}

}  // namespace

TEST_F(TweenValueTest, TransformTweensGoFromTheirStartToTheirTarget) {
    const Quat turned = Euler(0, 90, 0);
    const TransformCase cases[] = {
        {"world position", [](TweenSystem& s, Transform& t) { return s.Move(t, {3, 2, 1}, 1.0f); },
         [](const Transform& t, float f) { ExpectVec3Near(t.Position(), Lerp(Vec3{1, 2, 3}, Vec3{3, 2, 1}, f)); }},
        {"local position", [](TweenSystem& s, Transform& t) { return s.MoveLocal(t, {1, 0, 3}, 1.0f); },
         [](const Transform& t, float f) { ExpectVec3Near(t.LocalPosition(), Lerp(Vec3{1, 2, 3}, Vec3{1, 0, 3}, f)); }},
        {"world x only", [](TweenSystem& s, Transform& t) { return s.MoveX(t, 5.0f, 1.0f); },
         [](const Transform& t, float f) { ExpectVec3Near(t.Position(), {1 + 4 * f, 2, 3}); }},
        {"world rotation", [turned](TweenSystem& s, Transform& t) { return s.Rotate(t, turned, 1.0f); },
         [](const Transform& t, float f) { ExpectSameRotation(t.Rotation(), Euler(0, 10 + 80 * f, 0)); }},
        {"local rotation", [turned](TweenSystem& s, Transform& t) { return s.RotateLocal(t, turned, 1.0f); },
         [](const Transform& t, float f) { ExpectSameRotation(t.LocalRotation(), Euler(0, 10 + 80 * f, 0)); }},
        {"local scale", [](TweenSystem& s, Transform& t) { return s.Scale(t, {3, 1, 0}, 1.0f); },
         [](const Transform& t, float f) { ExpectVec3Near(t.LocalScale(), Lerp(Vec3{1, 1, 1}, Vec3{3, 1, 0}, f)); }},
    };
    for (const TransformCase& c : cases) {
        SCOPED_TRACE(c.name);
        Transform& t = Placed(NewTransform(c.name));
        Tween tween = c.start(tweens, t);
        Frame(4);
        c.check(t, 0.5f);
        Frame(4);
        c.check(t, 1.0f);
        EXPECT_TRUE(tween.IsComplete());
    }
}

TEST_F(TweenValueTest, LocalTweensWorkInTheParentsSpace) {
    Transform& parent = NewTransform("Parent");
    parent.SetPosition({10, 0, 0});
    parent.SetRotation(Euler(0, 90, 0));
    Transform& child = eng::CreateGameObject("Child", &parent)->GetTransform();
    tweens.MoveLocal(child, {0, 0, 2}, 0.5f);
    tweens.RotateLocal(child, Euler(0, 90, 0), 0.5f);
    Frame(4);
    ExpectVec3Near(child.LocalPosition(), {0, 0, 2});
    // The parent's yaw of 90 degrees turns local +z into world +x, so 2 along z becomes 10 + 2 on
    // x. The two yaws add up to 180.
    ExpectVec3Near(child.Position(), {12, 0, 0});
    ExpectSameRotation(child.Rotation(), Euler(0, 180, 0));
}

TEST_F(TweenValueTest, EulerTargetsTurnTheShorterWayOrTheFullDifference) {
    // From the reported angles (each in [0, 360)) to the target angles.
    struct Case {
        const char* name;
        Vec3 start, target;
        RotateMode mode;
        // Y comes before X here, although the vector built from them below takes X first.
        float expectedTurnY, expectedTurnX;  // in degrees, over the whole tween
    } cases[] = {
        {"350 from 10 is -20 the short way", {0, 10, 0}, {0, 350, 0}, RotateMode::Shortest, -20, 0},
        {"350 from 10 is +340 in full", {0, 10, 0}, {0, 350, 0}, RotateMode::FullDifference, 340, 0},
        {"-210 from a reported 270 is -480 in full", {-90, 0, 0}, {-210, 0, 0}, RotateMode::FullDifference, 0, -480},
        {"-210 from a reported 270 is -120 the short way", {-90, 0, 0}, {-210, 0, 0}, RotateMode::Shortest, 0, -120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Transform& world = NewTransform("World");
        Transform& local = NewTransform("Local");
        world.SetEulerAngles(c.start);
        local.SetLocalEulerAngles(c.start);
        // Read before the tween runs, since the difference is taken from the reported angles: a
        // pitch of -90 comes back as 270, and -210 - 270 = -480.
        const Vec3 reported = world.EulerAngles();
        tweens.RotateEuler(world, c.target, 1.0f, c.mode);
        tweens.RotateLocalEuler(local, c.target, 1.0f, c.mode);
        // A quarter of the way the two modes are far apart, whichever way the angle wraps.
        Frame(2);
        // From 10 to 350, a quarter is 10 - 5 = 5 the short way and 10 + 85 = 95 in full. At the
        // end both modes meet, so that check alone could not tell them apart.
        const Quat quarter = Euler(reported + 0.25f * Vec3{c.expectedTurnX, c.expectedTurnY, 0});
        ExpectSameRotation(world.Rotation(), quarter);
        ExpectSameRotation(local.LocalRotation(), quarter);
        Frame(6);
        ExpectSameRotation(world.Rotation(), Euler(c.target));
        ExpectSameRotation(local.LocalRotation(), Euler(c.target));
    }
}

TEST_F(TweenValueTest, FloatAndColourTweensThroughGetterSetterOrFromAGivenValue) {
    float value = 2.0f;
    Vec4 colour{1, 1, 1, 1};
    float given = -1.0f;
    Vec4 givenColour{0};
    // This form takes getter, setter, target, duration, and its start is what the getter returns;
    // the other one takes from, to, duration, setter.
    tweens.Float([&] { return value; }, [&](float v) { value = v; }, 4.0f, 1.0f);
    tweens.Color([&] { return colour; }, [&](Vec4 c) { colour = c; }, Vec4{0, 0, 0, 0.5f}, 1.0f);
    tweens.Float(10.0f, 20.0f, 1.0f, [&](float v) { given = v; });
    tweens.Color(Vec4{0, 0, 0, 0}, Vec4{1, 0.5f, 0, 1}, 1.0f, [&](Vec4 c) { givenColour = c; });
    Frame(4);
    EXPECT_FLOAT_EQ(value, 3.0f);
    EXPECT_FLOAT_EQ(colour.r, 0.5f);
    EXPECT_FLOAT_EQ(colour.a, 0.75f);
    EXPECT_FLOAT_EQ(given, 15.0f);
    EXPECT_FLOAT_EQ(givenColour.g, 0.25f);
    Frame(4);
    EXPECT_FLOAT_EQ(value, 4.0f);
    EXPECT_FLOAT_EQ(colour.a, 0.5f);
    EXPECT_FLOAT_EQ(given, 20.0f);
    EXPECT_FLOAT_EQ(givenColour.b, 0.0f);
}

TEST_F(TweenValueTest, EasesAndCurvesShapeTheWay) {
    float named = 0.0f, curved = 0.0f, absent = 0.0f;
    tweens.Float(0.0f, 1.0f, 1.0f, [&](float v) { named = v; }).SetEase(Ease::OutQuad);
    tweens.Float(0.0f, 1.0f, 1.0f, [&](float v) { curved = v; }).SetEase(EaseCurve());
    // An empty curve falls back to a straight line, so a quarter of the time gives 0.25.
    tweens.Float(0.0f, 1.0f, 1.0f, [&](float v) { absent = v; }).SetEase(EaseCurve::Empty());
    Frame(2);
    EXPECT_FLOAT_EQ(named, 0.4375f);   // 1 − 0.75²
    EXPECT_FLOAT_EQ(curved, 0.15625f);  // 3t² − 2t³
    EXPECT_FLOAT_EQ(absent, 0.25f);
}

TEST_F(TweenValueTest, OutBackOvershootsOnTheWay) {
    Transform& button = NewTransform("Button");
    float highest = 0.0f;
    // The ease passes 1 before it settles, so the move must not clamp it. The highest point is
    // gathered frame by frame, because the final position shows nothing of the overshoot.
    tweens.MoveLocal(button, {0, 1, 0}, 1.0f).SetEase(Ease::OutBack).OnUpdate([&] {
        highest = std::max(highest, button.LocalPosition().y);
    });
    Frame(8);
    EXPECT_GT(highest, 1.05f);
    EXPECT_FLOAT_EQ(button.LocalPosition().y, 1.0f);
}

TEST_F(TweenValueTest, StartValuesAreReadWhenTheTweenStarts) {
    Transform& t = NewTransform();
    Tween move = tweens.Move(t, {4, 0, 0}, 0.5f).SetDelay(0.25f);
    t.SetPosition({2, 0, 0});  // before its first frame: the tween has not started
    Frame();
    ExpectVec3Near(t.Position(), {2, 0, 0});  // still waiting out its delay
    t.SetPosition({0, 0, 0});
    Frame();  // the delay ends: the start is read now
    ExpectVec3Near(t.Position(), {0, 0, 0});
    Frame(2);
    // Halfway from 0 to 4. A start read on the first frame, when x was 2, would give 3 here.
    ExpectVec3Near(t.Position(), {2, 0, 0});
    EXPECT_TRUE(move.IsActive());
    Frame(2);
    ExpectVec3Near(t.Position(), {4, 0, 0});
    EXPECT_TRUE(move.IsComplete());
}

TEST_F(TweenValueTest, ATweenStartsOnTheFrameAfterItsCreation) {
    struct Starter : ComponentBase<Starter> {
        float value = 0.0f;
        void Update() override {
            if (Time::FrameCount() == 2) Tweens().Float(0.0f, 1.0f, 0.5f, [this](float v) { value = v; });
        }
    };
    Starter* starter = eng::CreateGameObject("Starter")->AddComponent<Starter>();
    Frame(2);
    EXPECT_FLOAT_EQ(starter->value, 0.0f);  // created during frame 2: this frame's time is not its own
    Frame();
    // One frame of 0.125 s out of 0.5 s; counting the creating frame too would give 0.5.
    EXPECT_FLOAT_EQ(starter->value, 0.25f);
}

TEST_F(TweenValueTest, ZeroDurationJumpsAndBadDurationsAreReported) {
    float value = 0.0f;
    Tween jump = tweens.Float(0.0f, 1.0f, 0.0f, [&](float v) { value = v; });
    Tween bad = tweens.Float(0.0f, 2.0f, -1.0f, [&](float v) { value += v; });
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Tween duration -1 is not a usable number of seconds; 0 is used instead."));
    EXPECT_FLOAT_EQ(bad.Duration(), 0.0f);
    Frame();
    // Shows the order and number of the calls: the jump sets 1, then the other adds 2. The reverse
    // order would leave 1, and a second call of the adding setter would give 5.
    EXPECT_FLOAT_EQ(value, 3.0f);
    EXPECT_TRUE(jump.IsComplete());
    EXPECT_TRUE(bad.IsComplete());
}

TEST_F(TweenValueTest, MissingSettersStartNothing) {
    // One missing function is enough: the setter is there, but the getter is null. The returned
    // handle can still be asked for its state.
    Tween none = tweens.Float(nullptr, [](float) {}, 1.0f, 1.0f);
    EXPECT_FALSE(none.IsActive());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "A float tween needs both a getter and a setter; none was started."));
    EXPECT_EQ(tweens.ActiveCount(), 0);
}
