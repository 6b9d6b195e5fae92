/*
 * Checks talismans: charms that hint at shells after a reload, add healing, or revive the player,
 * along with their locked, disabled and hidden looks. Reload plays a reload through the event bus:
 * the start event makes an unlocked hint charm wait, the gun publishes the loaded shells, and the
 * charm answers with a reveal event or a changed description. Charms hinting at the same load
 * share the set of shells already taken. Most checks read the event log or the texts and materials
 * that a charm leaves on its object.
 */
#include <gtest/gtest.h>

#include <set>

#include "EngineTest.h"
#include "EventLog.h"
#include "interaction/InspectableItem.h"
#include "RunStateHelpers.h"
#include "shotgun/ShotGunState.h"
#include "items/Talisman.h"
#include "physics/BoxCollider.h"
#include "render/Material.h"
#include "render/MeshRenderer.h"
#include "render/Shader.h"

namespace {

using TalismanEffect = Talisman::TalismanEffect;
using K = ShotGunShellKind;
using Kinds = std::vector<ShotGunShellKind>;
using Types = std::vector<std::string>;

class TalismanTest : public EngineTest {
protected:
    // The gun is there before a test makes its first charm. The log is a member, so it is
    // constructed before this body runs.
    TalismanTest() { gun = eng::CreateGameObject("ShotGun")->AddComponent<ShotGunState>(); }

    // A charm with its hover texts, a two-slot renderer and a collider.
    Talisman* MakeCharm(const std::string& name, TalismanEffect effect, bool unlocked = true) {
        // The charm is assembled while inactive, so its item texts, its materials and its effect
        // are in place when it is activated. The lock state is set afterwards through SetUnlocked,
        // which also refreshes the look and texts.
        eng::GameObject* root = eng::CreateGameObject(name);
        root->SetActive(false);
        auto* item = root->AddComponent<InspectableItem>();
        item->SetItemInfo(name + " Name", name + " Description");
        eng::GameObject* model = eng::CreateGameObject("Model", &root->GetTransform());
        auto* renderer = model->AddComponent<eng::MeshRenderer>();
        renderer->SetSharedMaterials({own, own});
        auto* talisman = root->AddComponent<Talisman>();
        talisman->effect = effect;
        talisman->lockedMaterial = locked;
        talisman->unlockedMaterial = bright;
        root->SetActive(true);
        talisman->SetUnlocked(unlocked);
        return talisman;
    }
    // The order matters: a hint is given for shells loaded after the start event, so loading them
    // first would give none.
    void Reload(const Kinds& kinds) {
        GameEventBus::Publish(ReloadStartedEvent{});
        gun->LoadShells(kinds);
        GameEventBus::Publish(ReloadCompletedEvent{});
    }
    std::vector<int> RevealedIndexes() const {
        std::vector<int> indexes;
        for (const std::string& json : events.Of("RevealShotGunShellAtIndexRequestedEvent")) {
            // The searched key is 13 characters long: ten letters, two quotes and a colon. Adding
            // 13 therefore lands on the first digit, and stoi stops at the character after the
            // number.
            const auto at = json.find("\"ShellIndex\":") + 13;
            indexes.push_back(std::stoi(json.substr(at)));
        }
        return indexes;
    }
    static std::string Description(const Talisman* t) { return t->GetComponent<InspectableItem>()->ItemDescription(); }
    static std::string Name(const Talisman* t) { return t->GetComponent<InspectableItem>()->ItemName(); }
    static const std::vector<eng::Ref<eng::Material>>& Materials(const Talisman* t) {
        return t->GetGameObject().GetComponentInChildren<eng::MeshRenderer>()->SharedMaterials();
    }

    eng::Material* own = eng::Material::Create(eng::Shader::Find("Standard"), "Own");
    eng::Material* locked = eng::Material::Create(eng::Shader::Find("Standard"), "Locked");
    eng::Material* bright = eng::Material::Create(eng::Shader::Find("Standard"), "Bright");
    ShotGunState* gun = nullptr;
    EventLog events;
};

}  // namespace

