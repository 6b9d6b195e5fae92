/*
 * Keeps the gold label in step with the run: it reads the current amount on enable, then follows
 * change events through SetGold until disabled. It can also switch the menu buttons on or off
 * together.
 */
#include "screens/MainPanelView.h"

#include <algorithm>

#include "run/GameGlobalManager.h"
#include "core/Engine.h"
#include "core/Format.h"
#include "ui/Button.h"
#include "ui/Text.h"

void MainPanelView::Awake() {
    if (!goldText) goldText = GetGameObject().GetComponentInChildren<eng::Text>(true);
}

void MainPanelView::OnEnable() {
    playerGoldChangedSubscription = GameEventBus::Subscribe(this, &MainPanelView::HandlePlayerGoldChanged);
    const GameGlobalManager* run = eng::FindFirst<GameGlobalManager>();
    // Without a run state the label starts at 0.
    SetGold(run ? run->PlayerGold() : 0);
}

void MainPanelView::OnDisable() { playerGoldChangedSubscription.Dispose(); }

void MainPanelView::HandlePlayerGoldChanged(const PlayerGoldChangedEvent& event) { SetGold(event.CurrentGold); }

void MainPanelView::SetGold(int gold) {
    // A negative amount is shown as 0.
    if (goldText) goldText->SetText(eng::Format(goldTextFormat, std::max(0, gold)));
}

void MainPanelView::SetMenuButtonsInteractable(bool interactable) {
    for (auto& button : menuButtons)
        if (button) button->SetInteractable(interactable);
}
