/*
 * Takes a reward offer from the event bus, fills up to three slots with it and turns button clicks
 * into published selections or a cancellation. ShowRewards stores the offer, asks the bus how many
 * picks are allowed and opens the panel; SelectReward and Cancel then shrink or empty the same
 * list, and ApplyTexts redraws the slots from it. Showing and hiding go through SetPanelVisible,
 * which keeps the visible flag and its event in step. Setup can run from Awake or from the first
 * show or hide, so it tolerates being repeated.
 */
#include "screens/RoguelikeRewardChoiceUIController.h"

#include <algorithm>

#include "interaction/UIButtonHoverOutline.h"
#include "core/Engine.h"
#include "ui/Button.h"
#include "ui/CanvasGroup.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"

namespace {

constexpr float CancelButtonGap = 16.0f;

// Reuses a group already on the object, so its other settings stay and no second one is added.
eng::CanvasGroup& GroupOn(eng::GameObject& object) {
    if (auto* group = object.GetComponent<eng::CanvasGroup>()) return *group;
    return *object.AddComponent<eng::CanvasGroup>();
}

}  // namespace

void RoguelikeRewardChoiceUIController::Initialize() {
    if (!panelRoot) panelRoot = &GetGameObject();
    if (!initialized) {
        initialized = true;
        // Decides how hiding works later: a panel that is its own root is faded through a canvas
        // group, any other root is switched off.
        panelRootIsSelf = panelRoot.Get() == &GetGameObject();
        if (panelRootIsSelf) selfPanelCanvasGroup = &GroupOn(GetGameObject());
    }
    BindButtons();
    if (hideOnAwake) SetPanelVisible(false);
}

void RoguelikeRewardChoiceUIController::OnEnable() {
    BindButtons();
    roguelikeRewardsOfferedSubscription = GameEventBus::Subscribe(this, &RoguelikeRewardChoiceUIController::HandleRoguelikeRewardsOffered);
}

void RoguelikeRewardChoiceUIController::OnDisable() {
    // Listeners must learn that the panel is gone even when something else disables it. After a
    // normal hide the flag is already false and nothing is published.
    if (panelVisible) PublishVisibility(false);
    roguelikeRewardsOfferedSubscription.Dispose();
    UnbindButtons();
}

std::array<eng::Text*, RoguelikeRewardChoiceUIController::RewardChoiceCount> RoguelikeRewardChoiceUIController::DescriptionTexts() const {
    return {firstRewardDescriptionText.Get(), secondRewardDescriptionText.Get(), thirdRewardDescriptionText.Get()};
}

std::array<eng::Button*, RoguelikeRewardChoiceUIController::RewardChoiceCount> RoguelikeRewardChoiceUIController::RewardButtons() const {
    return {firstRewardButton.Get(), secondRewardButton.Get(), thirdRewardButton.Get()};
}

void RoguelikeRewardChoiceUIController::BindButtons() {
    // Both Initialize and OnEnable come here; the flag keeps a click from being registered twice
    // and so selecting two rewards.
    if (buttonsBound) return;
    buttonsBound = true;
    // Must come before the binding below, which would otherwise find no cancel button to attach
    // to.
    EnsureCancelButton();
    using Select = void (RoguelikeRewardChoiceUIController::*)();
    const std::array<Select, RewardChoiceCount> selects{&RoguelikeRewardChoiceUIController::SelectFirstReward,
                                                        &RoguelikeRewardChoiceUIController::SelectSecondReward,
                                                        &RoguelikeRewardChoiceUIController::SelectThirdReward};
    auto bind = [this](eng::Button* button, Select method) {
        if (!button) return;
        if (!button->GetComponent<UIButtonHoverOutline>()) button->GetGameObject().AddComponent<UIButtonHoverOutline>();
        button->onClick.AddListener(this, method);
    };
    const auto buttons = RewardButtons();
    for (int i = 0; i < RewardChoiceCount; ++i) bind(buttons[static_cast<std::size_t>(i)], selects[static_cast<std::size_t>(i)]);
    bind(cancelButton.Get(), &RoguelikeRewardChoiceUIController::Cancel);
}

