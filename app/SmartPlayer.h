#pragma once
// The thoughtful autoplay player: it counts the shells it saw, uses what reveals showed, reads the
// enemy's announced plan, buys items it can use and uses them when they pay. It only decides; the
// player's hands carry the command out like a script line.
#include <set>
#include <string>

#include "PlayScript.h"
#include "PlayerHands.h"
#include "ShellKnowledge.h"
#include "items/UsableItem.h"

class GameGlobalManager;

class SmartPlayer {
public:
    SmartPlayer();

    // The next command, for a moment when the player may act.
    PlayCommand Choose();
    // How the command went: a refused one is not tried again before the next shot.
    void Performed(const PlayCommand& command, const HandsResult& result);

private:
    using Effect = UsableItem::ItemEffect;
    struct Reading;  // the table as it looks now

    bool TryReward(const Reading& table, PlayCommand& command);
    static int RewardValue(RoguelikeRewardId reward, const Reading& table);
    bool TryShop(const Reading& table, PlayCommand& command);
    bool TryUseBeforeDeciding(const Reading& table, PlayCommand& command);
    bool TryUseBeforeShootingEnemy(const Reading& table, PlayCommand& command);
    bool ShouldShootEnemy(const Reading& table) const;
    // An owned item with the effect that may be used now, as a use command.
    bool TryUse(Effect effect, PlayCommand& command);
    static int BuyValue(const UsableItem& item, const Reading& table);
    int OwnedWith(Effect effect) const;
    static PlayCommand Command(PlayCommand::Kind kind, const std::string& name = {});

    ShellKnowledge shells;
    std::set<std::string> refusedThisTurn;  // command texts
    int usesThisLevel = 0;
    int level = 1;
    bool instantKillPending = false;
    EventSubscription usableItemUsedSubscription;
    EventSubscription roguelikeRewardSelectedSubscription;
    EventSubscription shotGunHitAppliedSubscription;
    EventSubscription levelProgressChangedSubscription;
};
