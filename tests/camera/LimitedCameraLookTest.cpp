/*
 * Checks that pointer movement becomes a bounded, eased yaw and pitch, applied as an offset to the
 * rotation the camera woke with. The fixture builds a camera under a turned rig, a test scripts
 * pointer or button input, and a frame step lets the component read it. The assertions then
 * compare the target angles, the eased current angles and the camera's local rotation. Pointer
 * movement has to be scripted before the step that should see it, and it counts for one frame. The
 * later tests cover what suspends the look: locks, lost window focus, external control and
 * deactivation.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "EngineTest.h"
#include "bus/GameEventBus.h"
#include "bus/GameEvents.h"
#include "camera/LimitedCameraLook.h"
#include "core/Transform.h"
#include "input/Input.h"
#include "input/ScriptedInput.h"

using namespace eng;

namespace {

// One pixel of pointer movement is 0.1 axis units; at the default 120 degrees per second per unit
// and 60 frames per second that is 0.2 degrees.
constexpr float DegreesPerPixel = 0.1f * 120.0f / 60.0f;

// Holds the scripted input and the latest camera. The two rotations are plain members, so a test
// can change them before calling CreateLook; changing them afterwards would alter the expected
// values but not the objects already built.
class LimitedCameraLookTest : public EngineTest {
protected:
    // A camera under a turned rig, so local and world rotations differ; configured before it wakes.
    LimitedCameraLook* CreateLook(const std::function<void(LimitedCameraLook&)>& configure = {}) {
        // With the rig turned by 90 degrees, a look written as a world rotation instead of a local
        // one would miss the expected local rotation.
        GameObject* rig = CreateGameObject("Rig");
        rig->GetTransform().SetRotation(rigRotation);
        camera = CreateGameObject("Camera", &rig->GetTransform());
        camera->GetTransform().SetLocalRotation(startingRotation);
        // Adding a component to an active object wakes it inside AddComponent, which would be too
        // early for configure. The camera therefore sleeps until the settings are in place, and
        // the warnings about bad settings appear once it is activated.
        camera->SetActive(false);
        auto* look = camera->AddComponent<LimitedCameraLook>();
        look->lookActivation = LimitedCameraLook::LookActivation::PointerMovement;  // the look maths, not the gesture
        if (configure) configure(*look);
        camera->SetActive(true);
        return look;
    }

    Quat LocalRotation() const { return camera->GetTransform().LocalRotation(); }
    // The look is multiplied on the right, so it turns within the starting rotation's own frame.
    // Euler takes pitch first, while the look angles are stored as yaw in x and pitch in y, hence
    // the swapped order.
    Quat LookRotation(float yaw, float pitch) const { return startingRotation * Euler(pitch, yaw, 0); }

    ScriptedInput& script = Input::UseScriptedInput();
    Quat rigRotation = Euler(0, 90, 0);
    Quat startingRotation = Euler(10, 30, 0);
    // Points at the camera from the latest CreateLook call. Tests that loop over cases must
    // deactivate the old camera before it is replaced here, or the old look would go on reading
    // the same input.
    GameObject* camera = nullptr;
};

// Compares by the angle between the rotations and not by components, so rounding from composing
// quaternions does not fail a test.
void ExpectSameRotation(Quat actual, Quat expected) { EXPECT_LT(QuatAngle(actual, expected), 1e-3f); }

void NoSmoothing(LimitedCameraLook& look) { look.smoothTime = 0.0f; }

// Sets the camera's rotation in Update, as any other component might.
class RotationWriter : public ComponentBase<RotationWriter> {
public:
    // Must be set before the first step, since Update uses it unchecked.
    Transform* target = nullptr;

protected:
    void Update() override { target->SetLocalRotation(Euler(0, 123, 0)); }
};

}  // namespace

TEST_F(LimitedCameraLookTest, TurnsWithThePointerFromItsStartingRotation) {
    auto* look = CreateLook(NoSmoothing);
    // Ten pixels right give 10 * 0.2 = 2 degrees of yaw. Five pixels down give +1 degree of pitch,
    // because positive pitch looks down.
    script.MovePointer({10, -5});
    Step();
    EXPECT_FLOAT_EQ(look->TargetAngles().x, 10 * DegreesPerPixel);
    EXPECT_FLOAT_EQ(look->TargetAngles().y, 5 * DegreesPerPixel);
    EXPECT_EQ(look->CurrentAngles(), look->TargetAngles());
    ExpectSameRotation(LocalRotation(), LookRotation(2.0f, 1.0f));
}

TEST_F(LimitedCameraLookTest, PointerUpLooksUpAndRightLooksRight) {
    // Both rotations become identity, so the camera's world forward vector shows the look alone.
    // At 10 degrees up its y part must be sin(10 degrees), about 0.174.
    rigRotation = QuatIdentity;
    startingRotation = QuatIdentity;
    CreateLook(NoSmoothing);
    script.MovePointer({50, 50});  // 10 degrees each way
    Step();
    const Vec3 forward = camera->GetTransform().Forward();
    EXPECT_NEAR(forward.y, std::sin(glm::radians(10.0f)), 1e-4f);
    EXPECT_GT(forward.x, 0.1f);
}

TEST_F(LimitedCameraLookTest, TheLookIsWrittenAfterEveryUpdate) {
    auto* look = CreateLook(NoSmoothing);
    // This object is created after the camera, so its Update comes after any Update of the look.
    // The look's rotation can survive the frame only if it is written later than that.
    GameObject* other = CreateGameObject("Other");
    other->AddComponent<RotationWriter>()->target = &camera->GetTransform();
    script.MovePointer({10, 0});
    Step();
    ExpectSameRotation(LocalRotation(), LookRotation(look->CurrentAngles().x, 0.0f));
}

// Follows the easing frame by frame and on both axes. Two things must hold until the end: no step
// is longer than the distance that was left, and no step leads away from the target.
TEST_F(LimitedCameraLookTest, EasingNeverPassesTheTargetAndEndsExactlyOnIt) {
    struct Case {
        const char* name;
        Vec2 pointer;
        float smoothTime, frameDelta;
        Vec2 target;  // yaw, pitch
    };
    // Moves of 1000 pixels ask for 200 degrees and are cut to the default limits, 80 for yaw and
    // 60 for pitch. Pointer up gives negative pitch, so {1000, 1000} ends at {80, -60}.
    const Case cases[] = {
        {"small move", {20, -10}, 0.04f, 1.0f / 60.0f, {4, 2}},
        {"far up and right, default", {1000, 1000}, 0.04f, 1.0f / 60.0f, {80, -60}},
        {"far down and left, fast frames", {-1000, -1000}, 0.04f, 1.0f / 240.0f, {-80, 60}},
        {"slow easing", {1000, -1000}, 1.0f, 1.0f / 60.0f, {80, 60}},
        {"slow easing, fast frames", {-1000, 1000}, 0.2f, 1.0f / 144.0f, {-80, -60}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* look = CreateLook([&](LimitedCameraLook& l) {
            l.smoothTime = c.smoothTime;
            // Axis units are turned into degrees by sensitivity times frame time, so shorter
            // frames need a higher sensitivity. At 240 frames per second it becomes 480, and 0.1 *
            // 480 / 240 is again 0.2 degrees per pixel.
            l.sensitivity = 120.0f * (1.0f / 60.0f) / c.frameDelta;  // same degrees per pixel at any frame rate
        });
        script.MovePointer(c.pointer);
        Vec2 previous{0.0f};
        bool passed = false, turnedBack = false;
        // The comparison is exact on purpose: the easing must land on the target and not merely
        // come near it. The cap of 5000 frames turns an easing that never lands into a failed
        // expectation instead of an endless loop.
        for (int frame = 0; frame < 5000 && look->CurrentAngles() != c.target; ++frame) {
            engine.Step(c.frameDelta);
            const Vec2 now = look->CurrentAngles();
            for (int axis = 0; axis < 2; ++axis) {
                // The distance left before this step, measured from the previous frame's angle.
                // With 4 degrees to go, a step of 4 is allowed and a step of 4.1 counts as
                // passing.
                const float toTarget = c.target[axis] - previous[axis];
                passed |= std::abs(now[axis] - previous[axis]) > std::abs(toTarget) + 1e-6f;
                // A negative product means that the step and the remaining distance have opposite
                // signs, so the look moved away from its target.
                turnedBack |= (now[axis] - previous[axis]) * toTarget < 0.0f;
            }
            previous = now;
        }
        EXPECT_EQ(look->TargetAngles(), c.target);
        EXPECT_EQ(look->CurrentAngles(), c.target);
        EXPECT_FALSE(passed);
        EXPECT_FALSE(turnedBack);
        ExpectSameRotation(LocalRotation(), LookRotation(c.target.x, c.target.y));
        camera->SetActive(false);
    }
}

TEST_F(LimitedCameraLookTest, WithoutSmoothingTheCameraFollowsAtOnce) {
    auto* look = CreateLook(NoSmoothing);
    script.MovePointer({-30, 0});
    Step();
    EXPECT_FLOAT_EQ(look->CurrentAngles().x, -30 * DegreesPerPixel);
}

// Movement beyond a limit must be dropped, not stored. The first two moves ask for 400 and then
// 100 more degrees, yet ten pixels back must at once give 80 - 2 = 78. A stored excess would leave
// the look stuck at 80.
TEST_F(LimitedCameraLookTest, MovingBackFromALimitTurnsAtOnce) {
    auto* look = CreateLook(NoSmoothing);
    script.MovePointer({2000, 0});
    Step();
    script.MovePointer({500, 0});
    Step();
    EXPECT_FLOAT_EQ(look->TargetAngles().x, 80.0f);
    script.MovePointer({-10, 0});
    Step();
    EXPECT_FLOAT_EQ(look->TargetAngles().x, 80.0f - 10 * DegreesPerPixel);
    EXPECT_FLOAT_EQ(look->CurrentAngles().x, 80.0f - 10 * DegreesPerPixel);
}

TEST_F(LimitedCameraLookTest, LimitsAreOrderedAndKeptWithinTheirBounds) {
    // The pairs are first put in order and then cut to the bounds: (200, -300) becomes (-300, 200)
    // and then (-180, 180), while (70, -120) becomes (-120, 70) and then (-89, 70).
    auto* look = CreateLook([](LimitedCameraLook& l) {
        l.smoothTime = 0.0f;
        l.horizontalLimits = {200, -300};
        l.verticalLimits = {70, -120};
    });
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "LimitedCameraLook on 'Camera': horizontalLimits (200, -300) must be "
                                                "ordered and within [-180, 180]; using (-180, 180)."));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "LimitedCameraLook on 'Camera': verticalLimits (70, -120) must be "
                                                "ordered and within [-89, 89]; using (-89, 70)."));
    // 5000 pixels ask for 1000 degrees, far past both limits, so the targets show the corrected
    // limits in use and not just reported in the log.
    script.MovePointer({5000, 5000});
    Step();
    EXPECT_EQ(look->TargetAngles(), Vec2(180, -89));
    script.MovePointer({-10000, -10000});
    Step();
    EXPECT_EQ(look->TargetAngles(), Vec2(-180, 70));
}

TEST_F(LimitedCameraLookTest, NegativeSettingsWarnAndActAsZero) {
    auto* look = CreateLook([](LimitedCameraLook& l) {
        l.sensitivity = -5.0f;
        l.smoothTime = -1.0f;
    });
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "LimitedCameraLook on 'Camera': sensitivity -5 is below 0; using 0."));
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "LimitedCameraLook on 'Camera': smoothTime -1 is below 0; the look is not smoothed."));
    script.MovePointer({100, 100});
    Step();
    EXPECT_EQ(look->TargetAngles(), Vec2(0, 0));
    // Settings are read again while running: raising the sensitivity after the wake-up takes
    // effect on the next step, without reactivating the camera.
    look->sensitivity = 120.0f;
    script.MovePointer({10, 0});
    Step();
    EXPECT_FLOAT_EQ(look->CurrentAngles().x, 2.0f);  // a negative smoothTime jumps like 0
}

// Runs the same scenario through three ways of locking. Target, eased angle and camera rotation
// must freeze exactly, input arriving meanwhile must be lost, and easing must go on from the
// frozen angle after the unlock.
TEST_F(LimitedCameraLookTest, LocksDiscardPointerInputAndResumeFromRest) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas below capture nothing; they act
        // through the look they are given or through the event bus.
        void (*lock)(LimitedCameraLook&, bool);
    };
    const Case cases[] = {
        {"look lock", [](LimitedCameraLook& look, bool on) { look.SetLookLocked(on); }},
        {"focus", [](LimitedCameraLook&, bool on) { GameEventBus::Publish(FocusStateChangedEvent(on)); }},
        {"reward panel",
         [](LimitedCameraLook&, bool on) { GameEventBus::Publish(RoguelikeRewardChoicePanelVisibilityChangedEvent(on)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* look = CreateLook();
        script.MovePointer({50, 0});  // target 10 degrees
        Step();
        const float easedSoFar = look->CurrentAngles().x;
        // The lock has to catch the look in mid-easing. Were it already at 0 or 10 degrees, the
        // checks below could not tell a frozen look from a finished one.
        ASSERT_GT(easedSoFar, 0.0f);
        ASSERT_LT(easedSoFar, 10.0f);
        c.lock(*look, true);
        const Quat lockedRotation = LocalRotation();
        script.MovePointer({50, 30});
        Step(10);
        EXPECT_EQ(look->TargetAngles(), Vec2(10, 0));
        EXPECT_EQ(look->CurrentAngles().x, easedSoFar);
        EXPECT_EQ(LocalRotation(), lockedRotation);
        c.lock(*look, false);
        Step();
        // SmoothDamp updates the velocity through its argument, so it needs a variable. Starting
        // it at zero gives the angle expected after one frame from rest; speed kept from before
        // the lock would carry the look further.
        float velocity = 0.0f;  // the spring starts again from rest
        EXPECT_FLOAT_EQ(look->CurrentAngles().x, SmoothDamp(easedSoFar, 10.0f, velocity, 0.04f, FrameDelta));
        camera->SetActive(false);
    }
}

// External control suspends writing to the camera but not the look's own angles. The pose set from
// outside stays untouched, and the 2 degrees gathered meanwhile appear on the first step after
// control is handed back.
TEST_F(LimitedCameraLookTest, UnderExternalControlTheLookFollowsThePointerButLeavesTheCamera) {
    auto* look = CreateLook(NoSmoothing);
    look->SetExternalControl(true);
    const Quat flowPose = Euler(0, -45, 0);
    camera->GetTransform().SetLocalRotation(flowPose);
    script.MovePointer({10, 0});
    Step();
    EXPECT_FLOAT_EQ(look->TargetAngles().x, 2.0f);
    EXPECT_EQ(LocalRotation(), flowPose);
    look->SetExternalControl(false);
    Step();
    ExpectSameRotation(LocalRotation(), LookRotation(2.0f, 0.0f));
}

// Taking over clears the easing speed, but the angles go on easing. One step later they must
// therefore equal a SmoothDamp that starts at easedSoFar with zero velocity.
TEST_F(LimitedCameraLookTest, TakingTheCameraOverStopsTheSpring) {
    auto* look = CreateLook();
    script.MovePointer({50, 0});
    Step();
    const float easedSoFar = look->CurrentAngles().x;
    look->SetExternalControl(true);
    Step();
    float velocity = 0.0f;
    EXPECT_FLOAT_EQ(look->CurrentAngles().x, SmoothDamp(easedSoFar, 10.0f, velocity, 0.04f, FrameDelta));
}

TEST_F(LimitedCameraLookTest, ResetReturnsToTheStartingRotationAndStaysThere) {
    auto* look = CreateLook();
    script.MovePointer({100, -40});
    Step(2);
    // The reset comes while another owner holds the camera, and it must still write the starting
    // rotation at once, before any step. The later steps show that no leftover target or easing
    // speed moves the look away again.
    look->SetExternalControl(true);
    camera->GetTransform().SetLocalRotation(Euler(0, -45, 0));
    look->ResetLookToStartingRotation();
    EXPECT_EQ(LocalRotation(), startingRotation);
    EXPECT_EQ(look->TargetAngles(), Vec2(0, 0));
    EXPECT_EQ(look->CurrentAngles(), Vec2(0, 0));
    look->SetExternalControl(false);
    Step(10);
    EXPECT_EQ(look->CurrentAngles(), Vec2(0, 0));
    ExpectSameRotation(LocalRotation(), startingRotation);
}

TEST_F(LimitedCameraLookTest, WithoutWindowFocusNothingMoves) {
    auto* look = CreateLook();
    script.MovePointer({50, 0});
    Step();
    const Vec2 easedSoFar = look->CurrentAngles();
    script.SetFocus(false);
    Cursor::SetLockState(CursorLockMode::None);
    script.MovePointer({50, 50});
    Step(5);
    EXPECT_EQ(look->TargetAngles(), Vec2(10, 0));
    EXPECT_EQ(look->CurrentAngles(), easedSoFar);
    EXPECT_EQ(Cursor::LockState(), CursorLockMode::Confined);  // confined all the same
    script.SetFocus(true);
    // The movement made without focus is gone for good: from the kept target of 10 degrees, 25
    // pixels left give 10 - 5 = 5.
    script.MovePointer({-25, 0});
    Step();
    EXPECT_FLOAT_EQ(look->TargetAngles().x, 5.0f);
}

TEST_F(LimitedCameraLookTest, ThePointerIsConfinedAndVisibleEveryFrameAndReleasedOnDeactivation) {
    auto* look = CreateLook();
    // Checked before any step, so waking up alone must already confine the pointer and show it.
    EXPECT_EQ(script.CursorLock(), CursorLockMode::Confined);
    EXPECT_TRUE(script.CursorVisible());
    // Other code may change the cursor at any time, so the look has to set both properties again
    // on the next frame.
    Cursor::SetLockState(CursorLockMode::Locked);
    Cursor::SetVisible(false);
    Step();
    EXPECT_EQ(script.CursorLock(), CursorLockMode::Confined);
    EXPECT_TRUE(script.CursorVisible());
    Cursor::SetVisible(false);
    look->SetEnabled(false);
    EXPECT_EQ(script.CursorLock(), CursorLockMode::None);
    EXPECT_TRUE(script.CursorVisible());
}

TEST_F(LimitedCameraLookTest, TimeScaleZeroDoesNotStopTheLook) {
    auto* look = CreateLook();
    Time::SetTimeScale(0.0f);
    script.MovePointer({50, 0});
    StepSeconds(1.0f);
    // With easing on, reaching exactly 10 degrees takes many frames, which shows that the easing
    // runs on unscaled time. On game time the angle would stay at 0.
    EXPECT_EQ(look->CurrentAngles().x, 10.0f);
}

// Reward panel state is dropped on deactivation, because a closing event sent while unsubscribed
// would be missed and leave the look locked. Focus state survives, so the look stays locked until
// an event says the focus has ended.
TEST_F(LimitedCameraLookTest, DeactivationUnsubscribesAndForgetsTheRewardPanelButNotFocus) {
    auto* look = CreateLook(NoSmoothing);
    GameEventBus::Publish(RoguelikeRewardChoicePanelVisibilityChangedEvent(true));
    look->SetEnabled(false);
    EXPECT_EQ(GameEventBus::SubscriberCount<RoguelikeRewardChoicePanelVisibilityChangedEvent>(), 0);
    EXPECT_EQ(GameEventBus::SubscriberCount<FocusStateChangedEvent>(), 0);
    GameEventBus::Publish(RoguelikeRewardChoicePanelVisibilityChangedEvent(true));  // not heard
    look->SetEnabled(true);
    script.MovePointer({10, 0});
    Step();
    EXPECT_FLOAT_EQ(look->TargetAngles().x, 2.0f);

    GameEventBus::Publish(FocusStateChangedEvent(true));
    look->SetEnabled(false);
    look->SetEnabled(true);
    script.MovePointer({10, 0});
    Step();
    EXPECT_FLOAT_EQ(look->TargetAngles().x, 2.0f);  // still focused
    GameEventBus::Publish(FocusStateChangedEvent(false, nullptr));
    script.MovePointer({10, 0});
    Step();
    EXPECT_FLOAT_EQ(look->TargetAngles().x, 4.0f);
}

// Which gestures turn the view in each activation mode: pointing at things must not.
TEST_F(LimitedCameraLookTest, OnlyTheModesLookGestureTurnsTheView) {
    using Mode = LimitedCameraLook::LookActivation;
    struct Case {
        const char* name;
        Mode mode;
        std::function<void(ScriptedInput&)> gesture;  // one frame of input after the opening frame
        bool turns;
    };
    const Case cases[] = {
        {"desktop: plain movement points", Mode::SecondaryButtonHeld, [](ScriptedInput& s) { s.MovePointer({40, 0}); }, false},
        {"desktop: primary held points", Mode::SecondaryButtonHeld,
         [](ScriptedInput& s) {
             s.PressButton(0);
             s.MovePointer({40, 0});
         },
         false},
        {"desktop: right button held looks", Mode::SecondaryButtonHeld,
         [](ScriptedInput& s) {
             s.PressButton(1);
             s.MovePointer({40, 0});
         },
         true},
        {"movement mode: every movement looks", Mode::PointerMovement, [](ScriptedInput& s) { s.MovePointer({40, 0}); }, true},
        {"touch: a finger that moves without touching points", Mode::PrimaryDrag,
         [](ScriptedInput& s) { s.MovePointer({40, 0}); }, false},
        {"touch: a tap that wobbles under the threshold points", Mode::PrimaryDrag,
         [](ScriptedInput& s) {
             s.PressButton(0);
             s.MovePointer({5, 0});
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* look = CreateLook([&](LimitedCameraLook& l) {
            NoSmoothing(l);
            l.lookActivation = c.mode;
        });
        // A frame without input lets the look settle, so the gesture is judged on its own frame
        // and not together with the wake-up.
        Step();
        c.gesture(script);
        Step();
        EXPECT_EQ(look->TargetAngles().x != 0.0f, c.turns) << look->TargetAngles().x;
        // Buttons stay pressed until released. Without this, a button from one case would still be
        // held in the next and could turn a plain movement into a look gesture.
        script.ReleaseButton(0);
        script.ReleaseButton(1);
        Step();
        camera->GetTransform().GetParent()->GetGameObject().SetActive(false);
    }
}

// Travel is summed from the press: 8 pixels stay under the threshold of 12, and 16 pass it. The
// frame that crosses it turns nothing, not even for the 4 pixels beyond, so the view does not jump
// when a drag begins.
TEST_F(LimitedCameraLookTest, OnTouchADragLooksOnceItPassesTheThreshold) {
    auto* look = CreateLook([](LimitedCameraLook& l) {
        NoSmoothing(l);
        l.lookActivation = LimitedCameraLook::LookActivation::PrimaryDrag;
        l.dragThreshold = 12.0f;
    });
    script.PressButton(0);
    Step();
    script.MovePointer({8, 0});
    Step();
    EXPECT_EQ(look->TargetAngles().x, 0.0f);  // still a tap
    script.MovePointer({8, 0});
    Step();
    EXPECT_EQ(look->TargetAngles().x, 0.0f);  // the travel up to the threshold does not turn
    script.MovePointer({10, 0});
    Step();
    EXPECT_FLOAT_EQ(look->TargetAngles().x, 10 * DegreesPerPixel);
    script.ReleaseButton(0);
    Step();
    script.MovePointer({10, 0});
    Step();
    EXPECT_FLOAT_EQ(look->TargetAngles().x, 10 * DegreesPerPixel);  // lifted: no more looking
}