void RoguelikeRewardChoiceUIController::UnbindButtons() {
    if (!buttonsBound) return;
    buttonsBound = false;
    const auto buttons = RewardButtons();
    if (buttons[0]) buttons[0]->onClick.RemoveListener(this, &RoguelikeRewardChoiceUIController::SelectFirstReward);
    if (buttons[1]) buttons[1]->onClick.RemoveListener(this, &RoguelikeRewardChoiceUIController::SelectSecondReward);
    if (buttons[2]) buttons[2]->onClick.RemoveListener(this, &RoguelikeRewardChoiceUIController::SelectThirdReward);
    if (cancelButton) cancelButton->onClick.RemoveListener(this, &RoguelikeRewardChoiceUIController::Cancel);
}

// Made from the last reward button, just below it, when the scene brings none.
void RoguelikeRewardChoiceUIController::EnsureCancelButton() {
    if (!cancelButton) {
        // The lowest assigned slot serves as the model: third, else second, else first. Without
        // any reward button there is no cancel button either.
        eng::Button* model = thirdRewardButton ? thirdRewardButton.Get() : secondRewardButton ? secondRewardButton.Get() : firstRewardButton.Get();
        if (!model) return;
        eng::GameObject& original = model->GetGameObject();
        eng::GameObject* copy = eng::Instantiate(original, original.GetTransform().GetParent());
        copy->SetName("CancelRewardButton");
        cancelButton = copy->GetComponent<eng::Button>();
        // The copy must not keep listeners of the reward button, or cancelling could also select.
        cancelButton->onClick.RemoveAllListeners();
        const eng::RectTransform* from = eng::RectTransform::Of(original);
        eng::RectTransform* to = eng::RectTransform::Of(*copy);
        // Moves down by the model's height plus the gap: a model at y -200 with height 60 puts the
        // copy at -200 - 76 = -276.
        if (from && to) to->SetAnchoredPosition(from->AnchoredPosition() - eng::Vec2(0.0f, from->Size().y + CancelButtonGap));
    }
    if (!cancelButton) return;
    eng::Text* label = cancelButton->GetGameObject().GetComponentInChildren<eng::Text>(true);
    if (label) label->SetText(cancelButtonText);
}

void RoguelikeRewardChoiceUIController::ShowRewards(const std::vector<RoguelikeRewardInfo>& rewards) {
    // An inactive ancestor would keep the panel from being drawn, so the whole chain up to the
    // scene root is switched on.
    for (eng::Transform* t = &GetTransform(); t; t = t->GetParent())
        if (!t->GetGameObject().ActiveSelf()) t->GetGameObject().SetActive(true);
    if (panelRoot && !panelRoot->ActiveSelf()) panelRoot->SetActive(true);
    // Has to precede the final SetPanelVisible, because Initialize may hide the panel itself.
    if (!initialized) Initialize();
    currentRewards.assign(rewards.begin(), rewards.begin() + std::min<std::ptrdiff_t>(RewardChoiceCount, static_cast<std::ptrdiff_t>(rewards.size())));
    // Starts at one pick; listeners may change the count in the request while it is being
    // published, and it is read back below.
    RoguelikeRewardSelectionCountModifier request(1);
    GameEventBus::Publish(request);
    const int shown = std::max(1, static_cast<int>(currentRewards.size()));
    // Keeps the count between 1 and the number of rewards: a request for 5 with 3 rewards gives 3,
    // a request for 0 gives 1.
    remainingSelections = request.SelectionCount <= 0 ? 1 : std::min(request.SelectionCount, shown);
    ApplyTexts();
    SetPanelVisible(!currentRewards.empty());
}

