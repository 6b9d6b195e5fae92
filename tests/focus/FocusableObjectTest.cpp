/*
 * Tests how an object travels between its resting pose and a pose held in front of the camera. The
 * fixture builds one camera and one prop, and each test steps frames of fixed length, so positions
 * can be compared at known fractions of the travel. The tests then cover the ways a travel is
 * interrupted: unfocusing, outside control, deactivation and a restored pose. The resting pose
 * captured at the start links them, since the object must be able to return to it after most of
 * these.
 */
#include <gtest/gtest.h>

#include "EngineTest.h"
#include "ExpectVec.h"
#include "interaction/FocusableObject.h"
#include "render/Camera.h"
#include "tween/TweenSystem.h"

using eng::Euler;
using eng::Quat;
using eng::Vec3;

namespace {

// Compares the angle between the two rotations, so a failure shows how far apart they are and not
// four separate components.
void ExpectSameRotation(Quat actual, Quat expected) { EXPECT_NEAR(eng::QuatAngle(actual, expected), 0.0f, 0.05f); }

// Frames of an eighth of a second and a half-second travel: the times below are exact.
class FocusableObjectTest : public EngineTest {
protected:
    // Both 0.125 and 0.5 are exact in binary floating point, so four frames add up to the full
    // travel without rounding and two are exactly half.
    static constexpr float Dt = 0.125f;
    const Vec3 restPosition{1.0f, 0.0f, 2.0f};
    const Quat restRotation = Euler(0.0f, 30.0f, 0.0f);

    // The tagged camera has to exist before the FocusableObject is added, because the component
    // picks up the main camera when it is created. The prop likewise gets its pose first, so that
    // this pose is the one captured as resting.
    FocusableObjectTest() {
        eng::GameObject* eye = eng::CreateGameObject("Eye");
        eye->SetTag("MainCamera");
        eye->GetTransform().SetPosition({0.0f, 1.0f, 0.0f});
        camera = eye->AddComponent<eng::Camera>();
        eng::GameObject* prop = eng::CreateGameObject("Prop");
        prop->GetTransform().SetPositionAndRotation(restPosition, restRotation);
        item = &prop->GetTransform();
        focus = prop->AddComponent<FocusableObject>();
        focus->transitionDuration = 0.5f;
    }

    void Frame(int frames = 1) { engine.StepFrames(frames, Dt); }
    // The prop's scale is never set in the fixture, so resting means a scale of 1.
    void ExpectAtRest() {
        ExpectVecNear(item->Position(), restPosition);
        ExpectSameRotation(item->Rotation(), restRotation);
        ExpectVecNear(item->LocalScale(), Vec3(1.0f));
    }

    eng::Camera* camera = nullptr;
    eng::Transform* item = nullptr;
    FocusableObject* focus = nullptr;
};

}  // namespace

TEST_F(FocusableObjectTest, CreationTakesTheMainCameraAndTheOwnTransform) {
    EXPECT_EQ(focus->playerCamera.Get(), camera);
    EXPECT_EQ(focus->Target(), item);
    EXPECT_EQ(focus->Owner(), focus);
    EXPECT_TRUE(focus->CanFocus());
    EXPECT_FALSE(focus->ShowFocusActions());
}

// The focused pose lies (0.2, -0.12, 0.8) from the camera. With the camera at (0, 1, 0) that gives
// (0.2, 0.88, 0.8).
TEST_F(FocusableObjectTest, FocusTravelsOnRealTimeAndThenFollowsTheCamera) {
    eng::Time::SetTimeScale(0.0f);  // a paused game still travels
    focus->SetFocused(true);
    EXPECT_TRUE(focus->IsFocused());
    EXPECT_TRUE(focus->IsTransitioning());

    // Halfway in time is halfway in distance on the default ease-in-out curve.
    const Vec3 focused{0.2f, 0.88f, 0.8f};
    // Two frames are 0.25 of 0.5 seconds. The midpoint of (1, 0, 2) and (0.2, 0.88, 0.8) is (0.6,
    // 0.44, 1.4), and the scale stands midway between 1 and 1.5.
    Frame(2);
    ExpectVecNear(item->Position(), (restPosition + focused) * 0.5f);
    ExpectVecNear(item->LocalScale(), Vec3(1.25f));

    Frame(2);
    EXPECT_FALSE(focus->IsTransitioning());
    ExpectVecNear(item->Position(), focused);
    ExpectSameRotation(item->Rotation(), Euler(5.0f, 100.0f, 5.0f));
    ExpectVecNear(item->LocalScale(), Vec3(1.5f));

    // Glued to the view: the camera turns a quarter to the right and steps aside.
    camera->GetTransform().SetPositionAndRotation({3.0f, 1.0f, 0.0f}, Euler(0.0f, 90.0f, 0.0f));
    Frame();
    // After the quarter turn the 0.8 ahead points along x and the 0.2 to the right along negative
    // z: (3 + 0.8, 1 - 0.12, 0 - 0.2).
    ExpectVecNear(item->Position(), {3.8f, 0.88f, -0.2f});
    ExpectSameRotation(item->Rotation(), Euler(0.0f, 90.0f, 0.0f) * Euler(5.0f, 100.0f, 5.0f));
}