// Of the three shells, index 0 is the current one, which leaves 1 and 2 for two charms. They must
// take both in every reload, in either order; the forty reloads give both orders the chance to
// turn up.
TEST_F(TalismanTest, TwoRevealTalismansNeverHintAtTheSameShellOfOneReload) {
    MakeCharm("Eye", TalismanEffect::RevealRandomFutureShellOnReload);
    MakeCharm("Eye2", TalismanEffect::RevealRandomFutureShellOnReload);
    std::set<std::vector<int>> orders;
    for (int reload = 0; reload < 40; ++reload) {
        events.Clear();
        Reload({K::Live, K::Blank, K::Live});
        std::vector<int> indexes = RevealedIndexes();
        ASSERT_EQ(indexes.size(), 2u);
        EXPECT_NE(indexes[0], indexes[1]);
        EXPECT_EQ(std::set<int>(indexes.begin(), indexes.end()), (std::set<int>{1, 2})) << "never the current shell";
        orders.insert(indexes);
        Step();
    }
    EXPECT_EQ(orders.size(), 2u) << "both orders occur";
    // The blank is at index 1 and the shell at index 2 is live, so the first hint must name Blank
    // exactly when it points at index 1. This ties the published kind to the published index.
    EXPECT_EQ(events.Of("RevealShotGunShellAtIndexRequestedEvent")[0].find("\"ShellKind\":\"Blank\"") != std::string::npos,
              RevealedIndexes()[0] == 1);
}

TEST_F(TalismanTest, AnOffsetBeyondTheShellsRevealsTheLastOne) {
    Talisman* eye = MakeCharm("Eye", TalismanEffect::RevealRandomFutureShellOnReload);
    // An offset of 5 is past the end of three shells, so the reveal falls back to the last index,
    // 2.
    eye->minimumFutureShellOffset = 5;
    Reload({K::Live, K::Blank, K::Healing});
    EXPECT_EQ(events.Of("RevealShotGunShellAtIndexRequestedEvent"),
              (Types{R"({"type":"RevealShotGunShellAtIndexRequestedEvent","ShellIndex":2,"ShellKind":"Healing"})"}));
}

TEST_F(TalismanTest, HintsOfDifferentEffectsShareTheReservedShells) {
    // Made before the Eye because the outcome depends on who picks first: if the Eye could take
    // index 1, no non-blank shell would be left to describe.
    Talisman* dice = MakeCharm("Dice", TalismanEffect::DescribeRandomNonBlankShell);
    MakeCharm("Eye", TalismanEffect::RevealRandomFutureShellOnReload);
    // The only non-blank shell is taken by the description, so the reveal picks the other one.
    Reload({K::Blank, K::Live, K::Blank});
    // Texts count shells from 1 and events from 0, so index 1 reads as "Shell 2", while the reveal
    // below reports index 2.
    EXPECT_EQ(Description(dice), "Dice Description\nShell 2 is not blank.");
    EXPECT_EQ(RevealedIndexes(), (std::vector<int>{2}));
}

TEST_F(TalismanTest, TheDescriptionNamesANonBlankShellOrSaysThereIsNone) {
    Talisman* dice = MakeCharm("Dice", TalismanEffect::DescribeRandomNonBlankShell);
    Reload({K::Blank, K::Blank});
    EXPECT_EQ(Description(dice), "Dice Description\nNo shell can be confirmed as not blank.");
    Reload({K::Blank, K::Healing});
    // The hint replaces the line from the reload before; it is not added below it.
    EXPECT_EQ(Description(dice), "Dice Description\nShell 2 is not blank.");
    // The {0} in the format is filled with the shell's number counted from 1. The single shell
    // here is the current one, so descriptions may name index 0, which the reveals in the first
    // test avoid.
    dice->nonBlankShellDescriptionFormat = "第{0}发子弹不是空包弹。";
    Reload({K::Electric});
    EXPECT_EQ(Description(dice), "Dice Description\n第1发子弹不是空包弹。");
    // An empty load gives no extra line at all, unlike a load of blanks, which gets the sentence
    // that nothing can be confirmed.
    Reload({});
    EXPECT_EQ(Description(dice), "Dice Description");
}

TEST_F(TalismanTest, OnlyTheFirstLoadAfterAReloadStartGivesAHint) {
    MakeCharm("Eye", TalismanEffect::RevealRandomFutureShellOnReload);
    // This charm has the same effect but is locked, so the one reveal counted after the reload is
    // the other charm's, and this one is not left waiting.
    Talisman* lockedEye = MakeCharm("LockedEye", TalismanEffect::RevealRandomFutureShellOnReload, false);
    gun->LoadShells(Kinds{K::Live, K::Blank, K::Live});  // no reload started
    EXPECT_EQ(events.Count("RevealShotGunShellAtIndexRequestedEvent"), 0);
    Reload({K::Live, K::Blank, K::Live, K::Blank});
    EXPECT_EQ(events.Count("RevealShotGunShellAtIndexRequestedEvent"), 1);
    // A swap re-publishes the shells: no new hint.
    GameEventBus::Publish(SwapCurrentAndNextShotGunShellRequestedEvent{});
    // The three loads are the direct one, the reload and the swap. A hint came from the second
    // alone, because the swap finds the charm no longer waiting.
    EXPECT_EQ(events.Count("ShotGunShellsLoadedEvent"), 3);
    EXPECT_EQ(events.Count("RevealShotGunShellAtIndexRequestedEvent"), 1);
    EXPECT_FALSE(lockedEye->IsWaitingForReloadedShells());
}

