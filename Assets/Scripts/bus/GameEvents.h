#pragma once
// Every record that travels on the bus, the data records they carry and their enumerations.
// Event records are values handlers only read; request records (derived from RequestRecord) are
// shared objects whose marked fields handlers may overwrite during the publish.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "bus/GameEventBus.h"
#include "shotgun/ShotGunShellKind.h"
#include "core/Math.h"
#include "core/Object.h"
#include "core/Transform.h"

class ShotGunState;
class UsableItem;
class EnemyTraitController;
class InspectableItem;
class PhoneFocusDialogue;

// ---------------------------------------------------------------------------------------------
// Enumerations

enum class GameCharacter : std::int32_t { Player = 0, Enemy = 1 };

enum class ShotGunFireEffectContext : std::int32_t {
    PlayerShootsPlayer = 0,  // the player shoots themself
    PlayerShootsEnemy = 1,
    EnemyShootsPlayer = 2,
    EnemyShootsEnemy = 3,  // the enemy shoots itself
};

enum class ShotGunMovePurpose : std::int32_t { ReloadMove = 0, ReloadReturn = 1, ShootAimMove = 2, EjectMove = 3, EjectReturn = 4 };

enum class NotificationMessageKind : std::int32_t { AmmoDepleted = 0, TurnChanged = 1, Victory = 2 };

enum class EnemyTurnIntent : std::int32_t { ShootPlayer = 0, ShootSelf = 1 };

// There is no 0: it stands for no reward.
enum class RoguelikeRewardId : std::int32_t {
    AddGold4 = 1,
    HealPlayer2 = 2,
    FreeShopRefreshThisLevel = 3,
    NextDamagingShellInstantKill = 4,
    RemoveRandomEnemyTrait = 5,
    IncreasePlayerMaxHealth1 = 6,
};

// The enemy's traits (owned by EnemyTraitController). There is no 0.
enum class EnemyTrait : std::int32_t {
    Regeneration = 1,
    Thief = 2,
    Greedy = 3,
    Demon = 4,
    Frenzy = 5,
    DoubleFaced = 6,
    Magician = 7,
};

// Why the telephone rang (owned by PhoneFocusDialogue). There is no 0.
enum class PhoneResponseId : std::int32_t {
    Default = 1,
    PlayerHealthTooHighForRoguelikeButton = 2,
    RoguelikeButtonAlreadyUsedThisLevel = 3,
    PlayerFirstReachedLowHealth = 4,
    PlayerSelectedRoguelikeReward = 5,
};

const char* ToString(GameCharacter value);
const char* ToString(ShotGunFireEffectContext value);
const char* ToString(ShotGunMovePurpose value);
const char* ToString(NotificationMessageKind value);
const char* ToString(EnemyTurnIntent value);
const char* ToString(RoguelikeRewardId value);
const char* ToString(EnemyTrait value);
const char* ToString(PhoneResponseId value);

// Fire-context rules: PlayerShootsPlayer and PlayerShootsEnemy are player shots;
// PlayerShootsPlayer and EnemyShootsPlayer hit the player, every other value hits the enemy.
bool IsPlayerShot(ShotGunFireEffectContext context);
GameCharacter GetHitCharacter(ShotGunFireEffectContext context);

// ---------------------------------------------------------------------------------------------
// Data records

struct VictoryRewardInfo {
    int CompletedLevel = 0;  // the level just won
    int Gold = 0;            // gold granted for it, never negative

    VictoryRewardInfo() = default;
    VictoryRewardInfo(int completedLevel, int gold) : CompletedLevel(completedLevel), Gold(gold) {}
    void VisitFields(RecordVisitor& v) const {
        VisitField(v, "CompletedLevel", CompletedLevel);
        VisitField(v, "Gold", Gold);
    }
};

struct RoguelikeRewardCatalog {
    // The fixed text for ids 1 to 6; the empty text for any other value.
    static std::string GetDescription(RoguelikeRewardId id);
};

struct RoguelikeRewardInfo {
    RoguelikeRewardId RewardId = static_cast<RoguelikeRewardId>(0);
    std::string Description;  // shown on the reward button

    RoguelikeRewardInfo() = default;
    explicit RoguelikeRewardInfo(RoguelikeRewardId id);
    // A blank description falls back to the catalogue text.
    RoguelikeRewardInfo(RoguelikeRewardId id, const std::string& description);
    void VisitFields(RecordVisitor& v) const {
        VisitField(v, "RewardId", RewardId);
        VisitField(v, "Description", Description);
    }
};

// One line of authored dialogue.
class DialogueLine {
public:
    std::string speakerName;
    std::string text;

    DialogueLine() = default;
    DialogueLine(std::string speaker, std::string lineText) : speakerName(std::move(speaker)), text(std::move(lineText)) {}
    const std::string& SpeakerName() const { return speakerName; }
    const std::string& Text() const { return text; }
    void VisitFields(RecordVisitor& v) const {
        VisitField(v, "SpeakerName", speakerName);
        VisitField(v, "Text", text);
    }
};

// ---------------------------------------------------------------------------------------------
// Request records

struct ShotGunShellFiredModifier : RequestRecord {
    static constexpr const char* TypeName = "ShotGunShellFiredModifier";
    ShotGunShellKind ShellKind;  // mutable: what the flow fires
    const ShotGunFireEffectContext FireContext;

