/*
 * Plays the reward choice on the real table, from the button through the panel to the change in
 * the run state. A test first brings the player to a given health, since the button refuses above
 * a limit, then interacts with the button, reads the texts on the panel and clicks one of its
 * buttons. Results are read from the event log and from a snapshot of the run's values. The second
 * fixture narrows the pool to a single reward, so that each one can be chosen for certain and its
 * effect checked.
 */
#include "../flow/TableFlowTest.h"

#include <algorithm>
#include <set>

#include "dialogue/PhoneFocusDialogue.h"
#include "items/ShopRefreshButton.h"
#include "screens/RoguelikeRewardButton.h"
#include "screens/RoguelikeRewardChoiceUIController.h"
#include "ui/Button.h"
#include "ui/CanvasGroup.h"
#include "ui/Text.h"

namespace {

// The reward button on the real table and its panel, pressed and clicked as the player does.
class RewardChoiceTest : public TableFlowTest {
protected:
    // The panel is searched for with true, which includes inactive objects, because it may be
    // hidden at this point. Missing objects are caught in SetUpAtHealth, as ASSERT macros cannot
    // be used in a constructor.
    RewardChoiceTest() : button(eng::FindFirst<RoguelikeRewardButton>()), panel(eng::FindFirst<RoguelikeRewardChoiceUIController>(true)) {}

    // Runs the game until the player may act and sets the health after that. Clearing the log last
    // drops the events of the start and of the health change, so counts in the tests begin at
    // zero.
    void SetUpAtHealth(int health) {
        ASSERT_NE(button, nullptr);
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(RunUntilPlayerMayAct());
        run->SetCharacterHealth(GameCharacter::Player, health);
        events.Clear();
    }
    // The descriptions the panel shows, top to bottom.
    std::vector<std::string> ShownDescriptions() const {
        std::vector<std::string> out;
        // Texts on inactive objects are skipped, so the size of the result is the number of
        // rewards on offer.
        for (const eng::Ref<eng::Text>* text :
             {&panel->firstRewardDescriptionText, &panel->secondRewardDescriptionText, &panel->thirdRewardDescriptionText})
            if ((*text)->GetGameObject().ActiveInHierarchy()) out.push_back((*text)->GetText());
        return out;
    }
    bool PanelShown() const {
        // The panel counts as shown when it is active, fully opaque and catching clicks. Without a
        // CanvasGroup it counts as hidden.
        const auto* group = panel->GetComponent<eng::CanvasGroup>();
        return panel->GetGameObject().ActiveInHierarchy() && group && group->alpha == 1.0f && group->blocksRaycasts;
    }
    // Invoking onClick goes around the pointer, so the button's interactable state is checked here
    // first. The return type is void because the ASSERT macros need it.
    static void Click(eng::Button* uiButton) {
        ASSERT_NE(uiButton, nullptr);
        ASSERT_TRUE(uiButton->IsInteractable());
        uiButton->onClick.Invoke();
    }

    // The run values a reward can change directly. The defaulted comparison covers all four
    // fields, so one EXPECT_EQ also catches a change in a value that should have stayed.
    struct Snapshot {
        int gold, health, maxHealth;
        bool freeRefresh;
        bool operator==(const Snapshot&) const = default;
    };
    Snapshot State() const {
        return {run->PlayerGold(), run->PlayerCurrentHealth(), run->PlayerMaxHealth(), run->HasFreeShopRefreshForCurrentLevel()};
    }

