/*
 * Checks the records that travel on the bus: what the declaring macros generate, which fields
 * handlers may write, what the constructors fill in, and the JSON text. Two sample records
 * declared here try the macros apart from the game's own records. Which fields are const is
 * checked at compile time, so a wrong change there stops the build. Tests that publish use the
 * RequestRecordsTest fixture, while the others build records and read them directly. JSON is
 * compared as whole strings, so field names, field order and number format are all fixed.
 */
#include <gtest/gtest.h>

#include "EngineTest.h"
#include "EventLog.h"
#include "bus/GameEvents.h"
#include "bus/RecordJson.h"

#include <type_traits>

// Records declared the way the catalogue declares its own.
GAME_EVENT(SampleCountedEvent,
           (int, Count),
           (std::string, Label, "none"),
           (float, Scale, 2.0f));
// A const field is set by the publisher and closed to handlers, while a plain one is open for
// their answer. A third element in the brackets is the default, so Result starts at 7 and Base
// must be given.
GAME_REQUEST(SampleModifier,
             (const int, Base),
             (int, Result, 7));

TEST(GameRecord, OneFieldListGivesTheMembersConstructorVisitAndName) {
    EXPECT_STREQ(SampleCountedEvent::TypeName, "SampleCountedEvent");
    // Count has no default and is the one argument needed. The JSON keeps the declared order and
    // writes 2.0f as 2.
    EXPECT_EQ(RecordToJson(SampleCountedEvent(3)), R"({"type":"SampleCountedEvent","Count":3,"Label":"none","Scale":2})");
    SampleCountedEvent full(4, "four", 0.5f);
    EXPECT_EQ(full.Label, "four");
    EXPECT_EQ(RecordToJson(full), R"({"type":"SampleCountedEvent","Count":4,"Label":"four","Scale":0.5})");
    SampleModifier modifier(5);
    EXPECT_EQ(modifier.Result, 7);
    EXPECT_EQ(RecordToJson(modifier), R"({"type":"SampleModifier","Base":5,"Result":7})");
    // Code that tells requests from events at compile time relies on this trait.
    static_assert(IsRequestRecord<SampleModifier> && !IsRequestRecord<SampleCountedEvent>);
    static_assert(!std::is_convertible_v<int, SampleCountedEvent>, "constructors are explicit");
}

// Handlers may change exactly the marked fields of the request records.
template <class T>
constexpr bool IsFixed = std::is_const_v<T>;
// decltype on a member named through its class gives the declared type, const included, without
// needing an object.
static_assert(!IsFixed<decltype(ShotGunShellFiredModifier::ShellKind)> && IsFixed<decltype(ShotGunShellFiredModifier::FireContext)>);
// For a hit, handlers may change the damage but not the shell, the context or the target.
static_assert(IsFixed<decltype(ShotGunHitModifier::ShellKind)> && IsFixed<decltype(ShotGunHitModifier::FireContext)> &&
              IsFixed<decltype(ShotGunHitModifier::Target)> && !IsFixed<decltype(ShotGunHitModifier::Damage)>);
// A handler may refuse the use of an item but cannot swap the item.
static_assert(IsFixed<decltype(UsableItemUseRequest::Item)> && !IsFixed<decltype(UsableItemUseRequest::CanUse)>);
static_assert(!IsFixed<decltype(RoguelikeRewardChoiceCountModifier::ChoiceCount)> &&
              !IsFixed<decltype(RoguelikeRewardSelectionCountModifier::SelectionCount)>);

TEST(RoguelikeRewardCatalog, GivesTheFixedTexts) {
    struct Case {
        int id;
        const char* text;
    };
    // The ids 0 and 7 lie just outside the six rewards and give an empty text instead of an error.
    for (Case c : {Case{0, ""}, Case{1, "金币数+4"}, Case{2, "恢复2点生命值"}, Case{3, "本次关卡商店免费刷新"},
                   Case{4, "下一发造成伤害的子弹一击必杀"}, Case{5, "随机清除敌人的一个特性"}, Case{6, "生命值上限+1"},
                   Case{7, ""}})
        EXPECT_EQ(RoguelikeRewardCatalog::GetDescription(static_cast<RoguelikeRewardId>(c.id)), c.text) << c.id;
}

