/*
 * Boots the table scene, looks up its controllers once and offers helpers that act through
 * scripted input. The click and key helpers queue an input and then step the engine, so its effect
 * can be checked on return. A test usually calls StartGame, runs until the player may act or the
 * telephone rings, and then points, clicks or reads on. The input lock is followed through events,
 * because PlayerMayAct depends on it.
 */
#pragma once
// The real table scene with its telephone, dialogue box and tutorial, played through the scripted
// input as a player plays it: pointing at objects, clicking, pressing Space.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "EngineTest.h"
#include "EventLog.h"
#include "TableScene.h"
#include "TableSceneTelephone.h"
#include "dialogue/DialogueUIController.h"
#include "dialogue/PhoneFocusDialogue.h"
#include "flow/GameFlowController.h"
#include "input/Input.h"
#include "input/ScriptedInput.h"
#include "interaction/FocusableObject.h"
#include "render/Camera.h"
#include "tutorial/TutorialFlowController.h"

class TelephoneSceneTest : public EngineTest {
protected:
    explicit TelephoneSceneTest(bool withTutorial = true) : input(eng::Input::UseScriptedInput()) {
        // The switch belongs to TableScene, not to this fixture, so it is set before the boot and
        // turned on again after it; otherwise a test without the tutorial would change the tests
        // that follow.
        TableScene::SetTutorialEnabled(withTutorial);
        TableScene::Register(engine);
        engine.Boot(TableScene::Name);
        TableScene::SetTutorialEnabled(true);
        flow = eng::FindFirst<GameFlowController>();
        phone = eng::FindFirst<PhoneFocusDialogue>();
        dialogue = eng::FindFirst<DialogueUIController>();
        tutorial = eng::FindFirst<TutorialFlowController>();
        camera = eng::Camera::Main();
        inputLockSubscription = GameEventBus::Subscribe<PlayerInputLockChangedEvent>(
            [this](const PlayerInputLockChangedEvent& e) { inputLocked = e.Locked; });
        input.SetPointerPosition({960.0f, 540.0f});
        Step();
    }

    void StartGame() { flow->BeginGameFromStartScreen(); }
    bool PlayerMayAct() const {
        return !inputLocked && flow->State() == GameFlowController::GameFlowState::Gameplay && !flow->IsActionFlowRunning();
    }
    bool RunUntil(const std::function<bool()>& done, float seconds = 60.0f) { return engine.RunUntil(done, seconds, FrameDelta); }
    bool RunUntilRinging() {
        return RunUntil([this] { return phone->IncomingCallActive(); });
    }

    // The look turns with the pointer, so a player homes in on an object in a few moves.
    void PointAt(eng::Vec3 world) {
        for (int attempt = 0; attempt < 40; ++attempt) {
            const eng::Vec3 screen = camera->WorldToScreenPoint(world);
            const eng::Vec2 target(screen.x, screen.y);
            // Each move turns the camera and shifts the target on screen, so it is projected again
            // until it lies within 2 pixels of the pointer. The first round always moves and
            // steps. After 40 rounds it gives up without reporting it.
            if (attempt > 0 && glm::length(target - eng::Input::MousePosition()) < 2.0f) return;
            input.SetPointerPosition(target);
            Step();
        }
    }
    void PointAtPhone() { PointAt(phone->GetTransform().Position() + eng::Vec3(0.0f, 0.06f, 0.0f)); }
    void Click() {
        input.ClickButton(0);
        Step();
    }
    void PressSpace() {
        input.TapKey(eng::KeyCode::Space);
        Step();
    }
    void AnswerPhone() {
        PointAtPhone();
        Click();
    }
    // Reads through the call that is on: one press reveals a line, the next goes on.
    bool ReadThroughDialogue(float seconds = 60.0f) {
        return RunUntil(
            [this] {
                // Taps only on a fully revealed line with more to come. The last line is left to
                // end by itself, so a dialogue without auto-completion would use up the time
                // limit.
                if (dialogue->IsPlaying() && dialogue->IsLineFullyRevealed() && dialogue->PendingLineCount() > 0) input.TapKey(eng::KeyCode::Space);
                return !dialogue->IsPlaying();
            },
            seconds);
    }
    FocusableObject* PhoneFocus() const { return phone->GetComponent<FocusableObject>(); }

    eng::ScriptedInput& input;
    EventLog events;
    GameFlowController* flow = nullptr;
    PhoneFocusDialogue* phone = nullptr;
    DialogueUIController* dialogue = nullptr;
    TutorialFlowController* tutorial = nullptr;
    eng::Camera* camera = nullptr;
    // Starts as locked, since the subscription is made after the boot: until an event reports the
    // lock released, PlayerMayAct stays false.
    bool inputLocked = true;

private:
    EventSubscription inputLockSubscription;
};