    RoguelikeRewardButton* button;
    RoguelikeRewardChoiceUIController* panel;
};

TEST_F(RewardChoiceTest, AtLowHealthThePanelOffersThreeDifferentRewards) {
    SetUpAtHealth(2);
    EXPECT_FALSE(PanelShown());
    button->Interact();
    EXPECT_TRUE(PanelShown());
    const std::vector<std::string> shown = ShownDescriptions();
    ASSERT_EQ(shown.size(), 3u);
    // A set drops repeated texts, so a size of 3 means three different rewards.
    EXPECT_EQ(std::set<std::string>(shown.begin(), shown.end()).size(), 3u);
    // The panel's list of rewards and its visible texts must agree, matched through the
    // catalogue's descriptions.
    for (const RoguelikeRewardInfo& reward : panel->CurrentRewards())
        EXPECT_NE(std::find(shown.begin(), shown.end(), RoguelikeRewardCatalog::GetDescription(reward.RewardId)), shown.end());
    EXPECT_EQ(panel->cancelButton->GetGameObject().GetComponentInChildren<eng::Text>(true)->GetText(), "取消");
    EXPECT_EQ(events.Of("RoguelikeRewardChoicePanelVisibilityChangedEvent"),
              (std::vector<std::string>{R"({"type":"RoguelikeRewardChoicePanelVisibilityChangedEvent","Visible":true})"}));
    EXPECT_EQ(events.Count("RoguelikeRewardsOfferedEvent"), 1);
}

TEST_F(RewardChoiceTest, TheButtonDoesNothingWhenDeadAndRefusesAboveTheLimit) {
    SetUpAtHealth(0);
    button->Interact();
    EXPECT_FALSE(PanelShown());
    EXPECT_EQ(events.Count("RoguelikeRewardsOfferedEvent"), 0);
    EXPECT_EQ(button->LastRefusal(), PhoneResponseId::Default);  // silently
    // A health of 3 is already too high, while the other tests open the panel at 1 and 2.
    run->SetCharacterHealth(GameCharacter::Player, 3);
    button->Interact();
    EXPECT_FALSE(PanelShown());
    EXPECT_EQ(events.Count("RoguelikeRewardsOfferedEvent"), 0);
    EXPECT_EQ(button->LastRefusal(), PhoneResponseId::PlayerHealthTooHighForRoguelikeButton);
    EXPECT_FALSE(button->IsWaitingForRewardSelection());
    // The telephone on the table rings with the answer.
    const PhoneFocusDialogue* phone = eng::FindFirst<PhoneFocusDialogue>();
    ASSERT_NE(phone, nullptr);
    EXPECT_EQ(phone->PendingResponseId(), PhoneResponseId::PlayerHealthTooHighForRoguelikeButton);
    EXPECT_TRUE(phone->IncomingCallActive());
}

TEST_F(RewardChoiceTest, OneRewardALevelAndTheButtonIsSpentAfterIt) {
    SetUpAtHealth(1);
    button->Interact();
    Click(panel->secondRewardButton.Get());
    EXPECT_FALSE(PanelShown());
    EXPECT_EQ(events.Count("RoguelikeRewardSelectedEvent"), 1);
    EXPECT_TRUE(button->IsUsed());
    EXPECT_FALSE(button->CanInteract());
    EXPECT_FALSE(button->CanHover());

    // Without the once-for-good rule, the same level still refuses a second choice.
    button->interactOnce = false;
    // The reward just taken may have healed the player above the limit, for example from 1 to 3.
    // Health is set back so that the refusal comes from the used level and not from the health
    // check.
    run->SetCharacterHealth(GameCharacter::Player, 1);
    events.Clear();
    button->Interact();
    EXPECT_EQ(events.Count("RoguelikeRewardsOfferedEvent"), 0);
    EXPECT_EQ(button->LastRefusal(), PhoneResponseId::RoguelikeButtonAlreadyUsedThisLevel);
    EXPECT_EQ(eng::FindFirst<PhoneFocusDialogue>()->PendingResponseId(), PhoneResponseId::RoguelikeButtonAlreadyUsedThisLevel);
    // The refused second attempt does not add the level again.
    EXPECT_EQ(button->UsedLevels(), (std::vector<int>{1}));
}

TEST_F(RewardChoiceTest, CancelLeavesEverythingAsItWasAndOffersTheSameAgain) {
    SetUpAtHealth(2);
    const Snapshot before = State();
    button->Interact();
    const std::vector<std::string> first = ShownDescriptions();
    Click(panel->cancelButton.Get());
    EXPECT_FALSE(PanelShown());
    EXPECT_EQ(State(), before);
    EXPECT_EQ(events.Count("RoguelikeRewardSelectedEvent"), 0);
    EXPECT_EQ(events.Count("RoguelikeRewardChoiceCancelledEvent"), 1);
    EXPECT_EQ(events.Of("RoguelikeRewardChoicePanelVisibilityChangedEvent").back(),
              R"({"type":"RoguelikeRewardChoicePanelVisibilityChangedEvent","Visible":false})");
    EXPECT_FALSE(button->IsUsed());
    button->Interact();
    // The offer belongs to the level, so cancelling and asking again cannot be used to draw other
    // rewards.
    EXPECT_EQ(ShownDescriptions(), first);
    // Hiding an already hidden panel announces nothing.
    Click(panel->cancelButton.Get());
    // The count is taken after the panel has closed, so any further event could come only from the
    // extra Hide.
    const int changes = events.Count("RoguelikeRewardChoicePanelVisibilityChangedEvent");
    panel->Hide();
    EXPECT_EQ(events.Count("RoguelikeRewardChoicePanelVisibilityChangedEvent"), changes);
}

TEST_F(RewardChoiceTest, WithTwoSelectionsThePanelStaysForTheSecondAndTheRestMoveUp) {
    SetUpAtHealth(2);
    // The handler answers by writing into the request, which it receives by reference. The
    // subscription is kept in a local so that it stays in force until the test ends.
    EventSubscription doubleFaced = GameEventBus::Subscribe<RoguelikeRewardSelectionCountModifier>(
        [](RoguelikeRewardSelectionCountModifier& request) { request.SelectionCount = 2; });
    button->Interact();
    const std::vector<std::string> offered = ShownDescriptions();
    Click(panel->firstRewardButton.Get());
    EXPECT_TRUE(PanelShown());
    // The taken reward leaves the list and the other two move up, so the second button now holds
    // what was offered third.
    EXPECT_EQ(ShownDescriptions(), (std::vector<std::string>{offered[1], offered[2]}));
    Click(panel->secondRewardButton.Get());
    EXPECT_FALSE(PanelShown());
    const std::vector<std::string> picks = events.Of("RoguelikeRewardSelectedEvent");
    ASSERT_EQ(picks.size(), 2u);
    EXPECT_NE(picks[1].find(offered[2]), std::string::npos);
    // The index is the place in the row at the time of the click: 1 after the move, although the
    // reward was offered at index 2.
    EXPECT_NE(picks[1].find("\"RewardIndex\":1"), std::string::npos);
}

TEST_F(RewardChoiceTest, ThePoolDecidesWhatCanBeOffered) {
    using R = RoguelikeRewardId;
    // The offered field is the number of different rewards the pool can supply, at most three.
    struct Case {
        std::vector<R> pool;
        std::size_t offered;
    };
    const Case cases[] = {
        {{R::AddGold4, R::HealPlayer2}, 2},                        // fewer than three: all of them
        {{R::AddGold4, R::AddGold4, R::HealPlayer2}, 2},           // a repeated id counts once
        {{R::AddGold4, R::AddGold4, R::AddGold4, R::AddGold4}, 1},
    };
    SetUpAtHealth(2);
    for (const Case& c : cases) {
        button->rewardPool = c.pool;
        button->Interact();
        const std::vector<std::string> shown = ShownDescriptions();
        EXPECT_EQ(shown.size(), c.offered);
        EXPECT_EQ(std::set<std::string>(shown.begin(), shown.end()).size(), c.offered);
        for (const RoguelikeRewardInfo& reward : panel->CurrentRewards())
            EXPECT_NE(std::find(c.pool.begin(), c.pool.end(), reward.RewardId), c.pool.end());
        // Cancelling applies no reward, so the player's health stays low enough for the button to
        // open in the next case.
        Click(panel->cancelButton.Get());
        // The offer of a level stays: a new pool shows only on the next level.
        run->SetCurrentLevel(run->CurrentLevel() + 1);
    }
    // The loop has just moved to a level without an offer, so the empty pool is really consulted.
    // The button then leaves the panel closed and logs a warning.
    button->rewardPool.clear();
    button->Interact();
    EXPECT_FALSE(PanelShown());
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "Roguelike reward button has no rewards in its pool."));
}

