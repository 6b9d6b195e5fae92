/*
 * Keeps the pictures, slots and settings for showing the enemy's plan. Change events go straight
 * to ApplySequence, and the subscription is dropped on disable; OnEnable reads the plan afresh, so
 * changes missed in between are caught up.
 */
#pragma once
#include <vector>

#include "bus/GameEventBus.h"
#include "bus/GameEvents.h"
#include "core/GameObject.h"

namespace eng {
class Image;
class Sprite;
}  // namespace eng

// Up to three icons for the enemy's announced plan; intents already carried out are dimmed.
class EnemyTurnIntentUIController : public eng::ComponentBase<EnemyTurnIntentUIController> {
public:
    // Must match the number of icons CollectSlots puts in intentIcons, as ApplySequence indexes
    // that list up to it.
    static constexpr int SlotCount = 3;

    // Authored settings.
    eng::Ref<eng::Sprite> shootPlayerIntentIcon;
    eng::Ref<eng::Sprite> shootSelfIntentIcon;
    eng::Ref<eng::Sprite> emptyIntentIcon;
    eng::Ref<eng::Image> firstIntentIcon;
    eng::Ref<eng::Image> secondIntentIcon;
    eng::Ref<eng::Image> thirdIntentIcon;
    float completedIntentAlpha = 0.35f;
    bool hideEmptySlots = true;
    bool showOnlyWithIntent = true;

    eng::Sprite* GetIntentSprite(EnemyTurnIntent intent) const;
    void ApplySequence(const std::vector<EnemyTurnIntent>& intents, int nextIndex);
    void Clear();

    void HandleEnemyTurnIntentSequenceChanged(const EnemyTurnIntentSequenceChangedEvent& event) {
        ApplySequence(event.Intents, event.NextIntentIndex);
    }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override { enemyTurnIntentSequenceChangedSubscription.Dispose(); }

private:
    void CollectSlots();
    void HideSlots();
    void MakeEmpty(eng::Image& slot);

    // Rebuilt from the three authored icons before use, so a slot's index follows first, second,
    // third.
    std::vector<eng::Ref<eng::Image>> intentIcons;
    EventSubscription enemyTurnIntentSequenceChangedSubscription;
};