    ShotGunShellFiredModifier(ShotGunShellKind kind, ShotGunFireEffectContext context) : ShellKind(kind), FireContext(context) {}
    void VisitFields(RecordVisitor& v) const {
        VisitField(v, "ShellKind", ShellKind);
        VisitField(v, "FireContext", FireContext);
    }
};

struct ShotGunHitModifier : RequestRecord {
    static constexpr const char* TypeName = "ShotGunHitModifier";
    const ShotGunShellKind ShellKind;
    const ShotGunFireEffectContext FireContext;
    const GameCharacter Target;
    int Damage;  // mutable: the damage applied (raised to 0 if negative)

    ShotGunHitModifier(ShotGunShellKind kind, ShotGunFireEffectContext context, GameCharacter target, int damage)
        : ShellKind(kind), FireContext(context), Target(target), Damage(damage) {}
    void VisitFields(RecordVisitor& v) const {
        VisitField(v, "ShellKind", ShellKind);
        VisitField(v, "FireContext", FireContext);
        VisitField(v, "Target", Target);
        VisitField(v, "Damage", Damage);
    }
};

struct UsableItemUseRequest : RequestRecord {
    static constexpr const char* TypeName = "UsableItemUseRequest";
    const eng::Ref<UsableItem> Item;
    bool CanUse = true;  // mutable: a handler vetoes the use by setting false

    explicit UsableItemUseRequest(eng::Ref<UsableItem> item) : Item(std::move(item)) {}
    void VisitFields(RecordVisitor& v) const {
        VisitField(v, "Item", Item);
        VisitField(v, "CanUse", CanUse);
    }
};

struct RoguelikeRewardChoiceCountModifier : RequestRecord {
    static constexpr const char* TypeName = "RoguelikeRewardChoiceCountModifier";
    int ChoiceCount;  // mutable: the offer size

    explicit RoguelikeRewardChoiceCountModifier(int choiceCount) : ChoiceCount(choiceCount) {}
    void VisitFields(RecordVisitor& v) const { VisitField(v, "ChoiceCount", ChoiceCount); }
};

struct RoguelikeRewardSelectionCountModifier : RequestRecord {
    static constexpr const char* TypeName = "RoguelikeRewardSelectionCountModifier";
    int SelectionCount;  // mutable: how many rewards the player may take

    explicit RoguelikeRewardSelectionCountModifier(int selectionCount) : SelectionCount(selectionCount) {}
    void VisitFields(RecordVisitor& v) const { VisitField(v, "SelectionCount", SelectionCount); }
};

// ---------------------------------------------------------------------------------------------
// Event records

// A record without fields: a pure signal.
#define GAME_SIGNAL_EVENT(Name)                                \
    struct Name {                                              \
        static constexpr const char* TypeName = #Name;         \
        void VisitFields(RecordVisitor&) const {}              \
    }

// Game flow and input

GAME_SIGNAL_EVENT(GameFlowStartedEvent);

struct PlayerInputLockChangedEvent {
    static constexpr const char* TypeName = "PlayerInputLockChangedEvent";
    bool Locked = false;
    explicit PlayerInputLockChangedEvent(bool locked) : Locked(locked) {}
    void VisitFields(RecordVisitor& v) const { VisitField(v, "Locked", Locked); }
};

struct GameEndedEvent {
    static constexpr const char* TypeName = "GameEndedEvent";
    bool Won = false;
    explicit GameEndedEvent(bool won) : Won(won) {}
    void VisitFields(RecordVisitor& v) const { VisitField(v, "Won", Won); }
};

GAME_SIGNAL_EVENT(ReloadButtonClickedEvent);
GAME_SIGNAL_EVENT(ShootPlayerButtonClickedEvent);
GAME_SIGNAL_EVENT(ShootEnemyButtonClickedEvent);
GAME_SIGNAL_EVENT(UseFocusedItemButtonClickedEvent);
GAME_SIGNAL_EVENT(PurchaseFocusedItemButtonClickedEvent);
GAME_SIGNAL_EVENT(ReloadStartedEvent);
GAME_SIGNAL_EVENT(ReloadCompletedEvent);

struct AmmoBoxSpawnedEvent {
    static constexpr const char* TypeName = "AmmoBoxSpawnedEvent";
    eng::Ref<eng::GameObject> AmmoBox;
    explicit AmmoBoxSpawnedEvent(eng::Ref<eng::GameObject> ammoBox) : AmmoBox(std::move(ammoBox)) {}
    void VisitFields(RecordVisitor& v) const { VisitField(v, "AmmoBox", AmmoBox); }
};

GAME_SIGNAL_EVENT(BulletsSpawnRequestedEvent);
GAME_SIGNAL_EVENT(BulletsSpawnedEvent);

// Enemies, levels and run state

struct EnemySpawnRequestedEvent {
    static constexpr const char* TypeName = "EnemySpawnRequestedEvent";
    int Level = 0;
    eng::Ref<eng::Transform> Parent;
    EnemySpawnRequestedEvent(int level, eng::Ref<eng::Transform> parent) : Level(level), Parent(std::move(parent)) {}
    void VisitFields(RecordVisitor& v) const {
        VisitField(v, "Level", Level);
        VisitField(v, "Parent", Parent);
    }
};

