/*
 * Shows the enemy's planned turns in three icon slots. Enabling subscribes to plan changes and
 * then reads the current plan from the run state, so a plan made earlier is not missed. Both ways
 * end in ApplySequence, which fills the slots in order, dims the finished ones and passes spare
 * ones to MakeEmpty.
 */
#include "screens/EnemyTurnIntentUIController.h"

#include "run/GameGlobalManager.h"
#include "core/Engine.h"
#include "ui/Image.h"
#include "ui/Sprite.h"

void EnemyTurnIntentUIController::Awake() {
    CollectSlots();
    Clear();
}

void EnemyTurnIntentUIController::OnEnable() {
    enemyTurnIntentSequenceChangedSubscription =
        GameEventBus::Subscribe(this, &EnemyTurnIntentUIController::HandleEnemyTurnIntentSequenceChanged);
    const GameGlobalManager* run = eng::FindFirst<GameGlobalManager>();
    if (run)
        ApplySequence(run->EnemyTurnIntents(), run->NextEnemyTurnIntentIndex());
    else
        Clear();
}

void EnemyTurnIntentUIController::CollectSlots() { intentIcons = {firstIntentIcon, secondIntentIcon, thirdIntentIcon}; }

eng::Sprite* EnemyTurnIntentUIController::GetIntentSprite(EnemyTurnIntent intent) const {
    switch (intent) {
        case EnemyTurnIntent::ShootPlayer: return shootPlayerIntentIcon.Get();
        case EnemyTurnIntent::ShootSelf: return shootSelfIntentIcon.Get();
    }
    return emptyIntentIcon.Get();
}

void EnemyTurnIntentUIController::HideSlots() {
    for (const eng::Ref<eng::Image>& slot : intentIcons)
        if (slot) slot->GetGameObject().SetActive(false);
}

void EnemyTurnIntentUIController::MakeEmpty(eng::Image& slot) {
    if (emptyIntentIcon) slot.sprite = emptyIntentIcon;
    slot.SetAlpha(1.0f);
    // A spare slot stays on just when hideEmptySlots is off and there is an empty picture to show.
    slot.GetGameObject().SetActive(!hideEmptySlots && emptyIntentIcon);
}

void EnemyTurnIntentUIController::Clear() {
    CollectSlots();
    for (const eng::Ref<eng::Image>& slot : intentIcons)
        if (slot) MakeEmpty(*slot);
    if (showOnlyWithIntent) HideSlots();
}

void EnemyTurnIntentUIController::ApplySequence(const std::vector<EnemyTurnIntent>& intents, int nextIndex) {
    CollectSlots();
    const int count = static_cast<int>(intents.size());
    if (showOnlyWithIntent && count == 0) HideSlots();
    // Intents beyond the third have no slot and are not drawn.
    for (int i = 0; i < SlotCount; ++i) {
        eng::Image* slot = intentIcons[static_cast<std::size_t>(i)].Get();
        if (!slot) continue;
        if (i >= count) {
            MakeEmpty(*slot);
            continue;
        }
        // Without a picture the slot keeps the sprite it had.
        if (eng::Sprite* picture = GetIntentSprite(intents[static_cast<std::size_t>(i)])) slot->sprite = picture;
        slot->GetGameObject().SetActive(true);
        // With three intents and nextIndex 1, slot 0 is dimmed and slots 1 and 2 stay at full
        // strength.
        slot->SetAlpha(i < nextIndex ? completedIntentAlpha : 1.0f);
    }
}
