// Every reference the table scene wires, checked on the real scene once it has started. The game
// skips a step whose reference is missing, often without a word; this is where a forgotten
// reference shows, named with its component, its object and its field.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "EngineTest.h"
#include "TableScene.h"
#include "flow/GameFlowController.h"
#include "interaction/InspectableItemHoverInteractor.h"
#include "interaction/InteractionUIController.h"
#include "enemy/EnemyTraitVisualSpawner.h"
#include "items/Talisman.h"
#include "items/UsableItem.h"
#include "run/GameGlobalManager.h"
#include "screens/EndPanelUIController.h"
#include "screens/MainPanelView.h"
#include "screens/NotificationScreenController.h"
#include "shotgun/BulletSpawner.h"
#include "shotgun/LevelBulletSpawnConfig.h"
#include "shotgun/ShotGunShellEjectEffectSpawner.h"
#include "shotgun/ShotGunShootEnemyAnimator.h"
#include "sound/BackgroundMusicPlayer.h"
#include "sound/SoundEffectManager.h"

namespace {

// One line per reference left empty.
using Gaps = std::vector<std::string>;

template <class T>
void Check(Gaps& gaps, const std::string& where, const std::string& field, const eng::Ref<T>& ref) {
    if (!ref) gaps.push_back(where + ": " + field + " is empty");
}
// A list the scene fills: it holds something, and nothing in it is empty.
template <class T>
void Check(Gaps& gaps, const std::string& where, const std::string& field, const std::vector<eng::Ref<T>>& refs) {
    if (refs.empty()) gaps.push_back(where + ": " + field + " is an empty list");
    for (std::size_t i = 0; i < refs.size(); ++i) Check(gaps, where, field + "[" + std::to_string(i) + "]", refs[i]);
}

// Some references of one component type, checked on every instance in the scene (inactive ones too).
using Wiring = std::function<void(Gaps&)>;

template <class C>
Wiring OnEach(const char* component, std::function<void(Gaps&, const std::string& where, C&)> check) {
    return [=](Gaps& gaps) {
        const std::vector<C*> all = eng::FindAll<C>(true);
        if (all.empty()) gaps.push_back(std::string("no ") + component + " in the scene");
        for (C* c : all) check(gaps, std::string(component) + " on '" + c->GetGameObject().GetName() + "'", *c);
    };
}

// A field of the component: a reference, or a list of them.
template <class C, class Owner, class Field>
Wiring Wired(const char* component, const char* field, Field Owner::*member) {
    return OnEach<C>(component, [=](Gaps& gaps, const std::string& where, C& c) { Check(gaps, where, field, c.*member); });
}

// A field of every record in a list of the component (slots, level entries, sounds).
template <class C, class Owner, class Item, class ItemOwner, class Field>
Wiring WiredInEach(const char* component, const char* list, std::vector<Item> Owner::*items, const char* field,
                   Field ItemOwner::*member) {
    return OnEach<C>(component, [=](Gaps& gaps, const std::string& where, C& c) {
        const std::vector<Item>& records = c.*items;
        if (records.empty()) gaps.push_back(where + ": " + list + " is an empty list");
        for (std::size_t i = 0; i < records.size(); ++i)
            Check(gaps, where, std::string(list) + "[" + std::to_string(i) + "]." + field, records[i].*member);
    });
}

#define WIRED(Type, field) Wired<Type>(#Type, #field, &Type::field)
#define WIRED_IN_EACH(Type, list, Item, field) WiredInEach<Type>(#Type, #list, &Type::list, #field, &Item::field)

// The shell templates the level data names, which the data loader looked up by name.
Wiring LevelShellTemplates() {
    return OnEach<BulletSpawner>("BulletSpawner", [](Gaps& gaps, const std::string& where, BulletSpawner& spawner) {
        Check(gaps, where, "levelConfig", spawner.levelConfig);
        if (!spawner.levelConfig) return;
        for (const LevelBulletSpawnCombinationSet& set : spawner.levelConfig->levelBulletCombinations)
            for (const BulletSpawnCombination& combination : set.bulletCombinations)
                for (const BulletSpawnEntry& entry : combination.bulletEntries)
                    Check(gaps, where,
                          "levelConfig level " + std::to_string(set.level) + " '" + combination.name + "' bulletTemplate",
                          entry.bulletTemplate);
    });
}

// What the scene sets by hand, through the game's content, or leaves to a lookup by name that
// must find its object. References with a fallback the scene relies on are not listed.
std::vector<Wiring> TableSceneWiring() {
    return {
        WIRED(GameFlowController, shotGun),
        WIRED(GameFlowController, cameraLook),
        WIRED(GameFlowController, cameraMovement),
        WIRED(GameFlowController, enemySpawnParent),
        WIRED(GameFlowController, ammoBoxTemplate),
        WIRED(GameFlowController, startGameUIRoot),
        WIRED(GameFlowController, startGameButton),
        WIRED(GameFlowController, quitGameButton),
        WIRED(GameFlowController, startGameCameraPose),

        // The shoot-player animator borrows these from its twin.
        WIRED(ShotGunShootEnemyAnimator, playerShootsPlayerFireEffect),
        WIRED(ShotGunShootEnemyAnimator, playerShootsEnemyFireEffect),
        WIRED(ShotGunShootEnemyAnimator, enemyShootsPlayerFireEffect),
        WIRED(ShotGunShootEnemyAnimator, enemyShootsEnemyFireEffect),
        WIRED(ShotGunShellEjectEffectSpawner, shellCasingTemplate),

        WIRED(InspectableItemHoverInteractor, interactionUI),
        WIRED(InteractionUIController, itemName),
        WIRED(InteractionUIController, itemDescription),
        WIRED(InteractionUIController, loadButton),
        WIRED(InteractionUIController, useButton),
        WIRED(InteractionUIController, purchaseButton),
        WIRED(InteractionUIController, shootSelection),
        WIRED(InteractionUIController, shootPlayerButton),
        WIRED(InteractionUIController, shootEnemyButton),

        WIRED(GameGlobalManager, defaultEnemyTemplate),
        WIRED(GameGlobalManager, levelRewardConfig),
        WIRED(GameGlobalManager, levelTalismans),
        WIRED(GameGlobalManager, shopItemTemplates),
        WIRED_IN_EACH(GameGlobalManager, levelEnemyTemplates, LevelEnemyTemplateEntry, enemyTemplate),
        WIRED_IN_EACH(GameGlobalManager, shopSlots, ShopItemSlot, itemAnchor),
        WIRED_IN_EACH(GameGlobalManager, playerItemSlots, PlayerItemSlot, itemAnchor),
        WIRED(UsableItem, priceText),
        WIRED(Talisman, lockedMaterial),
        WIRED(Talisman, unlockedMaterial),
        LevelShellTemplates(),

        WIRED(EnemyTraitVisualSpawner, spawnPoints),
        WIRED_IN_EACH(EnemyTraitVisualSpawner, traitVisuals, EnemyTraitVisualSpawner::TraitVisualEntry, visualTemplate),

        WIRED(NotificationScreenController, messageText),
        WIRED(NotificationScreenController, infoRoot),
        WIRED(NotificationScreenController, playerHpInfoRoot),
        WIRED(NotificationScreenController, enemyHpInfoRoot),
        WIRED(NotificationScreenController, victoryGoldText),
        WIRED(NotificationScreenController, victoryMessageTexts),
        WIRED(MainPanelView, goldText),
        WIRED(EndPanelUIController, endPanelRoot),
        WIRED(EndPanelUIController, maskImage),
        WIRED(EndPanelUIController, lostPanel),
        WIRED(EndPanelUIController, winPanel),
        WIRED(EndPanelUIController, rescuedFamilyText),
        WIRED(EndPanelUIController, mainMenuButton),

        WIRED(BackgroundMusicPlayer, musicClip),
        WIRED_IN_EACH(SoundEffectManager, sounds, SoundEffectManager::SoundEffect, clips),
    };
}

class TableSceneWiringTest : public EngineTest {
protected:
    TableSceneWiringTest() {
        TableScene::Register(engine);
        engine.Boot(TableScene::Name);
        Step();  // the shop is stocked before the first frame
    }