struct EnemySpawnedEvent {
    static constexpr const char* TypeName = "EnemySpawnedEvent";
    int Level = 0;
    eng::Ref<eng::GameObject> Enemy;  // absent when no enemy template is configured for the level
    EnemySpawnedEvent(int level, eng::Ref<eng::GameObject> enemy) : Level(level), Enemy(std::move(enemy)) {}
    void VisitFields(RecordVisitor& v) const {
        VisitField(v, "Level", Level);
        VisitField(v, "Enemy", Enemy);
    }
};

struct CharacterHealthChangedEvent {
    static constexpr const char* TypeName = "CharacterHealthChangedEvent";
    GameCharacter Character = GameCharacter::Player;
    int CurrentHealth = 0;
    int MaxHealth = 0;
    int Delta = 0;              // new minus old; 0 when only the maximum changed or on announcement
    std::string CharacterName;  // "Player", or the enemy's display name

    CharacterHealthChangedEvent(GameCharacter character, int currentHealth, int maxHealth, int delta,
                                std::string characterName = std::string())
        : Character(character), CurrentHealth(currentHealth), MaxHealth(maxHealth), Delta(delta),
          CharacterName(std::move(characterName)) {}
    void VisitFields(RecordVisitor& v) const {
        VisitField(v, "Character", Character);
        VisitField(v, "CurrentHealth", CurrentHealth);
        VisitField(v, "MaxHealth", MaxHealth);
        VisitField(v, "Delta", Delta);
        VisitField(v, "CharacterName", CharacterName);
    }
};

struct CharacterDiedEvent {
    static constexpr const char* TypeName = "CharacterDiedEvent";
    GameCharacter Character = GameCharacter::Player;
    bool IsFirstDeath = true;
    explicit CharacterDiedEvent(GameCharacter character, bool isFirstDeath = true)
        : Character(character), IsFirstDeath(isFirstDeath) {}
    void VisitFields(RecordVisitor& v) const {
        VisitField(v, "Character", Character);
        VisitField(v, "IsFirstDeath", IsFirstDeath);
    }
};

struct PlayerGoldChangedEvent {
    static constexpr const char* TypeName = "PlayerGoldChangedEvent";
    int CurrentGold = 0;
    int Delta = 0;  // 0 when the state is only announced
    PlayerGoldChangedEvent(int currentGold, int delta) : CurrentGold(currentGold), Delta(delta) {}
    void VisitFields(RecordVisitor& v) const {
        VisitField(v, "CurrentGold", CurrentGold);
        VisitField(v, "Delta", Delta);
    }
};

struct LevelProgressChangedEvent {
    static constexpr const char* TypeName = "LevelProgressChangedEvent";
    int CurrentLevel = 1;  // 1-based
    int CompletedLevelCount = 0;
    LevelProgressChangedEvent(int currentLevel, int completedLevelCount)
        : CurrentLevel(currentLevel), CompletedLevelCount(completedLevelCount) {}
    void VisitFields(RecordVisitor& v) const {
        VisitField(v, "CurrentLevel", CurrentLevel);
        VisitField(v, "CompletedLevelCount", CompletedLevelCount);
    }
};

struct EnemyTraitRemovedEvent {
    static constexpr const char* TypeName = "EnemyTraitRemovedEvent";
    eng::Ref<EnemyTraitController> TraitController;
    EnemyTrait Trait = EnemyTrait::Regeneration;
    EnemyTraitRemovedEvent(eng::Ref<EnemyTraitController> controller, EnemyTrait trait)
        : TraitController(std::move(controller)), Trait(trait) {}
    void VisitFields(RecordVisitor& v) const {
        VisitField(v, "TraitController", TraitController);
        VisitField(v, "Trait", Trait);
    }
};

struct EnemyTurnIntentSequenceChangedEvent {
    static constexpr const char* TypeName = "EnemyTurnIntentSequenceChangedEvent";
    std::vector<EnemyTurnIntent> Intents;  // a copy of the announced plan
    int NextIntentIndex = 0;               // equals the length when all are done
    EnemyTurnIntentSequenceChangedEvent(std::vector<EnemyTurnIntent> intents, int nextIntentIndex)
        : Intents(std::move(intents)), NextIntentIndex(nextIntentIndex) {}
    void VisitFields(RecordVisitor& v) const {
        VisitField(v, "Intents", Intents);
        VisitField(v, "NextIntentIndex", NextIntentIndex);
    }
};

struct EnemyTurnIntentSequenceExecutionChangedEvent {
    static constexpr const char* TypeName = "EnemyTurnIntentSequenceExecutionChangedEvent";
    bool Active = false;
    explicit EnemyTurnIntentSequenceExecutionChangedEvent(bool active) : Active(active) {}
    void VisitFields(RecordVisitor& v) const { VisitField(v, "Active", Active); }
};

// Shotgun and shells

struct ShotGunShellsLoadedEvent {
    static constexpr const char* TypeName = "ShotGunShellsLoadedEvent";
    eng::Ref<::ShotGunState> ShotGunState;
    std::vector<ShotGunShellKind> ShellKinds;  // the whole loaded sequence, fired shells included
    ShotGunShellsLoadedEvent(eng::Ref<::ShotGunState> state, std::vector<ShotGunShellKind> shellKinds)
        : ShotGunState(std::move(state)), ShellKinds(std::move(shellKinds)) {}
    void VisitFields(RecordVisitor& v) const {
        VisitField(v, "ShotGunState", ShotGunState);
        VisitField(v, "ShellKinds", ShellKinds);
    }
};

