// The table from a phone's seat: a finger taps to point and drags to look.
#include <gtest/gtest.h>

#include "EngineTest.h"
#include "PlayerHands.h"
#include "TableScene.h"
#include "TableSceneTelephone.h"
#include "camera/LimitedCameraLook.h"
#include "flow/GameFlowController.h"
#include "input/Input.h"
#include "input/ScriptedInput.h"
#include "interaction/InspectableItemHoverInteractor.h"
#include "render/Camera.h"
#include "shotgun/ShotGunState.h"

namespace {

// Fixture that leaves the boot to each test, because the touch flag has to be chosen before the
// scene is built.
class TouchSeatTest : public EngineTest {
protected:
    TouchSeatTest() { TableScene::SetTutorialEnabled(false); }  // a ringing telephone holds the table
    // The tutorial switch and the screen state outlive the fixture, so both are put back here; a
    // touch flag left on would carry over to later tests in the same process.
    ~TouchSeatTest() override {
        TableScene::SetTutorialEnabled(true);
        eng::Screen::State().touch = false;
    }

    // Sets the touch flag before the scene boots, since the tests expect the look and press
    // controls to match it as soon as this returns. The pointer starts at the middle of the
    // screen, and one frame runs before the test goes on.
    void Boot(bool touch) {
        eng::Screen::State().touch = touch;
        input.SetPointerPosition({eng::Screen::Width() * 0.5f, eng::Screen::Height() * 0.5f});
        TableScene::Register(engine);
        engine.Boot(TableScene::Name);
        Step();
    }

    eng::ScriptedInput& input = eng::Input::UseScriptedInput();
    PlayerHands hands{input, [this] { Step(); }};
};

TEST_F(TouchSeatTest, TheSceneSetsTheControlsForThePointerItHas) {
    for (const bool touch : {false, true}) {
        Boot(touch);
        // Looked up again after each boot, so that the checks read the components of the scene
        // just started.
        const auto* look = eng::FindFirst<LimitedCameraLook>();
        const auto* picker = eng::FindFirst<InspectableItemHoverInteractor>();
        ASSERT_TRUE(look && picker);
        EXPECT_EQ(look->lookActivation, touch ? LimitedCameraLook::LookActivation::PrimaryDrag
                                              : LimitedCameraLook::LookActivation::SecondaryButtonHeld);
        EXPECT_EQ(picker->pressActivation, touch ? InspectableItemHoverInteractor::PressActivation::Tap
                                                 : InspectableItemHoverInteractor::PressActivation::ButtonDown);
    }
}

TEST_F(TouchSeatTest, ATapFocusesTheGunAndADragTurnsTheView) {
    Boot(true);
    ASSERT_TRUE(hands.ClickButton("StartScreen/Start").Done());
    auto* flow = eng::FindFirst<GameFlowController>();
    auto* gun = eng::FindFirst<ShotGunState>();
    ASSERT_TRUE(engine.RunUntil([&] { return flow->State() == GameFlowController::GameFlowState::Gameplay && !flow->IsActionFlowRunning(); },
                                120.0f, FrameDelta));
    Step(60);
    EXPECT_TRUE(hands.Focus(gun->GetGameObject()).Done());
    EXPECT_TRUE(PlayerHands::IsFocused(gun->GetGameObject()));
    ASSERT_TRUE(hands.LeaveFocus().Done());
    Step(60);

    eng::Transform& camera = eng::Camera::Main()->GetTransform();
    const eng::Quat rest = camera.Rotation();
    input.PressButton(0);
    Step();
    // Ten moves of 30 pixels, one per frame, make a 300 pixel drag while the finger stays down.
    for (int i = 0; i < 10; ++i) {
        input.MovePointer({-30.0f, 0.0f});
        Step();
    }
    input.ReleaseButton(0);
    Step(30);
    // Only the size of the turn is checked, not its direction.
    EXPECT_GT(eng::QuatAngle(camera.Rotation(), rest), 0.05f);
}

}  // namespace
