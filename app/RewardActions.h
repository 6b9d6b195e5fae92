#pragma once
#include "PlayScript.h"
#include "PlayerHands.h"

// The reward commands as a player makes them: the button on the table, then the panel's buttons.
namespace RewardActions {

// Clicks the reward button; refused, with the reason a player would learn, unless the panel opens.
HandsResult PressRewardButton(PlayerHands& hands, const PlayCommand& command);
// Clicks the panel's reward in slot `command.slot` (1 to 3).
HandsResult ChooseReward(PlayerHands& hands, const PlayCommand& command);
// Clicks the panel's cancel button.
HandsResult CancelReward(PlayerHands& hands, const PlayCommand& command);

}  // namespace RewardActions