struct ShotGunLoadedStateChangedEvent {
    static constexpr const char* TypeName = "ShotGunLoadedStateChangedEvent";
    eng::Ref<::ShotGunState> ShotGunState;
    bool IsLoaded = false;
    int LoadedLiveShellCount = 0;
    int LoadedBlankShellCount = 0;
    ShotGunLoadedStateChangedEvent(eng::Ref<::ShotGunState> state, bool isLoaded, int liveCount = 0, int blankCount = 0)
        : ShotGunState(std::move(state)), IsLoaded(isLoaded), LoadedLiveShellCount(liveCount),
          LoadedBlankShellCount(blankCount) {}
    void VisitFields(RecordVisitor& v) const {
        VisitField(v, "ShotGunState", ShotGunState);
        VisitField(v, "IsLoaded", IsLoaded);
        VisitField(v, "LoadedLiveShellCount", LoadedLiveShellCount);
        VisitField(v, "LoadedBlankShellCount", LoadedBlankShellCount);
    }
};

// One pair per shell pushed into the shotgun by the reload animation.
struct ShotGunShellLoadStartedEvent {
    static constexpr const char* TypeName = "ShotGunShellLoadStartedEvent";
    eng::Ref<eng::Transform> ShotGun;
    int ShellIndex = 0;  // position within the current reload
    int ShellCount = 0;  // shells loaded in this reload
    ShotGunShellLoadStartedEvent(eng::Ref<eng::Transform> shotGun, int shellIndex, int shellCount)
        : ShotGun(std::move(shotGun)), ShellIndex(shellIndex), ShellCount(shellCount) {}
    void VisitFields(RecordVisitor& v) const {
        VisitField(v, "ShotGun", ShotGun);
        VisitField(v, "ShellIndex", ShellIndex);
        VisitField(v, "ShellCount", ShellCount);
    }
};

struct ShotGunShellLoadCompletedEvent {
    static constexpr const char* TypeName = "ShotGunShellLoadCompletedEvent";
    eng::Ref<eng::Transform> ShotGun;
    int ShellIndex = 0;
    int ShellCount = 0;
    ShotGunShellLoadCompletedEvent(eng::Ref<eng::Transform> shotGun, int shellIndex, int shellCount)
        : ShotGun(std::move(shotGun)), ShellIndex(shellIndex), ShellCount(shellCount) {}
    void VisitFields(RecordVisitor& v) const {
        VisitField(v, "ShotGun", ShotGun);
        VisitField(v, "ShellIndex", ShellIndex);
        VisitField(v, "ShellCount", ShellCount);
    }
};

struct ShotGunBoltPulledEvent {
    static constexpr const char* TypeName = "ShotGunBoltPulledEvent";
    eng::Ref<eng::Transform> ShotGun;
    bool EjectsShell = false;
    ShotGunBoltPulledEvent(eng::Ref<eng::Transform> shotGun, bool ejectsShell)
        : ShotGun(std::move(shotGun)), EjectsShell(ejectsShell) {}
    void VisitFields(RecordVisitor& v) const {
        VisitField(v, "ShotGun", ShotGun);
        VisitField(v, "EjectsShell", EjectsShell);
    }
};

struct ShotGunMoveStartedEvent {
    static constexpr const char* TypeName = "ShotGunMoveStartedEvent";
    eng::Ref<eng::Transform> ShotGun;
    ShotGunMovePurpose Purpose = ShotGunMovePurpose::ReloadMove;
    eng::Vec3 FromPosition{0.0f};
    eng::Vec3 ToPosition{0.0f};
    float Duration = 0.0f;
    ShotGunMoveStartedEvent(eng::Ref<eng::Transform> shotGun, ShotGunMovePurpose purpose, eng::Vec3 from, eng::Vec3 to,
                            float duration)
        : ShotGun(std::move(shotGun)), Purpose(purpose), FromPosition(from), ToPosition(to), Duration(duration) {}
    void VisitFields(RecordVisitor& v) const {
        VisitField(v, "ShotGun", ShotGun);
        VisitField(v, "Purpose", Purpose);
        VisitField(v, "FromPosition", FromPosition);
        VisitField(v, "ToPosition", ToPosition);
        VisitField(v, "Duration", Duration);
    }
};

struct ShotGunMoveCompletedEvent {
    static constexpr const char* TypeName = "ShotGunMoveCompletedEvent";
    eng::Ref<eng::Transform> ShotGun;
    ShotGunMovePurpose Purpose = ShotGunMovePurpose::ReloadMove;
    ShotGunMoveCompletedEvent(eng::Ref<eng::Transform> shotGun, ShotGunMovePurpose purpose)
        : ShotGun(std::move(shotGun)), Purpose(purpose) {}
    void VisitFields(RecordVisitor& v) const {
        VisitField(v, "ShotGun", ShotGun);
        VisitField(v, "Purpose", Purpose);
    }
};

