/*
 * Runs one shop item from purchase through use to its removal, and turns it while it is focused.
 * Button events lead to Purchase or Use, which check the item's own state and then go through the
 * IItemRunState found in the scene. Use asks listeners for permission, applies the effects,
 * announces the use and, for a consumable item, starts RunConsumption, which waits for the
 * dissolve and then hides the item. The flags purchased, consumed and dissolving decide what is
 * still allowed, and LateUpdate reads them to keep or end the rotation.
 */
#include "items/UsableItem.h"

#include <algorithm>

#include "props/DissolveAnimator.h"
#include "interaction/FocusableObject.h"
#include "run/IItemRunState.h"
#include "core/Engine.h"
#include "core/Format.h"
#include "core/Log.h"
#include "ui/Text.h"

namespace {
// Lower bound for the divisor in LateUpdate, so that a duration of zero or less cannot divide by
// zero or turn the item backwards.
constexpr float MinimumRotationDuration = 0.01f;
}

void UsableItem::Awake() {
    focusableObject = GetComponent<FocusableObject>();
    if (FocusableObject* focus = focusableObject.Get()) focus->SetFocusActionsVisibleWhenFocused(true);
    if (!rootToDisableOnConsume) rootToDisableOnConsume = &GetGameObject();
    // An assigned animator wins, then one on this object, then one below it. The search below
    // matters for items whose animator sits on a child model.
    if (!dissolveAnimator) dissolveAnimator = GetComponent<DissolveAnimator>();
    if (!dissolveAnimator) dissolveAnimator = GetGameObject().GetComponentInChildren<DissolveAnimator>(true);
    RefreshPriceText();
}

void UsableItem::OnEnable() {
    useFocusedItemButtonClickedSubscription = GameEventBus::Subscribe(this, &UsableItem::HandleUseFocusedItemButtonClicked);
    purchaseFocusedItemButtonClickedSubscription =
        GameEventBus::Subscribe(this, &UsableItem::HandlePurchaseFocusedItemButtonClicked);
}

void UsableItem::OnDisable() {
    useFocusedItemButtonClickedSubscription.Dispose();
    purchaseFocusedItemButtonClickedSubscription.Dispose();
    if (rotatingForFocus) StopFocusedRotation();
    // Must come last: StopFocusedRotation refreshes the price text and could switch it on again.
    HidePriceText();
}

bool UsableItem::IsFocused() const {
    const FocusableObject* focus = focusableObject.Get();
    return focus && focus->IsFocused();
}

bool UsableItem::Purchase() {
    if (!IsEnabled() || consumed || purchased || !IsFocused()) return false;
    IItemRunState* runState = eng::FindFirst<IItemRunState>();
    if (!runState) {
        eng::Log::Warning("Cannot purchase item because no GameGlobalManager exists in the scene.", this);
        return false;
    }
    // The run state decides the outcome; purchased is not set here but in MarkPurchased.
    return runState->TryPurchaseUsableItem(this);
}

void UsableItem::MarkPurchased() {
    purchased = true;
    RefreshPriceText();
}

