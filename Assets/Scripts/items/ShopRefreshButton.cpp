/*
 * Publishes a shop refresh request when the button is used and keeps its price label current. The
 * label is recomputed on Awake, on enabling and on a price change event, which serves only as a
 * signal since its contents are not read. Using the button takes no gold here; the request carries
 * the authored goldCost.
 */
#include "items/ShopRefreshButton.h"

#include <algorithm>

#include "run/GameGlobalManager.h"
#include "core/Engine.h"
#include "core/Format.h"
#include "core/Log.h"
#include "render/MeshRenderer.h"
#include "ui/Text.h"

void ShopRefreshButton::Awake() {
    renderers.clear();
    // Collected before EnsureClickCollider runs, because the collider is made from these
    // renderers.
    for (eng::MeshRenderer* renderer : GetGameObject().GetComponentsInChildren<eng::MeshRenderer>())
        renderers.emplace_back(renderer);
    if (!highlightTarget) highlightTarget = GetComponent<InspectableItem>();
    if (ensureCollider) EnsureClickCollider();
    RefreshPriceText();
}

void ShopRefreshButton::OnEnable() {
    shopRefreshPriceChangedSubscription = GameEventBus::Subscribe(this, &ShopRefreshButton::HandleShopRefreshPriceChanged);
    // Price changes published while the button was disabled did not reach it, so the label is
    // computed afresh.
    RefreshPriceText();
}

void ShopRefreshButton::OnDisable() {
    shopRefreshPriceChangedSubscription.Dispose();
    SetHovered(false);
}

void ShopRefreshButton::SetHovered(bool hovered) {
    if (InspectableItem* highlight = highlightTarget.Get()) highlight->SetHighlighted(hovered);
}

void ShopRefreshButton::Interact() { GameEventBus::Publish(ShopRefreshRequestedEvent(this, goldCost)); }

int ShopRefreshButton::GetDisplayedGoldCost() {
    // Remembered once found; a button made before the run state looks again later.
    if (!runState) runState = eng::FindFirst<GameGlobalManager>();
    if (const GameGlobalManager* run = runState.Get()) return run->GetEffectiveShopRefreshGoldCost(goldCost);
    // A negative authored cost such as -3 is shown as 0.
    return std::max(0, goldCost);
}

void ShopRefreshButton::RefreshPriceText() {
    if (eng::Text* label = priceText.Get()) label->SetText(eng::ToText(GetDisplayedGoldCost()));
}

void ShopRefreshButton::EnsureClickCollider() {
    InspectableItem::EnsureClickColliderFor(GetGameObject(), renderers,
                                            "Shop refresh button has no renderer from which to create a click collider.", this);
}
