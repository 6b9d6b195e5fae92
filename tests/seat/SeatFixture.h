#pragma once
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <vector>

#include "EngineTest.h"
#include "EventLog.h"
#include "PlayerHands.h"
#include "TableScene.h"
#include "TableSceneTelephone.h"
#include "flow/GameFlowController.h"
#include "input/Input.h"
#include "input/ScriptedInput.h"
#include "physics/Physics.h"
#include "render/Camera.h"
#include "shotgun/ShotGunState.h"
#include "ui/Graphic.h"
#include "ui/UiSystem.h"

// The real table scene played from the player's seat with the player's hands: the scripted
// pointer and keys, through the picker and the UI event system.
class SeatTest : public EngineTest {
protected:
    SeatTest() {
        input.SetPointerPosition({eng::Screen::Width() * 0.5f, eng::Screen::Height() * 0.5f});
        // The seat is tested without the telephone's lessons, whose ringing takes the pointer.
        TableScene::SetTutorialEnabled(false);
        TableScene::Register(engine);
        engine.Boot(TableScene::Name);
        flow = eng::FindFirst<GameFlowController>();
        gun = eng::FindFirst<ShotGunState>();
        inputLockSubscription = GameEventBus::Subscribe<PlayerInputLockChangedEvent>(
            [this](const PlayerInputLockChangedEvent& e) { inputLocked = e.Locked; });
        Step();
        EXPECT_TRUE(hands.ClickButton("StartScreen/Start").Done());
    }
    ~SeatTest() override { TableScene::SetTutorialEnabled(true); }

    bool PlayerMayAct() const {
        return !inputLocked && flow->State() == GameFlowController::GameFlowState::Gameplay && !flow->IsActionFlowRunning();
    }
    bool RunUntilPlayerMayAct(float maxSeconds = 120.0f) {
        return engine.RunUntil([this] { return PlayerMayAct(); }, maxSeconds, FrameDelta);
    }

    // Screen points on a grid where the nearest thing the pointer ray meets is part of `object`.
    std::vector<eng::Vec2> PointsOn(const eng::GameObject& object, float spacing = 8.0f) const {
        const eng::Camera* camera = eng::Camera::Main();
        std::vector<eng::Vec2> points;
        std::array<eng::RaycastHit, 32> hits{};
        for (float y = spacing * 0.5f; y < eng::Screen::Height(); y += spacing)
            for (float x = spacing * 0.5f; x < eng::Screen::Width(); x += spacing) {
                const int count = eng::Physics::Raycast(camera->ScreenPointToRay({x, y}), 100.0f, eng::LayerMask::Everything(), hits);
                if (count > 0 && hits[0].GetTransform()->IsChildOf(object.GetTransform())) points.emplace_back(x, y);
            }
        return points;
    }

    // Where a shown UI object is drawn, as min and max corners.
    static std::optional<std::pair<eng::Vec2, eng::Vec2>> DrawnRect(const eng::GameObject& object) {
        for (const eng::UiDrawItem& item : eng::UiSystem::Get().DrawList())
            if (&item.graphic->GetGameObject() == &object)
                return std::make_pair(glm::min(item.corners[0], item.corners[2]), glm::max(item.corners[0], item.corners[2]));
        return std::nullopt;
    }

    eng::ScriptedInput& input = eng::Input::UseScriptedInput();
    PlayerHands hands{input, [this] { Step(); }};
    GameFlowController* flow = nullptr;
    ShotGunState* gun = nullptr;
    bool inputLocked = true;

private:
    EventSubscription inputLockSubscription;
};