TEST_F(TalismanTest, AnEnemyDisabledTalismanShowsItAndGivesNothing) {
    Talisman* eye = MakeCharm("Eye", TalismanEffect::RevealRandomFutureShellOnReload);
    GameEventBus::Publish(ReloadStartedEvent{});
    EXPECT_TRUE(eye->IsWaitingForReloadedShells());
    // Disabled between the start of the reload and the loading of the shells: the wait is dropped
    // at once, so the shells that follow bring no reveal.
    eye->DisableByEnemy();
    EXPECT_FALSE(eye->IsWaitingForReloadedShells());
    // A disabled charm keeps its name and loses its description, whereas a locked one hides both.
    // The locked material is used for both states and fills the two material slots.
    EXPECT_EQ(Name(eye), "Eye Name");
    EXPECT_EQ(Description(eye), "被敌人禁用");
    EXPECT_EQ(Materials(eye), (std::vector<eng::Ref<eng::Material>>{locked, locked}));
    gun->LoadShells(Kinds{K::Live, K::Blank});
    EXPECT_EQ(events.Count("RevealShotGunShellAtIndexRequestedEvent"), 0);

    eye->ClearEnemyDisable();
    EXPECT_EQ(Description(eye), "Eye Description");
    EXPECT_EQ(Materials(eye), (std::vector<eng::Ref<eng::Material>>{bright, bright}));
}

TEST_F(TalismanTest, LockedUnlockedAndDisabledLooksAndTexts) {
    Talisman* charm = MakeCharm("Charm", TalismanEffect::FiftyPercentExtraHealing, false);
    EXPECT_EQ(Name(charm), "???");
    EXPECT_EQ(Description(charm), "???\n通过此关解锁。");
    EXPECT_EQ(Materials(charm), (std::vector<eng::Ref<eng::Material>>{locked, locked}));
    charm->SetUnlocked(true);
    EXPECT_EQ(Name(charm), "Charm Name");
    EXPECT_EQ(Description(charm), "Charm Description");
    // Without an unlocked look the charm's own materials come back.
    charm->unlockedMaterial = nullptr;
    // Setting the field changes nothing on the renderer by itself, so the look is applied again by
    // hand.
    charm->ApplyInspectableInfo();
    EXPECT_EQ(Materials(charm), (std::vector<eng::Ref<eng::Material>>{own, own}));
    charm->DisableByEnemy();
    // Locked while still disabled: the text becomes that of a locked charm, and the disable does
    // not wait behind it to return on unlocking.
    charm->SetUnlocked(false);
    EXPECT_FALSE(charm->IsEnemyDisabled()) << "locking clears an enemy disable";
    EXPECT_EQ(Description(charm), "???\n通过此关解锁。");
}

// There is no InspectableItem on this object, so neither the lock nor an explicit refresh touches
// the material, although a locked material is set.
TEST_F(TalismanTest, WithoutADescriptionTargetNothingOfTheLookChanges) {
    eng::GameObject* bare = eng::CreateGameObject("Bare");
    auto* renderer = bare->AddComponent<eng::MeshRenderer>();
    renderer->SetSharedMaterial(own);
    auto* talisman = bare->AddComponent<Talisman>();
    talisman->lockedMaterial = locked;
    talisman->SetUnlocked(false);
    talisman->ApplyInspectableInfo();
    EXPECT_EQ(renderer->SharedMaterial(), own);
}

