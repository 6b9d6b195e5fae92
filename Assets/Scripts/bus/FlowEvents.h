/*
 * Declares the records that announce how a game proceeds, from its start to its end. Signals have
 * no fields and only say that something happened; the others carry what a handler needs. Longer
 * steps come as pairs, one record for the start or request and one for the completion.
 */
#pragma once
// Records of the game flow: start and end, input lock, the action buttons, the reload, the
// victory settlement and the notifications.
#include <cstdint>
#include <string>

#include "bus/GameRecord.h"
#include "bus/RewardEvents.h"
#include "core/GameObject.h"
#include "core/Object.h"

enum class NotificationMessageKind : std::int32_t { AmmoDepleted = 0, TurnChanged = 1, Victory = 2 };

const char* ToString(NotificationMessageKind value);

// Game flow and input

GAME_SIGNAL_EVENT(GameFlowStartedEvent);

GAME_EVENT(PlayerInputLockChangedEvent, (bool, Locked));

GAME_EVENT(GameEndedEvent, (bool, Won));

// The button records tell which button was clicked and nothing more, so a handler must find the
// focused item elsewhere.
GAME_SIGNAL_EVENT(ReloadButtonClickedEvent);
GAME_SIGNAL_EVENT(ShootPlayerButtonClickedEvent);
GAME_SIGNAL_EVENT(ShootEnemyButtonClickedEvent);
GAME_SIGNAL_EVENT(UseFocusedItemButtonClickedEvent);
GAME_SIGNAL_EVENT(PurchaseFocusedItemButtonClickedEvent);
GAME_SIGNAL_EVENT(ReloadStartedEvent);
GAME_SIGNAL_EVENT(ReloadCompletedEvent);

GAME_EVENT(AmmoBoxSpawnedEvent, (eng::Ref<eng::GameObject>, AmmoBox));

GAME_SIGNAL_EVENT(BulletsSpawnRequestedEvent);
GAME_SIGNAL_EVENT(BulletsSpawnedEvent);

// Victory settlement and notifications

GAME_EVENT(VictorySettlementFlowStartedEvent,
           (VictoryRewardInfo, Reward),
           (std::string, Message));

// Repeats the reward and message of the start record, so a handler needn't have kept them.
GAME_EVENT(VictorySettlementFlowCompletedEvent,
           (VictoryRewardInfo, Reward),
           (std::string, Message));

// The three notification records share the same fields, so the kind identifies the notification at
// each stage.
GAME_EVENT(NotificationFlowStartedEvent,
           (NotificationMessageKind, MessageKind),
           (std::string, Message));

GAME_EVENT(NotificationCameraArrivedEvent,
           (NotificationMessageKind, MessageKind),
           (std::string, Message));

GAME_EVENT(NotificationFlowCompletedEvent,
           (NotificationMessageKind, MessageKind),
           (std::string, Message));