TEST_F(FocusableObjectTest, TheTravelTakesItsDestinationAtTheStartAndSnapsToTheCameraAtTheEnd) {
    focus->SetFocused(true);
    Frame(2);
    // The camera rises by 1 during the travel. The travel itself does not bend towards it, but at
    // the end the item is placed by the camera's current pose: 0.88 + 1 = 1.88.
    camera->GetTransform().SetPosition({0.0f, 2.0f, 0.0f});
    Frame(2);
    ExpectVecNear(item->Position(), {0.2f, 1.88f, 0.8f});
}

TEST_F(FocusableObjectTest, UnfocusHalfwayTravelsBackInAFullDurationAndResetsTheOffset) {
    focus->SetFocused(true);
    Frame(2);
    focus->SetFocusedRotationOffset(eng::AngleAxis(90.0f, eng::VecUp));
    focus->SetFocused(false);
    EXPECT_FALSE(focus->IsFocused());
    EXPECT_TRUE(focus->IsTransitioning());
    ExpectSameRotation(focus->FocusedRotationOffset(), eng::QuatIdentity);

    // The way back takes the full half second although only half the distance is left, so after
    // three frames (0.375 s) it is still under way and the fourth ends it.
    Frame(3);
    EXPECT_TRUE(focus->IsTransitioning());
    EXPECT_GT(glm::distance(item->Position(), restPosition), 0.01f);
    Frame();
    EXPECT_FALSE(focus->IsTransitioning());
    ExpectAtRest();
}

TEST_F(FocusableObjectTest, ARotationOffsetDuringTheTravelOnlyShowsWhenItEnds) {
    focus->SetFocused(true);
    Frame();
    const Quat during = item->Rotation();
    const Quat spin = eng::AngleAxis(90.0f, eng::VecUp);
    focus->SetFocusedRotationOffset(spin);
    // The offset is stored but not applied, so the running travel keeps its own rotation.
    ExpectSameRotation(item->Rotation(), during);
    Frame(3);
    // The offset is multiplied on the right, so it turns the item about its own axes after the
    // focused rotation.
    ExpectSameRotation(item->Rotation(), Euler(5.0f, 100.0f, 5.0f) * spin);

    // At rest in focus an offset shows at once.
    const Quat half = eng::AngleAxis(45.0f, eng::VecUp);
    // A new offset replaces the earlier one: the result holds only the 45 degrees, not 90 + 45.
    focus->SetFocusedRotationOffset(half);
    ExpectSameRotation(item->Rotation(), Euler(5.0f, 100.0f, 5.0f) * half);
}

TEST_F(FocusableObjectTest, ExternalControlStopsEverythingWhereItIsUntilTheFlowLetsGo) {
    focus->SetFocused(true);
    Frame(2);
    const Vec3 halfway = item->Position();
    focus->BeginExternalControl();
    EXPECT_FALSE(focus->IsFocused());
    EXPECT_FALSE(focus->IsTransitioning());
    EXPECT_TRUE(focus->IsUnderExternalControl());
    EXPECT_FALSE(focus->CanFocus());
    // Two frames would have finished the travel; four show that it was stopped and not merely
    // hidden.
    Frame(4);
    ExpectVecNear(item->Position(), halfway);  // no completion snap, no following

    // While another owner has control, a focus request is ignored and not kept for later.
    focus->SetFocused(true);
    EXPECT_FALSE(focus->IsFocused());

    // The flow snaps it into view and animates it itself.
    focus->ApplyExternalFocusedTransform();
    ExpectVecNear(item->Position(), {0.2f, 0.88f, 0.8f});
    ExpectVecNear(item->LocalScale(), Vec3(1.5f));
    // The tween lasts two frames, and during them the component must not pull the item back to the
    // camera.
    eng::Tweens().Move(*item, {0.0f, 0.0f, 5.0f}, 0.25f);
    Frame(2);
    ExpectVecNear(item->Position(), {0.0f, 0.0f, 5.0f});

    focus->EndExternalControl();
    EXPECT_TRUE(focus->CanFocus());
    Frame();
    ExpectVecNear(item->Position(), {0.0f, 0.0f, 5.0f});  // keeps the pose the flow left

    // The resting pose is still the one captured before; a focus round trip returns there.
    focus->SetFocused(true);
    // A full travel in and a full travel out, four frames each.
    Frame(4);
    focus->SetFocused(false);
    Frame(4);
    ExpectAtRest();
}