void RoguelikeRewardChoiceUIController::SelectReward(int index) {
    if (index < 0 || index >= static_cast<int>(currentRewards.size())) return;
    const RoguelikeRewardInfo reward = currentRewards[static_cast<std::size_t>(index)];
    // Published before the erase, so the index still matches CurrentRewards for listeners. It
    // refers to the list as it stands now, not to the original offer.
    GameEventBus::Publish(RoguelikeRewardSelectedEvent(reward, index));
    currentRewards.erase(currentRewards.begin() + index);
    --remainingSelections;
    // With picks left, the remaining rewards move up: after taking the first of A, B, C, the first
    // slot shows B, the second C, and the third is hidden. With hideAfterSelection off the panel
    // stays open whatever the count.
    if (hideAfterSelection && (remainingSelections <= 0 || currentRewards.empty()))
        SetPanelVisible(false);
    else
        ApplyTexts();
}

void RoguelikeRewardChoiceUIController::Cancel() {
    // Emptied before the event goes out, so listeners already see no rewards and no picks left,
    // while the panel is hidden only afterwards.
    currentRewards.clear();
    remainingSelections = 0;
    ApplyTexts();
    GameEventBus::Publish(RoguelikeRewardChoiceCancelledEvent{});
    SetPanelVisible(false);
}

void RoguelikeRewardChoiceUIController::Hide() {
    if (!initialized) Initialize();
    SetPanelVisible(false);
}

void RoguelikeRewardChoiceUIController::ApplyTexts() {
    const auto texts = DescriptionTexts();
    const auto buttons = RewardButtons();
    for (std::size_t i = 0; i < RewardChoiceCount; ++i) {
        // Slots are filled from the front, so one at or past the list size is blanked and switched
        // off. Text and button are handled separately because either may be unassigned.
        const bool present = i < currentRewards.size();
        if (eng::Text* text = texts[i]) {
            text->SetText(present ? currentRewards[i].Description : "");
            text->GetGameObject().SetActive(present);
        }
        if (eng::Button* button = buttons[i]) {
            button->GetGameObject().SetActive(present);
            button->SetInteractable(present);
        }
    }
}

void RoguelikeRewardChoiceUIController::SetPanelVisible(bool visible) {
    eng::GameObject* root = panelRoot.Get();
    if (!root) return;
    // Switching off its own object would run OnDisable and drop the bus subscription, so later
    // offers would go unheard. The object stays active and turns transparent and unclickable
    // instead.
    if (panelRootIsSelf) {
        if (!root->ActiveSelf()) root->SetActive(true);
        if (!selfPanelCanvasGroup) selfPanelCanvasGroup = &GroupOn(*root);
        eng::CanvasGroup& group = *selfPanelCanvasGroup;
        group.alpha = visible ? 1.0f : 0.0f;
        group.interactable = visible;
        group.blocksRaycasts = visible;
        PublishVisibility(visible);
    } else if (visible) {
        root->SetActive(true);
        PublishVisibility(true);
    } else {
        // Goes out while the root is still active, the reverse of showing, where the root is
        // activated first.
        PublishVisibility(false);
        root->SetActive(false);
    }
}

void RoguelikeRewardChoiceUIController::PublishVisibility(bool visible) {
    // Only changes are announced; the flag starts false, so the hide during setup stays silent. It
    // is set before publishing so that listeners asking IsPanelVisible get the new state.
    if (visible == panelVisible) return;
    panelVisible = visible;
    GameEventBus::Publish(RoguelikeRewardChoicePanelVisibilityChangedEvent(visible));
}

bool RoguelikeRewardChoiceUIController::TryShowFirstInactiveInScene(const std::vector<RoguelikeRewardInfo>& rewards) {
    RoguelikeRewardChoiceUIController* firstInactive = nullptr;
    for (RoguelikeRewardChoiceUIController* panel : eng::FindAll<RoguelikeRewardChoiceUIController>(true)) {
        // One active panel anywhere ends the search, even if inactive ones came earlier, so the
        // scan has to finish before anything is shown.
        if (panel->GetGameObject().ActiveInHierarchy()) return false;
        if (!firstInactive) firstInactive = panel;
    }
    if (!firstInactive) return false;
    firstInactive->ShowRewards(rewards);
    return true;
}
