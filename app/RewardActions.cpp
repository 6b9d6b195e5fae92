// Reward commands carried out through the player's hands.
#include "RewardActions.h"

#include <algorithm>
#include <string>

#include "run/GameGlobalManager.h"
#include "screens/RoguelikeRewardButton.h"
#include "screens/RoguelikeRewardChoiceUIController.h"
#include "core/Engine.h"
#include "core/Format.h"

namespace {

// A panel that is found need not be open, so callers also ask IsPanelVisible.
RoguelikeRewardChoiceUIController* Panel() { return eng::FindFirst<RoguelikeRewardChoiceUIController>(true); }

bool PanelOpen() {
    const RoguelikeRewardChoiceUIController* panel = Panel();
    return panel && panel->IsPanelVisible();
}

// Why a press of the button opened nothing, as far as the table shows it.
std::string WhyNothingOpened(const RoguelikeRewardButton& button) {
    const GameGlobalManager* run = eng::FindFirst<GameGlobalManager>();
    const int level = run ? run->CurrentLevel() : 0;
    const std::vector<int>& used = button.UsedLevels();
    // The level limit is tested before health, so when both apply the player is told about the
    // level.
    if (button.limitOncePerLevel && std::find(used.begin(), used.end(), level) != used.end())
        return eng::Format("the reward button was already used on level {0}", level);
    const int health = run ? run->PlayerCurrentHealth() : 0;
    // The maximum itself still qualifies: with a maximum of 2, a player at 3 health gets this
    // reason and a player at 2 does not.
    if (button.requirePlayerHealthAtMostThreshold && health > button.requiredPlayerHealthMaximum)
        return eng::Format("the reward button opens only at {0} health or less; the player has {1}", button.requiredPlayerHealthMaximum,
                           health);
    return "the reward button opened no choice";
}

}  // namespace

// The conditions that can be seen beforehand are checked first, so a hopeless press costs no
// frames.
HandsResult RewardActions::PressRewardButton(PlayerHands& hands, const PlayCommand&) {
    RoguelikeRewardButton* button = eng::FindFirst<RoguelikeRewardButton>();
    if (!button) return HandsResult::Refused("there is no reward button on the table");
    if (PanelOpen()) return HandsResult::Refused("the reward panel is already open");
    if (!button->CanInteract()) return HandsResult::Refused("the reward button has been used for good");
    const HandsResult clicked = hands.Click(button->GetGameObject());
    if (!clicked.Done()) return clicked;
    // Success is judged by the panel and not by the click. It is looked at right after Click
    // returns, so the panel has to become visible during the frames of that click.
    return PanelOpen() ? clicked : HandsResult::Refused(WhyNothingOpened(*button));
}

HandsResult RewardActions::ChooseReward(PlayerHands& hands, const PlayCommand& command) {
    const RoguelikeRewardChoiceUIController* panel = Panel();
    if (!panel || !panel->IsPanelVisible()) return HandsResult::Refused("the reward panel is not open");
    const int offered = static_cast<int>(panel->CurrentRewards().size());
    // Slots count from 1 and match the button names: with two rewards on offer, slot 2 presses
    // "RewardButton2" and slot 3 is refused here with the number offered.
    if (command.slot > offered) return HandsResult::Refused(eng::Format("the reward panel offers {0} rewards, not {1}", offered, command.slot));
    return hands.ClickButton("RewardButton" + std::to_string(command.slot));
}

// Checking the panel first gives a plainer reason than a missing or hidden button would.
HandsResult RewardActions::CancelReward(PlayerHands& hands, const PlayCommand&) {
    if (!PanelOpen()) return HandsResult::Refused("the reward panel is not open");
    return hands.ClickButton("CancelRewardButton");
}
