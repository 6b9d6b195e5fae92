#pragma once
#include "bus/GameEvents.h"
#include "core/GameObject.h"
#include "core/Routine.h"
#include "tween/EaseCurve.h"

namespace eng {
class Button;
class Image;
class Text;
}  // namespace eng

// Ends the run: the lost panel at once on the player's death, the win panel shortly after enough
// levels are completed (with the number of family members rescued). Either way it locks input,
// publishes the game's end and fades its mask in; its button reloads the scene.
class EndPanelUIController : public eng::ComponentBase<EndPanelUIController> {
public:
    eng::Ref<eng::GameObject> endPanelRoot;  // default: this object
    eng::Ref<eng::Image> maskImage;          // default: the first image under the root
    eng::Ref<eng::GameObject> lostPanel;
    eng::Ref<eng::GameObject> winPanel;
    eng::Ref<eng::Text> rescuedFamilyText;
    eng::Ref<eng::Button> mainMenuButton;    // default: the first button under the root
    int victoryCompletedLevelCount = 5;
    int familyCount = 5;
    float winPanelDelay = 1.0f;  // real time
    float fadeDuration = 0.8f;   // real time
    eng::EaseCurve fadeCurve;

    bool IsEndShown() const { return endShown; }
    void ShowLostPanel() { EndRun(false); }
    void ShowWinPanel() { EndRun(true); }
    void ReturnToMainMenu();

    void HandleCharacterDied(const CharacterDiedEvent& event);
    void HandleLevelProgressChanged(const LevelProgressChangedEvent& event);
    void HandleRoguelikeRewardSelected(const RoguelikeRewardSelectedEvent& event);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void EndRun(bool won);
    void SetPanelVisible(bool visible);
    void DisplayPanel(bool won);
    void SetMaskAlpha(float alpha);
    eng::Routine RunDelayedWinPanel();
    eng::Routine RunMaskFade();

    EventSubscription characterDiedSubscription;
    EventSubscription levelProgressChangedSubscription;
    EventSubscription roguelikeRewardSelectedSubscription;
    eng::RoutineHandle fadeRoutine;
    eng::RoutineHandle delayedWinPanelRoutine;
    int roguelikeButtonPressedCount = 0;
    bool endShown = false;
};