// Asks for the visual ejection of a shell casing.
struct ShotGunShellEjectRequestedEvent {
    static constexpr const char* TypeName = "ShotGunShellEjectRequestedEvent";
    ShotGunShellKind ShellKind = ShotGunShellKind::Blank;
    eng::Ref<eng::Transform> ShotGun;
    ShotGunShellEjectRequestedEvent(ShotGunShellKind kind, eng::Ref<eng::Transform> shotGun)
        : ShellKind(kind), ShotGun(std::move(shotGun)) {}
    void VisitFields(RecordVisitor& v) const {
        VisitField(v, "ShellKind", ShellKind);
        VisitField(v, "ShotGun", ShotGun);
    }
};

// The current shell was ejected unfired.
struct ShotGunShellEjectedEvent {
    static constexpr const char* TypeName = "ShotGunShellEjectedEvent";
    ShotGunShellKind ShellKind = ShotGunShellKind::Blank;
    int ShellIndex = 0;  // position in the loaded sequence
    int ShellCount = 0;  // length of the loaded sequence
    ShotGunShellEjectedEvent(ShotGunShellKind kind, int shellIndex, int shellCount)
        : ShellKind(kind), ShellIndex(shellIndex), ShellCount(shellCount) {}
    void VisitFields(RecordVisitor& v) const {
        VisitField(v, "ShellKind", ShellKind);
        VisitField(v, "ShellIndex", ShellIndex);
        VisitField(v, "ShellCount", ShellCount);
    }
};

GAME_SIGNAL_EVENT(RevealCurrentShotGunShellRequestedEvent);

struct RevealShotGunShellAtIndexRequestedEvent {
    static constexpr const char* TypeName = "RevealShotGunShellAtIndexRequestedEvent";
    int ShellIndex = 0;
    ShotGunShellKind ShellKind = ShotGunShellKind::Blank;
    RevealShotGunShellAtIndexRequestedEvent(int shellIndex, ShotGunShellKind kind) : ShellIndex(shellIndex), ShellKind(kind) {}
    void VisitFields(RecordVisitor& v) const {
        VisitField(v, "ShellIndex", ShellIndex);
        VisitField(v, "ShellKind", ShellKind);
    }
};

// A reveal item has finished being consumed, so the reveal flow may go on.
struct RevealCurrentShotGunShellConsumedEvent {
    static constexpr const char* TypeName = "RevealCurrentShotGunShellConsumedEvent";
    eng::Ref<eng::Object> Source;
    explicit RevealCurrentShotGunShellConsumedEvent(eng::Ref<eng::Object> source) : Source(std::move(source)) {}
    void VisitFields(RecordVisitor& v) const { VisitField(v, "Source", Source); }
};

GAME_SIGNAL_EVENT(SwapCurrentAndNextShotGunShellRequestedEvent);
GAME_SIGNAL_EVENT(InvertCurrentShotGunShellRequestedEvent);

struct EjectCurrentShotGunShellRequestedEvent {
    static constexpr const char* TypeName = "EjectCurrentShotGunShellRequestedEvent";
    eng::Ref<eng::Object> Source;
    explicit EjectCurrentShotGunShellRequestedEvent(eng::Ref<eng::Object> source) : Source(std::move(source)) {}
    void VisitFields(RecordVisitor& v) const { VisitField(v, "Source", Source); }
};

// Shots and hits

GAME_SIGNAL_EVENT(ShootPlayerStartedEvent);
GAME_SIGNAL_EVENT(ShootPlayerCompletedEvent);
GAME_SIGNAL_EVENT(ShootEnemyStartedEvent);
GAME_SIGNAL_EVENT(ShootEnemyCompletedEvent);

// Receivers check HasFireContext before trusting FireContext.
struct ShotGunFiredEvent {
    static constexpr const char* TypeName = "ShotGunFiredEvent";
    ShotGunShellKind ShellKind = ShotGunShellKind::Blank;
    ShotGunFireEffectContext FireContext = ShotGunFireEffectContext::PlayerShootsPlayer;
    bool HasFireContext = false;
    explicit ShotGunFiredEvent(ShotGunShellKind kind) : ShellKind(kind) {}
    ShotGunFiredEvent(ShotGunShellKind kind, ShotGunFireEffectContext context, bool hasFireContext = true)
        : ShellKind(kind), FireContext(context), HasFireContext(hasFireContext) {}
    void VisitFields(RecordVisitor& v) const {
        VisitField(v, "ShellKind", ShellKind);
        VisitField(v, "FireContext", FireContext);
        VisitField(v, "HasFireContext", HasFireContext);
    }
};

struct ShotGunHitResolvedEvent {
    static constexpr const char* TypeName = "ShotGunHitResolvedEvent";
    ShotGunShellKind ShellKind = ShotGunShellKind::Blank;
    ShotGunFireEffectContext FireContext = ShotGunFireEffectContext::PlayerShootsPlayer;
    GameCharacter Target = GameCharacter::Player;
    int Damage = 0;  // the base damage of the kind
    ShotGunHitResolvedEvent(ShotGunShellKind kind, ShotGunFireEffectContext context, GameCharacter target, int damage)
        : ShellKind(kind), FireContext(context), Target(target), Damage(damage) {}
    void VisitFields(RecordVisitor& v) const {
        VisitField(v, "ShellKind", ShellKind);
        VisitField(v, "FireContext", FireContext);
        VisitField(v, "Target", Target);
        VisitField(v, "Damage", Damage);
    }
};

