#pragma once
#include <array>
#include <string>
#include <vector>

#include "bus/GameEventBus.h"
#include "bus/GameEvents.h"
#include "core/GameObject.h"

namespace eng {
class Button;
class CanvasGroup;
class Text;
}  // namespace eng

// The screen panel that lists up to three offered rewards, one button each, and a cancel button.
// Choosing publishes the selection; the run state applies it.
class RoguelikeRewardChoiceUIController : public eng::ComponentBase<RoguelikeRewardChoiceUIController> {
public:
    static constexpr int RewardChoiceCount = 3;

    // Authored settings.
    eng::Ref<eng::GameObject> panelRoot;  // the own object when empty
    eng::Ref<eng::Text> firstRewardDescriptionText;
    eng::Ref<eng::Text> secondRewardDescriptionText;
    eng::Ref<eng::Text> thirdRewardDescriptionText;
    eng::Ref<eng::Button> firstRewardButton;
    eng::Ref<eng::Button> secondRewardButton;
    eng::Ref<eng::Button> thirdRewardButton;
    eng::Ref<eng::Button> cancelButton;  // copied from a reward button on initialisation when empty
    std::string cancelButtonText = "取消";
    bool hideOnAwake = true;
    bool hideAfterSelection = true;

    void ShowRewards(const std::vector<RoguelikeRewardInfo>& rewards);
    void Hide();
    void Cancel();
    void SelectFirstReward() { SelectReward(0); }
    void SelectSecondReward() { SelectReward(1); }
    void SelectThirdReward() { SelectReward(2); }
    void SelectReward(int index);

    // Shows the rewards on the first panel in the scene that is inactive, unless one is active
    // (that one heard the offer on the bus).
    static bool TryShowFirstInactiveInScene(const std::vector<RoguelikeRewardInfo>& rewards);

    const std::vector<RoguelikeRewardInfo>& CurrentRewards() const { return currentRewards; }
    int RemainingSelections() const { return remainingSelections; }
    bool IsPanelVisible() const { return panelVisible; }

    void HandleRoguelikeRewardsOffered(const RoguelikeRewardsOfferedEvent& event) { ShowRewards(event.Rewards); }

protected:
    void Awake() override { Initialize(); }
    void OnEnable() override;
    void OnDisable() override;

private:
    void Initialize();
    void BindButtons();
    void UnbindButtons();
    void EnsureCancelButton();
    void ApplyTexts();
    void SetPanelVisible(bool visible);
    void PublishVisibility(bool visible);
    std::array<eng::Text*, RewardChoiceCount> DescriptionTexts() const;
    std::array<eng::Button*, RewardChoiceCount> RewardButtons() const;

    std::vector<RoguelikeRewardInfo> currentRewards;
    EventSubscription roguelikeRewardsOfferedSubscription;
    eng::Ref<eng::CanvasGroup> selfPanelCanvasGroup;
    bool panelRootIsSelf = false;
    bool initialized = false;
    bool buttonsBound = false;
    bool panelVisible = false;
    int remainingSelections = 1;
};