TEST(RoguelikeRewardInfo, FallsBackToTheCatalogueForBlankDescriptions) {
    // Spaces alone count as blank, just like an empty text or one left out. A text with content is
    // kept as given.
    EXPECT_EQ(RoguelikeRewardInfo(RoguelikeRewardId::FreeShopRefreshThisLevel, "   ").Description, "本次关卡商店免费刷新");
    EXPECT_EQ(RoguelikeRewardInfo(RoguelikeRewardId::AddGold4, "").Description, "金币数+4");
    EXPECT_EQ(RoguelikeRewardInfo(RoguelikeRewardId::AddGold4, "自定义").Description, "自定义");
    EXPECT_EQ(RoguelikeRewardInfo(RoguelikeRewardId::HealPlayer2).Description, "恢复2点生命值");
}

TEST(GameEvents, ConstructorsHaveTheirDefaults) {
    EXPECT_TRUE(CharacterDiedEvent(GameCharacter::Enemy).IsFirstDeath);
    EXPECT_EQ(CharacterHealthChangedEvent(GameCharacter::Player, 3, 4, -1).CharacterName, "");
    ShotGunFiredEvent bare(ShotGunShellKind::Live);
    // The flag tells whether a context was passed. Without one, FireContext still reads
    // PlayerShootsPlayer, which is also a real case, so read the flag before relying on the field.
    EXPECT_FALSE(bare.HasFireContext);
    EXPECT_EQ(bare.FireContext, ShotGunFireEffectContext::PlayerShootsPlayer);
    EXPECT_TRUE(ShotGunFiredEvent(ShotGunShellKind::Live, ShotGunFireEffectContext::EnemyShootsEnemy).HasFireContext);
    SoundEffectRequestedEvent sound("shot");
    // Without a position the optional stays empty, which keeps "no place given" apart from a sound
    // at the origin.
    EXPECT_FALSE(sound.WorldPosition.has_value());
    EXPECT_FLOAT_EQ(sound.VolumeScale, 1.0f);
    EXPECT_TRUE(SoundEffectRequestedEvent("shot", eng::Vec3(1, 2, 3)).WorldPosition.has_value());
    EXPECT_TRUE(FocusedTargetRemovedEvent(nullptr).TriggerItemConsumedEffects);
    // The counts default to 0 even when the state is given as loaded, so a publisher that knows
    // them must pass them.
    ShotGunLoadedStateChangedEvent two(nullptr, true);
    EXPECT_EQ(two.LoadedLiveShellCount, 0);
    EXPECT_EQ(two.LoadedBlankShellCount, 0);
    EXPECT_FALSE(FocusStateChangedEvent(true).FocusTarget);
    DialogueLineRequestedEvent line("Phone", "。。。。");
    EXPECT_FALSE(line.CompleteWhenFullyRevealed);
    EXPECT_FLOAT_EQ(line.CompletionDelay, 0.0f);
    EXPECT_TRUE(UsableItemUseRequest(nullptr).CanUse);
}

TEST(GameEvents, FireContextRules) {
    using C = ShotGunFireEffectContext;
    // This rule looks at who fires, whoever is hit.
    EXPECT_TRUE(IsPlayerShot(C::PlayerShootsPlayer));
    EXPECT_TRUE(IsPlayerShot(C::PlayerShootsEnemy));
    EXPECT_FALSE(IsPlayerShot(C::EnemyShootsPlayer));
    EXPECT_FALSE(IsPlayerShot(C::EnemyShootsEnemy));
    // This one looks at who is hit, whoever fires. The four contexts cover both shooters with both
    // targets.
    EXPECT_EQ(GetHitCharacter(C::PlayerShootsPlayer), GameCharacter::Player);
    EXPECT_EQ(GetHitCharacter(C::EnemyShootsPlayer), GameCharacter::Player);
    EXPECT_EQ(GetHitCharacter(C::PlayerShootsEnemy), GameCharacter::Enemy);
    EXPECT_EQ(GetHitCharacter(C::EnemyShootsEnemy), GameCharacter::Enemy);
    // A value outside the enum falls through to Enemy instead of failing.
    EXPECT_EQ(GetHitCharacter(static_cast<C>(9)), GameCharacter::Enemy);
}