struct ShotGunHitAppliedEvent {
    static constexpr const char* TypeName = "ShotGunHitAppliedEvent";
    ShotGunShellKind ShellKind = ShotGunShellKind::Blank;
    ShotGunFireEffectContext FireContext = ShotGunFireEffectContext::PlayerShootsPlayer;
    GameCharacter Target = GameCharacter::Player;
    int Damage = 0;  // actually applied, never negative
    ShotGunHitAppliedEvent(ShotGunShellKind kind, ShotGunFireEffectContext context, GameCharacter target, int damage)
        : ShellKind(kind), FireContext(context), Target(target), Damage(damage) {}
    void VisitFields(RecordVisitor& v) const {
        VisitField(v, "ShellKind", ShellKind);
        VisitField(v, "FireContext", FireContext);
        VisitField(v, "Target", Target);
        VisitField(v, "Damage", Damage);
    }
};

GAME_SIGNAL_EVENT(PlayerHitScreenEffectStartedEvent);
GAME_SIGNAL_EVENT(PlayerHitScreenEffectCompletedEvent);

// Items and shop

struct UsableItemUsedEvent {
    static constexpr const char* TypeName = "UsableItemUsedEvent";
    eng::Ref<UsableItem> Item;
    explicit UsableItemUsedEvent(eng::Ref<UsableItem> item) : Item(std::move(item)) {}
    void VisitFields(RecordVisitor& v) const { VisitField(v, "Item", Item); }
};

// An object that may be focused is leaving play (consumed, moved to the inventory, cleared from the shop).
struct FocusedTargetRemovedEvent {
    static constexpr const char* TypeName = "FocusedTargetRemovedEvent";
    eng::Ref<eng::Object> FocusTarget;
    bool TriggerItemConsumedEffects = true;  // an item was used up
    explicit FocusedTargetRemovedEvent(eng::Ref<eng::Object> target, bool triggerItemConsumedEffects = true)
        : FocusTarget(std::move(target)), TriggerItemConsumedEffects(triggerItemConsumedEffects) {}
    void VisitFields(RecordVisitor& v) const {
        VisitField(v, "FocusTarget", FocusTarget);
        VisitField(v, "TriggerItemConsumedEffects", TriggerItemConsumedEffects);
    }
};

struct ShopRefreshRequestedEvent {
    static constexpr const char* TypeName = "ShopRefreshRequestedEvent";
    eng::Ref<eng::Object> Source;  // the refresh button
    int GoldCost = 0;              // the button's price before any free refresh
    ShopRefreshRequestedEvent(eng::Ref<eng::Object> source, int goldCost) : Source(std::move(source)), GoldCost(goldCost) {}
    void VisitFields(RecordVisitor& v) const {
        VisitField(v, "Source", Source);
        VisitField(v, "GoldCost", GoldCost);
    }
};

struct ShopRefreshPriceChangedEvent {
    static constexpr const char* TypeName = "ShopRefreshPriceChangedEvent";
    int GoldCost = 0;  // 0 while a free refresh is available on this level
    explicit ShopRefreshPriceChangedEvent(int goldCost) : GoldCost(goldCost) {}
    void VisitFields(RecordVisitor& v) const { VisitField(v, "GoldCost", GoldCost); }
};

// Roguelike rewards

struct RoguelikeRewardsOfferedEvent {
    static constexpr const char* TypeName = "RoguelikeRewardsOfferedEvent";
    std::vector<RoguelikeRewardInfo> Rewards;
    explicit RoguelikeRewardsOfferedEvent(std::vector<RoguelikeRewardInfo> rewards) : Rewards(std::move(rewards)) {}
    void VisitFields(RecordVisitor& v) const { VisitField(v, "Rewards", Rewards); }
};

struct RoguelikeRewardSelectedEvent {
    static constexpr const char* TypeName = "RoguelikeRewardSelectedEvent";
    RoguelikeRewardInfo Reward;
    int RewardIndex = 0;  // position in the panel
    RoguelikeRewardSelectedEvent(RoguelikeRewardInfo reward, int rewardIndex) : Reward(std::move(reward)), RewardIndex(rewardIndex) {}
    void VisitFields(RecordVisitor& v) const {
        VisitField(v, "Reward", Reward);
        VisitField(v, "RewardIndex", RewardIndex);
    }
};

GAME_SIGNAL_EVENT(RoguelikeRewardChoiceCancelledEvent);

struct RoguelikeRewardChoicePanelVisibilityChangedEvent {
    static constexpr const char* TypeName = "RoguelikeRewardChoicePanelVisibilityChangedEvent";
    bool Visible = false;
    explicit RoguelikeRewardChoicePanelVisibilityChangedEvent(bool visible) : Visible(visible) {}
    void VisitFields(RecordVisitor& v) const { VisitField(v, "Visible", Visible); }
};

// Victory and notifications

struct VictoryRewardGrantedEvent {
    static constexpr const char* TypeName = "VictoryRewardGrantedEvent";
    VictoryRewardInfo Reward;
    explicit VictoryRewardGrantedEvent(VictoryRewardInfo reward) : Reward(reward) {}
    void VisitFields(RecordVisitor& v) const { VisitField(v, "Reward", Reward); }
};