TEST_F(TalismanTest, AHiddenTalismanCanBeNeitherSeenNorHovered) {
    eng::GameObject* root = eng::CreateGameObject("Charm");
    // Kept inactive until the renderers and the collider are all there, so that the charm can
    // record which of them were enabled to begin with.
    root->SetActive(false);
    auto* shown = root->AddComponent<eng::MeshRenderer>();
    eng::GameObject* glow = eng::CreateGameObject("Glow", &root->GetTransform());
    auto* switchedOff = glow->AddComponent<eng::MeshRenderer>();
    switchedOff->SetEnabled(false);
    glow->SetActive(false);  // recorded all the same
    auto* collider = root->AddComponent<eng::BoxCollider>();
    auto* talisman = root->AddComponent<Talisman>();
    root->SetActive(true);

    talisman->SetDisplayVisible(false);
    EXPECT_FALSE(talisman->IsDisplayVisible());
    EXPECT_FALSE(shown->IsEnabled());
    EXPECT_FALSE(collider->IsEnabled());
    // Showing the charm again restores the recorded states and does not enable everything, so the
    // renderer that was off from the start stays off.
    talisman->SetDisplayVisible(true);
    EXPECT_TRUE(shown->IsEnabled());
    EXPECT_TRUE(collider->IsEnabled());
    EXPECT_FALSE(switchedOff->IsEnabled()) << "as it was when the charm was made";
}

TEST_F(TalismanTest, TheRevivalSavesThePlayerOnceAndTheCharmLooksBroken) {
    GameGlobalManager* run = CreateRunState();
    Talisman* bible = MakeCharm("Bible", TalismanEffect::RevivePlayerOnce);
    // At 1 health a hit of 3 would kill. The revival leaves the player at 1 and no death is
    // published; the next hit of 1 finds it spent, so health reaches 0 and the death event
    // follows.
    run->SetCharacterHealth(GameCharacter::Player, 1);
    events.Clear();
    run->DamageCharacter(GameCharacter::Player, 3);
    EXPECT_EQ(run->PlayerCurrentHealth(), 1);
    EXPECT_EQ(events.Count("CharacterDiedEvent"), 0);
    EXPECT_TRUE(bible->IsRevivalConsumed());
    EXPECT_EQ(Description(bible), "破损的圣经，无法再次触发");
    run->DamageCharacter(GameCharacter::Player, 1);
    EXPECT_EQ(run->PlayerCurrentHealth(), 0);
    EXPECT_EQ(events.Count("CharacterDiedEvent"), 1);
    // Disabled and re-enabled, it stays broken.
    bible->DisableByEnemy();
    bible->ClearEnemyDisable();
    EXPECT_EQ(Description(bible), "破损的圣经，无法再次触发");
}

TEST_F(TalismanTest, ExtraHealingFollowsItsChance) {
    Talisman* charm = MakeCharm("Charm", TalismanEffect::FiftyPercentExtraHealing);
    // A chance of 1 always adds and a chance of 0 never does, which makes these checks exact. With
    // the default amount, 1 becomes 2 and 3 becomes 4, while healing for the enemy passes
    // unchanged.
    charm->extraHealingChance = 1.0f;
    EXPECT_EQ(charm->ModifyHealingAmount(GameCharacter::Player, 1), 2);
    EXPECT_EQ(charm->ModifyHealingAmount(GameCharacter::Enemy, 1), 1);
    EXPECT_EQ(charm->TryApplyExtraHealing(3), 4);
    charm->extraHealingChance = 0.0f;
    EXPECT_EQ(charm->TryApplyExtraHealing(3), 3);
    charm->extraHealingChance = 1.0f;
    // With an amount of 0 the result stays 3 even though the chance is certain.
    charm->extraHealingAmount = 0;
    EXPECT_EQ(charm->TryApplyExtraHealing(3), 3);

    charm->extraHealingAmount = 1;
    charm->extraHealingChance = 0.5f;
    std::set<int> seen;
    // At a chance of one half, 64 draws are enough to expect both results, 1 without the bonus and
    // 2 with it; any other value would make the set differ.
    for (int i = 0; i < 64; ++i) seen.insert(charm->ModifyHealingAmount(GameCharacter::Player, 1));
    EXPECT_EQ(seen, (std::set<int>{1, 2}));
}

TEST_F(TalismanTest, DescriptionsCombineOnlyWhatHasText) {
    EXPECT_EQ(Talisman::CombineDescription("Base", "Extra"), "Base\nExtra");
    // Text made up of spaces counts as empty, so no line break is left dangling before or after
    // the part that remains.
    EXPECT_EQ(Talisman::CombineDescription("Base", "  "), "Base");
    EXPECT_EQ(Talisman::CombineDescription(" ", "Extra"), "Extra");
    EXPECT_EQ(Talisman::CombineDescription("", ""), "");
}
