/*
 * Turns the player's death or enough completed levels into one final end of the run. Both routes
 * meet in EndRun, which locks input, announces the result and leads to DisplayPanel, after a
 * real-time wait if an active controller reports a win. DisplayPanel switches the root on before
 * it starts the mask fade, as the fade needs a running controller. Chosen rewards are counted
 * along the way because the win text subtracts them. Awake fills in missing references before
 * OnEnable hooks up the button.
 */
#include "screens/EndPanelUIController.h"

#include <algorithm>

#include "core/Engine.h"
#include "core/Format.h"
#include "core/Text.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Text.h"

void EndPanelUIController::Awake() {
    if (!endPanelRoot) endPanelRoot = &GetGameObject();
    if (!maskImage) maskImage = endPanelRoot->GetComponentInChildren<eng::Image>(true);
    if (!mainMenuButton) mainMenuButton = endPanelRoot->GetComponentInChildren<eng::Button>(true);
    SetPanelVisible(false);
}

void EndPanelUIController::OnEnable() {
    characterDiedSubscription = GameEventBus::Subscribe(this, &EndPanelUIController::HandleCharacterDied);
    levelProgressChangedSubscription = GameEventBus::Subscribe(this, &EndPanelUIController::HandleLevelProgressChanged);
    roguelikeRewardSelectedSubscription = GameEventBus::Subscribe(this, &EndPanelUIController::HandleRoguelikeRewardSelected);
    if (mainMenuButton) mainMenuButton->onClick.AddListener(this, &EndPanelUIController::ReturnToMainMenu);
}

void EndPanelUIController::OnDisable() {
    characterDiedSubscription.Dispose();
    levelProgressChangedSubscription.Dispose();
    roguelikeRewardSelectedSubscription.Dispose();
    if (mainMenuButton) mainMenuButton->onClick.RemoveListener(this, &EndPanelUIController::ReturnToMainMenu);
    StopRoutine(fadeRoutine);
    StopRoutine(delayedWinPanelRoutine);
}

void EndPanelUIController::HandleCharacterDied(const CharacterDiedEvent& event) {
    if (event.Character == GameCharacter::Player && event.IsFirstDeath) ShowLostPanel();
}

void EndPanelUIController::HandleLevelProgressChanged(const LevelProgressChangedEvent& event) {
    if (event.CompletedLevelCount >= victoryCompletedLevelCount) ShowWinPanel();
}

void EndPanelUIController::HandleRoguelikeRewardSelected(const RoguelikeRewardSelectedEvent&) { ++roguelikeButtonPressedCount; }

void EndPanelUIController::EndRun(bool won) {
    // The first result stands: a death after the win, or another progress event past the target,
    // publishes nothing more.
    if (endShown) return;
    endShown = true;
    GameEventBus::Publish(PlayerInputLockChangedEvent(true));
    GameEventBus::Publish(GameEndedEvent(won));
    if (won && IsActiveAndEnabled()) {
        delayedWinPanelRoutine = StartRoutine(RunDelayedWinPanel());
    } else {
        // A controller that is switched off cannot wait for the win panel: it shows at once.
        DisplayPanel(won);
    }
}

eng::Routine EndPanelUIController::RunDelayedWinPanel() {
    if (winPanelDelay > 0.0f) co_await eng::WaitForSecondsRealtime(winPanelDelay);
    delayedWinPanelRoutine.Clear();
    DisplayPanel(true);
}

void EndPanelUIController::SetPanelVisible(bool visible) {
    if (endPanelRoot) {
        // The controller's own object is not switched off here, since the controller must stay
        // active to hear the events that end the run.
        if (endPanelRoot.Get() != &GetGameObject()) {
            endPanelRoot->SetActive(visible);
        } else if (visible && !endPanelRoot->ActiveSelf()) {
            endPanelRoot->SetActive(true);
        }
    }
    if (maskImage) {
        if (!visible) SetMaskAlpha(0.0f);
        // A mask at alpha 0 can still catch clicks, so it takes them just while the panel is up.
        maskImage->raycastTarget = visible;
    }
    if (!visible) {
        if (lostPanel) lostPanel->SetActive(false);
        if (winPanel) winPanel->SetActive(false);
    }
}

void EndPanelUIController::DisplayPanel(bool won) {
    SetPanelVisible(true);
    if (lostPanel) lostPanel->SetActive(!won);
    if (winPanel) winPanel->SetActive(won);
    // A reward taken costs one rescued member: a family of 5 and 2 rewards give 3, and more
    // rewards than members give 0.
    if (won && rescuedFamilyText)
        rescuedFamilyText->SetText(eng::Format("你救出了{0}位家人", std::max(0, familyCount - roguelikeButtonPressedCount)));
    StopRoutine(fadeRoutine);
    if (IsActiveAndEnabled()) {
        fadeRoutine = StartRoutine(RunMaskFade());
    } else if (maskImage) {
        // No fade without a running controller: the mask takes its final look.
        SetMaskAlpha(1.0f);
        maskImage->raycastTarget = true;
    }
}

void EndPanelUIController::SetMaskAlpha(float alpha) {
    if (maskImage) maskImage->SetAlpha(alpha);
}

// Runs on unscaled time, so it also works at time scale 0. With a duration of 0.8, 0.2 seconds in
// gives t = 0.25; a duration of 0 skips the loop and with it the division.
eng::Routine EndPanelUIController::RunMaskFade() {
    if (!maskImage) co_return;
    const float duration = std::max(0.0f, fadeDuration);
    SetMaskAlpha(0.0f);
    maskImage->raycastTarget = true;
    float elapsed = 0.0f;
    while (elapsed < duration) {
        elapsed += eng::Time::UnscaledDeltaTime();
        const float t = std::clamp(elapsed / duration, 0.0f, 1.0f);
        // A curve may overshoot, so its value is kept within 0 and 1; without a curve the fade is
        // linear.
        SetMaskAlpha(std::clamp(fadeCurve.IsEmpty() ? t : fadeCurve.Evaluate(t), 0.0f, 1.0f));
        co_await eng::NextFrame();
    }
    SetMaskAlpha(1.0f);
    fadeRoutine.Clear();
}

void EndPanelUIController::ReturnToMainMenu() {
    // The time scale outlives a scene load, so a paused or slowed run would carry over into the
    // new scene.
    eng::Time::SetTimeScale(1.0f);
    const std::string& name = eng::Application::ActiveSceneName();
    if (!eng::IsNullOrWhiteSpace(name)) {
        eng::Application::LoadScene(name);
    } else if (eng::Application::ActiveSceneIndex() >= 0) {
        eng::Application::LoadScene(eng::Application::ActiveSceneIndex());
    } else {
        eng::Application::LoadScene(0);
    }
}