struct VictorySettlementFlowStartedEvent {
    static constexpr const char* TypeName = "VictorySettlementFlowStartedEvent";
    VictoryRewardInfo Reward;
    std::string Message;
    VictorySettlementFlowStartedEvent(VictoryRewardInfo reward, std::string message) : Reward(reward), Message(std::move(message)) {}
    void VisitFields(RecordVisitor& v) const {
        VisitField(v, "Reward", Reward);
        VisitField(v, "Message", Message);
    }
};

struct VictorySettlementFlowCompletedEvent {
    static constexpr const char* TypeName = "VictorySettlementFlowCompletedEvent";
    VictoryRewardInfo Reward;
    std::string Message;
    VictorySettlementFlowCompletedEvent(VictoryRewardInfo reward, std::string message) : Reward(reward), Message(std::move(message)) {}
    void VisitFields(RecordVisitor& v) const {
        VisitField(v, "Reward", Reward);
        VisitField(v, "Message", Message);
    }
};

struct NotificationFlowStartedEvent {
    static constexpr const char* TypeName = "NotificationFlowStartedEvent";
    NotificationMessageKind MessageKind = NotificationMessageKind::AmmoDepleted;
    std::string Message;
    NotificationFlowStartedEvent(NotificationMessageKind kind, std::string message) : MessageKind(kind), Message(std::move(message)) {}
    void VisitFields(RecordVisitor& v) const {
        VisitField(v, "MessageKind", MessageKind);
        VisitField(v, "Message", Message);
    }
};

struct NotificationCameraArrivedEvent {
    static constexpr const char* TypeName = "NotificationCameraArrivedEvent";
    NotificationMessageKind MessageKind = NotificationMessageKind::AmmoDepleted;
    std::string Message;
    NotificationCameraArrivedEvent(NotificationMessageKind kind, std::string message) : MessageKind(kind), Message(std::move(message)) {}
    void VisitFields(RecordVisitor& v) const {
        VisitField(v, "MessageKind", MessageKind);
        VisitField(v, "Message", Message);
    }
};

struct NotificationFlowCompletedEvent {
    static constexpr const char* TypeName = "NotificationFlowCompletedEvent";
    NotificationMessageKind MessageKind = NotificationMessageKind::AmmoDepleted;
    std::string Message;
    NotificationFlowCompletedEvent(NotificationMessageKind kind, std::string message) : MessageKind(kind), Message(std::move(message)) {}
    void VisitFields(RecordVisitor& v) const {
        VisitField(v, "MessageKind", MessageKind);
        VisitField(v, "Message", Message);
    }
};

// Focus and interaction

struct SceneInteractableClickedEvent {
    static constexpr const char* TypeName = "SceneInteractableClickedEvent";
    eng::Ref<eng::Transform> HitTransform;
    eng::Ref<eng::Object> InteractableOwner;  // absent when the interactable is not an engine object
    SceneInteractableClickedEvent(eng::Ref<eng::Transform> hitTransform, eng::Ref<eng::Object> owner)
        : HitTransform(std::move(hitTransform)), InteractableOwner(std::move(owner)) {}
    void VisitFields(RecordVisitor& v) const {
        VisitField(v, "HitTransform", HitTransform);
        VisitField(v, "InteractableOwner", InteractableOwner);
    }
};

struct InspectableHoveredEvent {
    static constexpr const char* TypeName = "InspectableHoveredEvent";
    eng::Ref<InspectableItem> Item;
    explicit InspectableHoveredEvent(eng::Ref<InspectableItem> item) : Item(std::move(item)) {}
    void VisitFields(RecordVisitor& v) const { VisitField(v, "Item", Item); }
};

GAME_SIGNAL_EVENT(InspectableHoverClearedEvent);

struct FocusStateChangedEvent {
    static constexpr const char* TypeName = "FocusStateChangedEvent";
    bool Focused = false;
    eng::Ref<eng::Object> FocusTarget;
    explicit FocusStateChangedEvent(bool focused, eng::Ref<eng::Object> target = nullptr)
        : Focused(focused), FocusTarget(std::move(target)) {}
    void VisitFields(RecordVisitor& v) const {
        VisitField(v, "Focused", Focused);
        VisitField(v, "FocusTarget", FocusTarget);
    }
};

struct ObjectFocusStartedEvent {
    static constexpr const char* TypeName = "ObjectFocusStartedEvent";
    eng::Ref<eng::Object> FocusTarget;
    explicit ObjectFocusStartedEvent(eng::Ref<eng::Object> target) : FocusTarget(std::move(target)) {}
    void VisitFields(RecordVisitor& v) const { VisitField(v, "FocusTarget", FocusTarget); }
};

struct ObjectFocusEndedEvent {
    static constexpr const char* TypeName = "ObjectFocusEndedEvent";
    eng::Ref<eng::Object> FocusTarget;
    explicit ObjectFocusEndedEvent(eng::Ref<eng::Object> target) : FocusTarget(std::move(target)) {}
    void VisitFields(RecordVisitor& v) const { VisitField(v, "FocusTarget", FocusTarget); }
};

struct FocusExitRequestedEvent {
    static constexpr const char* TypeName = "FocusExitRequestedEvent";
    eng::Ref<eng::Object> FocusTarget;
    explicit FocusExitRequestedEvent(eng::Ref<eng::Object> target) : FocusTarget(std::move(target)) {}
    void VisitFields(RecordVisitor& v) const { VisitField(v, "FocusTarget", FocusTarget); }
};

