/*
 * Gives bus enumerations their text form and fills the text of reward records. The ToString
 * overloads return string literals, so callers never own or free the result, and the enum overload
 * of VisitField picks one by argument type when a record's fields are traced. Two small helpers
 * answer who fired and who was hit from a shot context. The reward constructors take their wording
 * from the catalogue, so an id and its text stay in step unless a caller supplies its own.
 */
#include "bus/GameEvents.h"

#include "core/Text.h"

const char* ToString(GameCharacter value) {
    switch (value) {
        case GameCharacter::Player: return "Player";
        case GameCharacter::Enemy: return "Enemy";
    }
    // Reached when an integer outside the enumerators was cast to the type. Falling back to text
    // instead of null matters because JsonWriter::EnumName builds a std::string from this pointer.
    return "Unknown";
}

const char* ToString(ShotGunFireEffectContext value) {
    switch (value) {
        case ShotGunFireEffectContext::PlayerShootsPlayer: return "PlayerShootsPlayer";
        case ShotGunFireEffectContext::PlayerShootsEnemy: return "PlayerShootsEnemy";
        case ShotGunFireEffectContext::EnemyShootsPlayer: return "EnemyShootsPlayer";
        case ShotGunFireEffectContext::EnemyShootsEnemy: return "EnemyShootsEnemy";
    }
    return "Unknown";
}

const char* ToString(ShotGunMovePurpose value) {
    switch (value) {
        case ShotGunMovePurpose::ReloadMove: return "ReloadMove";
        case ShotGunMovePurpose::ReloadReturn: return "ReloadReturn";
        case ShotGunMovePurpose::ShootAimMove: return "ShootAimMove";
        case ShotGunMovePurpose::EjectMove: return "EjectMove";
        case ShotGunMovePurpose::EjectReturn: return "EjectReturn";
    }
    return "Unknown";
}

const char* ToString(NotificationMessageKind value) {
    switch (value) {
        case NotificationMessageKind::AmmoDepleted: return "AmmoDepleted";
        case NotificationMessageKind::TurnChanged: return "TurnChanged";
        case NotificationMessageKind::Victory: return "Victory";
    }
    return "Unknown";
}

const char* ToString(EnemyTurnIntent value) {
    switch (value) {
        case EnemyTurnIntent::ShootPlayer: return "ShootPlayer";
        case EnemyTurnIntent::ShootSelf: return "ShootSelf";
    }
    return "Unknown";
}

const char* ToString(RoguelikeRewardId value) {
    switch (value) {
        case RoguelikeRewardId::AddGold4: return "AddGold4";
        case RoguelikeRewardId::HealPlayer2: return "HealPlayer2";
        case RoguelikeRewardId::FreeShopRefreshThisLevel: return "FreeShopRefreshThisLevel";
        case RoguelikeRewardId::NextDamagingShellInstantKill: return "NextDamagingShellInstantKill";
        case RoguelikeRewardId::RemoveRandomEnemyTrait: return "RemoveRandomEnemyTrait";
        case RoguelikeRewardId::IncreasePlayerMaxHealth1: return "IncreasePlayerMaxHealth1";
    }
    // Zero has no enumerator, yet a default-constructed RoguelikeRewardInfo holds it, so it is
    // tested as a number: 0 gives "None", while 7 gives "Unknown".
    return static_cast<int>(value) == 0 ? "None" : "Unknown";
}

const char* ToString(EnemyTrait value) {
    switch (value) {
        case EnemyTrait::Regeneration: return "Regeneration";
        case EnemyTrait::Thief: return "Thief";
        case EnemyTrait::Greedy: return "Greedy";
        case EnemyTrait::Demon: return "Demon";
        case EnemyTrait::Frenzy: return "Frenzy";
        case EnemyTrait::DoubleFaced: return "DoubleFaced";
        case EnemyTrait::Magician: return "Magician";
    }
    return "Unknown";
}

const char* ToString(PhoneResponseId value) {
    switch (value) {
        case PhoneResponseId::Default: return "Default";
        case PhoneResponseId::PlayerHealthTooHighForRoguelikeButton: return "PlayerHealthTooHighForRoguelikeButton";
        case PhoneResponseId::RoguelikeButtonAlreadyUsedThisLevel: return "RoguelikeButtonAlreadyUsedThisLevel";
        case PhoneResponseId::PlayerFirstReachedLowHealth: return "PlayerFirstReachedLowHealth";
        case PhoneResponseId::PlayerSelectedRoguelikeReward: return "PlayerSelectedRoguelikeReward";
    }
    return "Unknown";
}

// Compares the underlying number, not the names, so the result depends on the enumerators' order:
// values 0 and 1 give true, 2 and 3 give false. Inserting or reordering contexts changes the
// answer.
bool IsPlayerShot(ShotGunFireEffectContext context) { return static_cast<int>(context) < 2; }

// Looks only at the target of the shot: EnemyShootsPlayer gives Player. Any context not named
// here, even one out of range, counts as hitting the Enemy.
GameCharacter GetHitCharacter(ShotGunFireEffectContext context) {
    return context == ShotGunFireEffectContext::PlayerShootsPlayer || context == ShotGunFireEffectContext::EnemyShootsPlayer
               ? GameCharacter::Player
               : GameCharacter::Enemy;
}

std::string RoguelikeRewardCatalog::GetDescription(RoguelikeRewardId id) {
    switch (id) {
        case RoguelikeRewardId::AddGold4: return "金币数+4";
        case RoguelikeRewardId::HealPlayer2: return "恢复2点生命值";
        case RoguelikeRewardId::FreeShopRefreshThisLevel: return "本次关卡商店免费刷新";
        case RoguelikeRewardId::NextDamagingShellInstantKill: return "下一发造成伤害的子弹一击必杀";
        case RoguelikeRewardId::RemoveRandomEnemyTrait: return "随机清除敌人的一个特性";
        case RoguelikeRewardId::IncreasePlayerMaxHealth1: return "生命值上限+1";
    }
    // An id without an entry yields empty text, not an error, so the constructors below can pass
    // on any id.
    return std::string();
}

RoguelikeRewardInfo::RoguelikeRewardInfo(RoguelikeRewardId id)
    : RewardId(id), Description(RoguelikeRewardCatalog::GetDescription(id)) {}

RoguelikeRewardInfo::RoguelikeRewardInfo(RoguelikeRewardId id, const std::string& description) : RewardId(id) {
    // Text that is not blank is kept exactly as given, without trimming. Id 1 with "  " gets the
    // catalogue text; id 0 with "  " ends up empty.
    Description = eng::IsNullOrWhiteSpace(description) ? RoguelikeRewardCatalog::GetDescription(id) : description;
}
