#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineTest.h"
#include "EventLog.h"
#include "flow/GameFlowController.h"
#include "interaction/FocusableObject.h"
#include "items/UsableItem.h"
#include "items/UsableItemCatalog.h"
#include "run/GameGlobalManager.h"
#include "shotgun/ShotGunState.h"
#include "TableScene.h"

// The real table scene, started from its start screen and played through the flow's buttons.
// Tests load the shotgun with a known sequence after a reload (the reload's own order is random)
// and assert on the records the bus carried, in order.
class TableFlowTest : public EngineTest {
protected:
    using K = ShotGunShellKind;

    TableFlowTest() {
        TableScene::Register(engine);
        engine.Boot(TableScene::Name);
        flow = eng::FindFirst<GameFlowController>();
        gun = eng::FindFirst<ShotGunState>();
        run = eng::FindFirst<GameGlobalManager>();
        inputLockSubscription = GameEventBus::Subscribe<PlayerInputLockChangedEvent>(
            [this](const PlayerInputLockChangedEvent& e) { inputLocked = e.Locked; });
        gameEndedSubscription = GameEventBus::Subscribe<GameEndedEvent>([this](const GameEndedEvent&) { gameEnded = true; });
        Step();
        flow->BeginGameFromStartScreen();
    }

    // The player may press a button: the flow is idle in its gameplay state with input unlocked.
    bool PlayerMayAct() const {
        return !gameEnded && !inputLocked && flow->State() == GameFlowController::GameFlowState::Gameplay &&
               !flow->IsActionFlowRunning();
    }
    bool RunUntilPlayerMayAct(float maxSeconds = 120.0f) {
        return engine.RunUntil([this] { return PlayerMayAct() || gameEnded; }, maxSeconds, FrameDelta) && !gameEnded;
    }
    // Reloads, then replaces the random order with `shells`; the enemy's intents for its next
    // turn follow `enemyShootPlayerChance` (1: one shot at the player; 0: two at itself first).
    void ReloadWith(const std::vector<ShotGunShellKind>& shells, float enemyShootPlayerChance = 1.0f) {
        ASSERT_TRUE(RunUntilPlayerMayAct());
        flow->enemyShootPlayerChance = enemyShootPlayerChance;
        GameEventBus::Publish(ReloadButtonClickedEvent{});
        ASSERT_TRUE(RunUntilPlayerMayAct());
        gun->LoadShells(shells);
        events.Clear();
    }
    void Press(const auto& buttonEvent) { GameEventBus::Publish(buttonEvent); }
    // A bought item with this one effect, held in focus and used; returns as its dissolve begins.
    UsableItem* UseItemFromFocus(UsableItem::ItemEffect effect) {
        UsableItem* item = nullptr;
        for (UsableItem* candidate : UsableItemCatalog::CreateTemplates())
            if (candidate->effects == effect) item = candidate;
        EXPECT_NE(item, nullptr);
        if (!item) return nullptr;
        eng::GameObject* copy = eng::Instantiate(item->GetGameObject());
        copy->GetTransform().SetPosition({0.0f, 0.8f, -0.4f});
        auto* used = copy->GetComponent<UsableItem>();
        used->MarkPurchased();
        copy->GetComponent<FocusableObject>()->SetFocused(true);
        StepSeconds(0.6f);
        EXPECT_TRUE(copy->GetComponent<FocusableObject>()->IsFocused());
        events.Clear();
        Press(UseFocusedItemButtonClickedEvent{});
        EXPECT_EQ(events.Count("UsableItemUsedEvent"), 1);
        return used;
    }

    // The record types in publish order.
    std::vector<std::string> Types() const { return events.Types(); }
    // Whether `expected` appears in the log in this order (other records may come between).
    ::testing::AssertionResult InOrder(const std::vector<std::string>& expected) const {
        const std::vector<std::string>& all = Types();
        std::size_t at = 0;
        for (const std::string& type : expected) {
            while (at < all.size() && all[at] != type) ++at;
            if (at == all.size()) return ::testing::AssertionFailure() << "missing or out of order: " << type;
            ++at;
        }
        return ::testing::AssertionSuccess();
    }
    // The JSON of the records of one type whose text contains `part`.
    std::vector<std::string> With(const std::string& type, const std::string& part) const {
        std::vector<std::string> out;
        for (const std::string& json : events.Of(type))
            if (json.find(part) != std::string::npos) out.push_back(json);
        return out;
    }

    EventLog events;
    GameFlowController* flow = nullptr;
    ShotGunState* gun = nullptr;
    GameGlobalManager* run = nullptr;
    bool inputLocked = true;
    bool gameEnded = false;

private:
    EventSubscription inputLockSubscription;
    EventSubscription gameEndedSubscription;
};