    static Gaps FindGaps() {
        Gaps gaps;
        for (const Wiring& check : TableSceneWiring()) check(gaps);
        return gaps;
    }
    static std::string Lines(const Gaps& gaps) {
        std::string text;
        for (const std::string& gap : gaps) text += "\n  " + gap;
        return text;
    }
};

TEST_F(TableSceneWiringTest, EveryReferenceTheSceneWiresIsSet) {
    const Gaps gaps = FindGaps();
    EXPECT_TRUE(gaps.empty()) << "references left empty:" << Lines(gaps);
}

// The check itself: a reference blanked in the started scene, one in a list of records and a
// dead one are each named.
TEST_F(TableSceneWiringTest, NamesTheComponentAndFieldOfAnEmptyReference) {
    auto* flow = eng::FindFirst<GameFlowController>();
    auto* run = eng::FindFirst<GameGlobalManager>();
    auto* end = eng::FindFirst<EndPanelUIController>();
    ASSERT_TRUE(flow && run && end && run->shopSlots.size() > 1);
    flow->startGameButton = nullptr;
    run->shopSlots[1].itemAnchor = nullptr;
    engine.DestroyImmediate(end->lostPanel.Get());
    EXPECT_EQ(FindGaps(), (Gaps{"GameFlowController on 'GameFlow': startGameButton is empty",
                                "GameGlobalManager on 'GameGlobalManager': shopSlots[1].itemAnchor is empty",
                                "EndPanelUIController on 'EndPanelController': lostPanel is empty"}));
}

}  // namespace
