#pragma once
// Records of the usable items and the shop.
#include "bus/GameRecord.h"
#include "core/Object.h"

class UsableItem;

GAME_REQUEST(UsableItemUseRequest,
             (const eng::Ref<UsableItem>, Item),
             (bool, CanUse, true));  // mutable: a handler vetoes the use by setting false

GAME_EVENT(UsableItemUsedEvent, (eng::Ref<UsableItem>, Item));

// An object that may be focused is leaving play (consumed, moved to the inventory, cleared from the shop).
GAME_EVENT(FocusedTargetRemovedEvent,
           (eng::Ref<eng::Object>, FocusTarget),
           (bool, TriggerItemConsumedEffects, true));  // an item was used up

GAME_EVENT(ShopRefreshRequestedEvent,
           (eng::Ref<eng::Object>, Source),  // the refresh button
           (int, GoldCost));                 // the button's price before any free refresh

GAME_EVENT(ShopRefreshPriceChangedEvent, (int, GoldCost));  // 0 while a free refresh is available on this level