TEST_F(FocusableObjectTest, TakingControlKillsOtherTweensOfTheTarget) {
    // This tween was not started by the component, which shows that taking control stops every
    // tween on the target and not just its own travel.
    eng::Tweens().Move(*item, {0.0f, 0.0f, 9.0f}, 1.0f);
    Frame();
    const Vec3 before = item->Position();
    focus->BeginExternalControl();
    Frame(4);
    ExpectVecNear(item->Position(), before);
}

TEST_F(FocusableObjectTest, DeactivatedWhileFocusedItJumpsToRestButStillReportsFocus) {
    focus->SetFocused(true);
    Frame(4);
    focus->SetFocusedRotationOffset(eng::AngleAxis(30.0f, eng::VecUp));
    // No frame follows before the check, so the jump to rest happens during the deactivation
    // itself. The rotation offset is cleared too, while the focus flag stays set.
    item->GetGameObject().SetActive(false);
    ExpectAtRest();
    EXPECT_TRUE(focus->IsFocused());
    ExpectSameRotation(focus->FocusedRotationOffset(), eng::QuatIdentity);
}

TEST_F(FocusableObjectTest, RestoringTheOriginalPoseKeepsTheFlags) {
    focus->SetFocused(true);
    Frame(2);
    // Puts the pose back at once and stops the travel, but leaves the state alone: the item still
    // counts as focused and in transition.
    focus->RestoreOriginalPose();
    ExpectAtRest();
    EXPECT_TRUE(focus->IsFocused());
    EXPECT_TRUE(focus->IsTransitioning());  // nothing completes the killed travel
    // Although still flagged as focused, the item does not move back towards the camera.
    Frame(4);
    ExpectAtRest();
}

TEST_F(FocusableObjectTest, NoFocusWithoutACameraATargetOrWhenDisabled) {
    focus->SetEnabled(false);
    EXPECT_FALSE(focus->CanFocus());
    focus->SetFocused(true);
    EXPECT_FALSE(focus->IsFocused());
    focus->SetEnabled(true);

    // The frame after Destroy lets the removal take effect before the camera is looked for again.
    eng::Destroy(&camera->GetGameObject());
    Frame();
    EXPECT_FALSE(focus->CanFocus());
    focus->SetFocused(true);
    EXPECT_FALSE(focus->IsFocused());
    // Without a camera there is no view to place the item in, so the call leaves the pose
    // unchanged.
    focus->ApplyExternalFocusedTransform();
    ExpectAtRest();

    // Unfocusing without a camera still travels home.
    item->SetPosition({0.0f, 5.0f, 0.0f});
    // The item is already unfocused here, yet the call still starts a travel home; the displaced
    // position above makes that travel visible.
    focus->SetFocused(false);
    Frame(4);
    ExpectAtRest();
}

TEST_F(FocusableObjectTest, ConfigureReplacesCameraAndTargetOnlyWhenGivenAndCapturesTheRest) {
    eng::GameObject* gun = eng::CreateGameObject("Gun");
    gun->GetTransform().SetPosition({4.0f, 0.0f, 0.0f});
    // The null camera keeps the current one, while the new target replaces the prop and its
    // present pose becomes the resting pose. The empty curve makes the travel linear, and 0.25
    // seconds are two frames.
    focus->Configure(nullptr, &gun->GetTransform(), true, 1.0f, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, Vec3(2.0f), 0.25f,
                     eng::EaseCurve::Empty());
    EXPECT_EQ(focus->playerCamera.Get(), camera);
    EXPECT_EQ(focus->Target(), &gun->GetTransform());
    EXPECT_TRUE(focus->ShowFocusActions());

    focus->SetFocused(true);
    Frame();  // linear: halfway after half the time
    // The zero offsets put the target straight ahead of the camera at (0, 1, 1), and halfway from
    // (4, 0, 0) is (2, 0.5, 0.5).
    ExpectVecNear(gun->GetTransform().Position(), {2.0f, 0.5f, 0.5f});
    Frame();
    ExpectVecNear(gun->GetTransform().Position(), {0.0f, 1.0f, 1.0f});
    ExpectVecNear(gun->GetTransform().LocalScale(), Vec3(2.0f));
    ExpectVecNear(item->Position(), restPosition);  // the old target is left alone
    focus->SetFocused(false);
    Frame(2);
    // The return goes to the pose captured by Configure, not to the prop's old resting place.
    ExpectVecNear(gun->GetTransform().Position(), {4.0f, 0.0f, 0.0f});
}