// While Active, Target (the ringing telephone) is the only interaction target.
struct ExclusiveInteractionTargetChangedEvent {
    static constexpr const char* TypeName = "ExclusiveInteractionTargetChangedEvent";
    eng::Ref<eng::Object> Target;
    bool Active = false;
    ExclusiveInteractionTargetChangedEvent(eng::Ref<eng::Object> target, bool active) : Target(std::move(target)), Active(active) {}
    void VisitFields(RecordVisitor& v) const {
        VisitField(v, "Target", Target);
        VisitField(v, "Active", Active);
    }
};

// Dialogue and telephone

struct DialogueLineRequestedEvent {
    static constexpr const char* TypeName = "DialogueLineRequestedEvent";
    std::string SpeakerName;
    std::string Text;
    eng::Ref<eng::Object> Source;
    bool CompleteWhenFullyRevealed = false;
    float CompletionDelay = 0.0f;
    DialogueLineRequestedEvent(std::string speaker, std::string text, eng::Ref<eng::Object> source = nullptr,
                               bool completeWhenFullyRevealed = false, float completionDelay = 0.0f)
        : SpeakerName(std::move(speaker)), Text(std::move(text)), Source(std::move(source)),
          CompleteWhenFullyRevealed(completeWhenFullyRevealed), CompletionDelay(completionDelay) {}
    void VisitFields(RecordVisitor& v) const {
        VisitField(v, "SpeakerName", SpeakerName);
        VisitField(v, "Text", Text);
        VisitField(v, "Source", Source);
        VisitField(v, "CompleteWhenFullyRevealed", CompleteWhenFullyRevealed);
        VisitField(v, "CompletionDelay", CompletionDelay);
    }
};

struct DialogueSequenceRequestedEvent {
    static constexpr const char* TypeName = "DialogueSequenceRequestedEvent";
    std::vector<DialogueLine> Lines;
    eng::Ref<eng::Object> Source;
    bool CompleteWhenFullyRevealed = false;
    float CompletionDelay = 0.0f;
    explicit DialogueSequenceRequestedEvent(std::vector<DialogueLine> lines, eng::Ref<eng::Object> source = nullptr,
                                            bool completeWhenFullyRevealed = false, float completionDelay = 0.0f)
        : Lines(std::move(lines)), Source(std::move(source)), CompleteWhenFullyRevealed(completeWhenFullyRevealed),
          CompletionDelay(completionDelay) {}
    void VisitFields(RecordVisitor& v) const {
        VisitField(v, "Lines", Lines);
        VisitField(v, "Source", Source);
        VisitField(v, "CompleteWhenFullyRevealed", CompleteWhenFullyRevealed);
        VisitField(v, "CompletionDelay", CompletionDelay);
    }
};

struct DialogueLineStartedEvent {
    static constexpr const char* TypeName = "DialogueLineStartedEvent";
    eng::Ref<eng::Object> Source;
    DialogueLine Line;
    int LineIndex = 0;
    DialogueLineStartedEvent(eng::Ref<eng::Object> source, DialogueLine line, int lineIndex)
        : Source(std::move(source)), Line(std::move(line)), LineIndex(lineIndex) {}
    void VisitFields(RecordVisitor& v) const {
        VisitField(v, "Source", Source);
        VisitField(v, "Line", Line);
        VisitField(v, "LineIndex", LineIndex);
    }
};

struct DialogueCompletedEvent {
    static constexpr const char* TypeName = "DialogueCompletedEvent";
    eng::Ref<eng::Object> Source;
    explicit DialogueCompletedEvent(eng::Ref<eng::Object> source) : Source(std::move(source)) {}
    void VisitFields(RecordVisitor& v) const { VisitField(v, "Source", Source); }
};

struct PhoneDialogueCompletedEvent {
    static constexpr const char* TypeName = "PhoneDialogueCompletedEvent";
    eng::Ref<PhoneFocusDialogue> Phone;
    PhoneResponseId ResponseId = PhoneResponseId::Default;
    eng::Ref<eng::Object> DialogueSource;
    PhoneDialogueCompletedEvent(eng::Ref<PhoneFocusDialogue> phone, PhoneResponseId responseId, eng::Ref<eng::Object> dialogueSource)
        : Phone(std::move(phone)), ResponseId(responseId), DialogueSource(std::move(dialogueSource)) {}
    void VisitFields(RecordVisitor& v) const {
        VisitField(v, "Phone", Phone);
        VisitField(v, "ResponseId", ResponseId);
        VisitField(v, "DialogueSource", DialogueSource);
    }
};

// Sound

struct SoundEffectRequestedEvent {
    static constexpr const char* TypeName = "SoundEffectRequestedEvent";
    std::string SoundId;
    std::optional<eng::Vec3> WorldPosition;  // absent: not positioned in the world
    float VolumeScale = 1.0f;
    explicit SoundEffectRequestedEvent(std::string soundId, std::optional<eng::Vec3> worldPosition = std::nullopt,
                                       float volumeScale = 1.0f)
        : SoundId(std::move(soundId)), WorldPosition(worldPosition), VolumeScale(volumeScale) {}
    void VisitFields(RecordVisitor& v) const {
        VisitField(v, "SoundId", SoundId);
        VisitField(v, "WorldPosition", WorldPosition);
        VisitField(v, "VolumeScale", VolumeScale);
    }
};

#undef GAME_SIGNAL_EVENT