void UsableItem::Use() {
    if (!IsEnabled() || consumed || !purchased || !IsFocused()) return;
    IItemRunState* runState = eng::FindFirst<IItemRunState>();
    if (!runState) {
        eng::Log::Warning("Cannot use item because no GameGlobalManager exists in the scene.", this);
        return;
    }
    // CanUse is read straight after publishing, so a listener has to refuse during the Publish
    // call. A refused use leaves the item unconsumed and applies nothing.
    UsableItemUseRequest request(this);
    GameEventBus::Publish(request);
    if (!request.CanUse) return;

    // The flags are tested one by one, so combined effects all apply: effects 3 (1 | 2) heals and
    // also adds the player's damage bonus. The reveal, invert and eject flags have no branch here.
    if (HasEffect(ItemEffect::HealPlayer)) runState->HealCharacter(GameCharacter::Player, playerHealAmount);
    if (HasEffect(ItemEffect::AddNextPlayerShotDamage)) runState->AddPlayerNextShotDamageBonus(nextPlayerShotDamageBonus);
    if (HasEffect(ItemEffect::AddNextShotDamage)) runState->AddNextShotDamageBonus(nextShotDamageBonus);
    if (HasEffect(ItemEffect::SkipNextEnemyTurnAfterPlayerShootsEnemy)) runState->SkipNextEnemyTurnAfterPlayerShootsEnemy();
    if (HasEffect(ItemEffect::NextPlayerShotBurst)) runState->AddPlayerNextShotBurst(nextPlayerShotBurstCount);
    if (HasEffect(ItemEffect::SwapCurrentAndNextShotGunShell))
        GameEventBus::Publish(SwapCurrentAndNextShotGunShellRequestedEvent{});
    GameEventBus::Publish(UsableItemUsedEvent(this));

    // A lasting item stays in its slot; the flow's effects are only for items used up.
    if (!consumeOnUse) return;
    // Set before the slot is released and the events go out, so code called from there already
    // sees a consumed item and a second click fails the check at the top.
    consumed = true;
    dissolving = true;
    runState->ReleasePlayerItemSlot(this);
    GameEventBus::Publish(FocusedTargetRemovedEvent(focusableObject.Get(), true));
    StartRoutine(RunConsumption());
}

eng::Routine UsableItem::RunConsumption() {
    // Without an animator the rest runs at once.
    if (DissolveAnimator* animator = dissolveAnimator.Get()) co_await animator->PlayAndWait();
    dissolving = false;
    // This also refreshes the price text, which stays hidden because a consumed item cannot be
    // purchased.
    StopFocusedRotation();
    if (HasEffect(ItemEffect::RevealCurrentShotGunShell))
        GameEventBus::Publish(RevealCurrentShotGunShellConsumedEvent(this));
    // Hiding comes after the reveal event, so its listeners still find the item as it was.
    if (eng::GameObject* root = rootToDisableOnConsume.Get()) root->SetActive(false);
}

void UsableItem::RefreshPriceText() {
    eng::Text* label = priceText.Get();
    if (!label) return;
    label->SetText(eng::Format(priceTextFormat, price));
    // A focused item shows no price even when it can be bought; the label comes back when the
    // rotation stops after focus is lost.
    label->SetEnabled(CanPurchase() && !IsFocused());
}

void UsableItem::HidePriceText() {
    if (eng::Text* label = priceText.Get()) label->SetEnabled(false);
}

void UsableItem::StartFocusedRotation() {
    rotatingForFocus = true;
    focusedYRotationAngle = 0.0f;
    HidePriceText();
}

void UsableItem::StopFocusedRotation() {
    rotatingForFocus = false;
    focusedYRotationAngle = 0.0f;
    if (FocusableObject* focus = focusableObject.Get()) focus->SetFocusedRotationOffset(eng::QuatIdentity);
    RefreshPriceText();
}

// Turns while focused and at rest in front of the camera; a dissolving item keeps turning.
void UsableItem::LateUpdate() {
    FocusableObject* focus = focusableObject.Get();
    // A consumed item still qualifies while dissolving is true, so its turn does not snap back
    // halfway through the dissolve.
    const bool qualifies = ((IsEnabled() && !consumed) || dissolving) && focus;
    if (!qualifies || !focus->IsFocused()) {
        if (rotatingForFocus) StopFocusedRotation();
        return;
    }
    if (focus->IsTransitioning()) {
        if (rotatingForFocus) StopFocusedRotation();
        return;
    }
    if (!rotatingForFocus) StartFocusedRotation();
    // The angle grows by 360 degrees per focusedYRotationDuration: at 1.2 seconds that is 300
    // degrees a second, or 6 degrees in a frame of 0.02 seconds. It restarts from 0 with each new
    // rotation.
    focusedYRotationAngle += eng::Time::DeltaTime() * 360.0f / std::max(MinimumRotationDuration, focusedYRotationDuration);
    focus->SetFocusedRotationOffset(eng::AngleAxis(focusedYRotationAngle, eng::VecUp));
}