// Each reward, offered alone, and what it changes when chosen.
class RewardEffectTest : public RewardChoiceTest, public ::testing::WithParamInterface<RoguelikeRewardId> {
protected:
    // With one id in the pool the offer is certain and sits on the first button. The text is
    // checked before the click, so a wrong offer fails here and not in the effect.
    void Choose(RoguelikeRewardId id) {
        button->rewardPool = {id};
        button->Interact();
        ASSERT_EQ(ShownDescriptions(), (std::vector<std::string>{RoguelikeRewardCatalog::GetDescription(id)}));
        Click(panel->firstRewardButton.Get());
    }
};

TEST_P(RewardEffectTest, TheChosenRewardIsApplied) {
    SetUpAtHealth(1);
    const Snapshot before = State();
    Choose(GetParam());
    // Starts from the state before the choice and changes just the field the reward should touch;
    // the comparison then requires the rest to be unchanged.
    Snapshot expected = before;
    switch (GetParam()) {
        case RoguelikeRewardId::AddGold4: expected.gold += 4; break;
        // Health goes from 1 to 3, the full two points.
        case RoguelikeRewardId::HealPlayer2: expected.health = 3; break;
        case RoguelikeRewardId::FreeShopRefreshThisLevel: expected.freeRefresh = true; break;
        case RoguelikeRewardId::IncreasePlayerMaxHealth1: expected.maxHealth += 1; break;
        // Removing a trait and the instant kill leave these values as they are; they are checked
        // separately below.
        default: break;
    }
    EXPECT_EQ(State(), expected);
    if (GetParam() == RoguelikeRewardId::FreeShopRefreshThisLevel) {
        // The price label in the scene must follow the free refresh too, not just the flag in the
        // run state.
        EXPECT_EQ(eng::FindFirst<ShopRefreshButton>()->priceText->GetText(), "0");
    }
    if (GetParam() == RoguelikeRewardId::RemoveRandomEnemyTrait) {
        EXPECT_EQ(events.Count("EnemyTraitRemovedEvent"), 0);  // the first enemy has none
    }
    if (GetParam() == RoguelikeRewardId::NextDamagingShellInstantKill) {
        // The first enemy has more than one point; one live shell now ends it.
        ReloadWith({K::Live, K::Blank, K::Blank});
        const int enemyHealth = run->EnemyCurrentHealth();
        // With at least 2 health an ordinary hit for one point could not bring the enemy to 0.
        ASSERT_GE(enemyHealth, 2);
        Press(ShootEnemyButtonClickedEvent{});
        // Waits for the shot to land, for at most 30 seconds of game time. If nothing happens by
        // then, the health is still above 0 and the check below fails.
        engine.RunUntil([this, enemyHealth] { return run->EnemyCurrentHealth() != enemyHealth; }, 30.0f, FrameDelta);
        EXPECT_EQ(run->EnemyCurrentHealth(), 0);
    }
}

// Runs the test once for each listed id. A new reward is covered only when added here, and its
// ToString text becomes part of the test name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(EveryReward, RewardEffectTest,
                         ::testing::Values(RoguelikeRewardId::AddGold4, RoguelikeRewardId::HealPlayer2,
                                           RoguelikeRewardId::FreeShopRefreshThisLevel, RoguelikeRewardId::NextDamagingShellInstantKill,
                                           RoguelikeRewardId::RemoveRandomEnemyTrait, RoguelikeRewardId::IncreasePlayerMaxHealth1),
                         [](const ::testing::TestParamInfo<RoguelikeRewardId>& info) { return std::string(ToString(info.param)); });

}  // namespace