class RequestRecordsTest : public EngineTest {};

TEST_F(RequestRecordsTest, WithoutHandlersThePublishersValueStands) {
    // The publisher puts its own value in first. With nobody subscribed it comes back unchanged,
    // so it also serves as the default answer.
    RoguelikeRewardChoiceCountModifier choices(3);
    GameEventBus::Publish(choices);
    EXPECT_EQ(choices.ChoiceCount, 3);
    UsableItemUseRequest use(nullptr);
    GameEventBus::Publish(use);
    EXPECT_TRUE(use.CanUse);
}

TEST_F(RequestRecordsTest, ListsAreCopiesThatOutliveThePublishersChanges) {
    std::vector<EnemyTurnIntent> plan{EnemyTurnIntent::ShootSelf, EnemyTurnIntent::ShootPlayer};
    std::vector<EnemyTurnIntent> kept;
    struct Keeper {
        std::vector<EnemyTurnIntent>* kept;
        // Copies the list out, because the record is a temporary that is gone once the publishing
        // statement ends.
        void Handle(const EnemyTurnIntentSequenceChangedEvent& e) { *kept = e.Intents; }
    } keeper{&kept};
    auto s = GameEventBus::Subscribe(&keeper, &Keeper::Handle);
    GameEventBus::Publish(EnemyTurnIntentSequenceChangedEvent(plan, 0));
    plan.clear();
    // Emptying the plan after publishing does not reach the copy, which still has both intents.
    EXPECT_EQ(kept.size(), 2u);
}

TEST(RecordJson, WritesEveryFieldUnderItsName) {
    // This test does not use the engine fixture, so it makes an engine of its own before creating
    // a game object.
    eng::Engine engine;
    eng::GameObject* box = eng::CreateGameObject("AmmoBox");
    // A game object is written as its name, here the same word as the field's key. A null pointer
    // becomes a JSON null, so the key is still present.
    EXPECT_EQ(RecordToJson(AmmoBoxSpawnedEvent(box)), R"({"type":"AmmoBoxSpawnedEvent","AmmoBox":"AmmoBox"})");
    EXPECT_EQ(RecordToJson(AmmoBoxSpawnedEvent(nullptr)), R"({"type":"AmmoBoxSpawnedEvent","AmmoBox":null})");
    // Enum values are written by name rather than number, in a list as well.
    EXPECT_EQ(RecordToJson(ShotGunShellsLoadedEvent(nullptr, {ShotGunShellKind::Live, ShotGunShellKind::Electric})),
              R"({"type":"ShotGunShellsLoadedEvent","ShotGunState":null,"ShellKinds":["Live","Electric"]})");
    // A record inside another becomes a nested object; the "type" key stands on the outer one
    // alone.
    EXPECT_EQ(RecordToJson(RoguelikeRewardSelectedEvent(RoguelikeRewardInfo(RoguelikeRewardId::AddGold4), 1)),
              R"({"type":"RoguelikeRewardSelectedEvent","Reward":{"RewardId":"AddGold4","Description":"金币数+4"},"RewardIndex":1})");
    // A vector becomes an array of three numbers, and whole values lose their decimal point.
    EXPECT_EQ(RecordToJson(SoundEffectRequestedEvent("knock", eng::Vec3(1, 0.5f, -2), 0.25f)),
              R"({"type":"SoundEffectRequestedEvent","SoundId":"knock","WorldPosition":[1,0.5,-2],"VolumeScale":0.25})");
    // Quotes and the line break must be escaped. The expected text is a raw string, so its \n is a
    // backslash and a letter, not a real line break. Fields left at their defaults are written
    // too.
    EXPECT_EQ(RecordToJson(DialogueLineRequestedEvent("Phone", "say \"hi\"\n")),
              R"({"type":"DialogueLineRequestedEvent","SpeakerName":"Phone","Text":"say \"hi\"\n","Source":null,"CompleteWhenFullyRevealed":false,"CompletionDelay":0})");
    // A record without fields still carries its type.
    EXPECT_EQ(RecordToJson(ReloadStartedEvent{}), R"({"type":"ReloadStartedEvent"})");
}
