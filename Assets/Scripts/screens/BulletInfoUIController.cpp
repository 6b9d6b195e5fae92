/*
 * Draws the shell row from bus events. A load clears the row, finished shells appear as unknown,
 * and the closing load event supplies the kinds; shots and ejections then dim icons and move the
 * next-shell index forward, while reveals show a kind without moving it. Icons, kinds, revealed
 * flags and tag share one slot numbering, in load order from 0. The visible count limits how far
 * the index and tag may go. The current shell can be revealed by request once the kinds have
 * arrived.
 */
#include "screens/BulletInfoUIController.h"

#include <algorithm>

#include "core/Format.h"
#include "core/Log.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"
#include "ui/Sprite.h"

void BulletInfoUIController::Awake() {
    if (!iconContainer) iconContainer = GetComponent<eng::RectTransform>();
    if (!currentBulletTag)
        if (eng::GameObject* tag = GetGameObject().FindChild("Tag")) currentBulletTag = eng::RectTransform::Of(*tag);
    // The tag has to be known by now, since its own image must not be counted as a shell slot.
    CollectIcons();
    Clear();
}

void BulletInfoUIController::OnEnable() {
    gameFlowStartedSubscription = GameEventBus::Subscribe(this, &BulletInfoUIController::HandleGameFlowStarted);
    shotGunShellLoadStartedSubscription = GameEventBus::Subscribe(this, &BulletInfoUIController::HandleShotGunShellLoadStarted);
    shotGunShellLoadCompletedSubscription = GameEventBus::Subscribe(this, &BulletInfoUIController::HandleShotGunShellLoadCompleted);
    shotGunShellsLoadedSubscription = GameEventBus::Subscribe(this, &BulletInfoUIController::HandleShotGunShellsLoaded);
    shotGunFiredSubscription = GameEventBus::Subscribe(this, &BulletInfoUIController::HandleShotGunFired);
    shotGunShellEjectedSubscription = GameEventBus::Subscribe(this, &BulletInfoUIController::HandleShotGunShellEjected);
    revealCurrentShotGunShellRequestedSubscription =
        GameEventBus::Subscribe(this, &BulletInfoUIController::HandleRevealCurrentShotGunShellRequested);
    revealShotGunShellAtIndexRequestedSubscription =
        GameEventBus::Subscribe(this, &BulletInfoUIController::HandleRevealShotGunShellAtIndexRequested);
}

void BulletInfoUIController::OnDisable() {
    gameFlowStartedSubscription.Dispose();
    shotGunShellLoadStartedSubscription.Dispose();
    shotGunShellLoadCompletedSubscription.Dispose();
    shotGunShellsLoadedSubscription.Dispose();
    shotGunFiredSubscription.Dispose();
    shotGunShellEjectedSubscription.Dispose();
    revealCurrentShotGunShellRequestedSubscription.Dispose();
    revealShotGunShellAtIndexRequestedSubscription.Dispose();
}

// A kind without its own picture falls back in steps: electric without electricBullet uses
// liveBullet, and if that is empty too, unknownBullet.
eng::Sprite* BulletInfoUIController::GetShellSprite(ShotGunShellKind kind) const {
    eng::Sprite* chosen = nullptr;
    switch (kind) {
        case ShotGunShellKind::Live: chosen = liveBullet.Get(); break;
        case ShotGunShellKind::Blank: chosen = blankBullet.Get(); break;
        case ShotGunShellKind::Healing: chosen = healingBullet.Get(); break;
        case ShotGunShellKind::EmpoweredLive: chosen = empoweredLiveBullet ? empoweredLiveBullet.Get() : liveBullet.Get(); break;
        case ShotGunShellKind::Electric: chosen = electricBullet ? electricBullet.Get() : liveBullet.Get(); break;
    }
    return chosen ? chosen : unknownBullet.Get();
}

// The slot order is that of bulletIcons or, without that list, of the images found under the
// container. The search takes in inactive objects, because Clear switches the icons off and a
// later call must still find them.
void BulletInfoUIController::CollectIcons() {
    runtimeBulletIcons.clear();
    const eng::GameObject* tag = currentBulletTag ? &currentBulletTag->GetGameObject() : nullptr;
    if (!bulletIcons.empty()) {
        for (const eng::Ref<eng::Image>& icon : bulletIcons)
            if (icon && &icon->GetGameObject() != tag) runtimeBulletIcons.push_back(icon);
        return;
    }
    if (!iconContainer) return;
    for (eng::Image* image : iconContainer->GetGameObject().GetComponentsInChildren<eng::Image>(true))
        if (&image->GetGameObject() != tag) runtimeBulletIcons.emplace_back(image);
}

eng::Image* BulletInfoUIController::IconAt(int slot) const {
    if (slot < 0 || slot >= IconCount()) return nullptr;
    return runtimeBulletIcons[static_cast<std::size_t>(slot)].Get();
}

void BulletInfoUIController::Clear() {
    CollectIcons();
    for (const eng::Ref<eng::Image>& icon : runtimeBulletIcons) {
        if (!icon) continue;
        icon->sprite = unknownBullet;
        icon->SetAlpha(1.0f);
        icon->GetGameObject().SetActive(false);
    }
    nextShellIndexToReveal = 0;
    visibleShellCount = 0;
    loadedShellKinds.clear();
    revealedShellIcons.clear();
    if (currentBulletTag) currentBulletTag->GetGameObject().SetActive(false);
    SetRowVisible(!showOnlyWhenLoaded);
}

// The row shows and hides itself only when it sits on an object of its own.
void BulletInfoUIController::SetRowVisible(bool visible) {
    // Switching off the controller's own object would also switch off the component that must show
    // the row again.
    if (!showOnlyWhenLoaded || !iconContainer || &iconContainer->GetGameObject() == &GetGameObject()) return;
    iconContainer->GetGameObject().SetActive(visible);
}

void BulletInfoUIController::HandleShotGunShellLoadStarted(const ShotGunShellLoadStartedEvent& event) {
    // Just the first shell starts a new row; shells 1, 2 and so on must keep the icons already
    // shown.
    if (event.ShellIndex != 0) return;
    Clear();
    SetRowVisible(true);
    nextShellIndexToReveal = 0;
}

void BulletInfoUIController::ShowUnknown(int slot) {
    eng::Image* icon = IconAt(slot);
    if (!icon) return;
    icon->sprite = unknownBullet;
    icon->SetAlpha(1.0f);
    icon->GetGameObject().SetActive(true);
    // The slot holds a new, unseen shell, so an old reveal must not let RefreshRevealedPictures
    // give its kind away.
    if (slot < static_cast<int>(revealedShellIcons.size())) revealedShellIcons[static_cast<std::size_t>(slot)] = false;
    visibleShellCount = std::max(visibleShellCount, slot + 1);
    if (slot == nextShellIndexToReveal) UpdateTag();
}

void BulletInfoUIController::HandleShotGunShellsLoaded(const ShotGunShellsLoadedEvent& event) {
    const int count = static_cast<int>(event.ShellKinds.size());
    // No icon is up yet, so the row is filled here in one go instead of shell by shell. Eight
    // shells with six icons show six and log a warning.
    if (visibleShellCount == 0) {
        Clear();
        if (count >= 1) {
            nextShellIndexToReveal = 0;
            SetRowVisible(true);
            const int shown = std::min(count, IconCount());
            for (int i = 0; i < shown; ++i) ShowUnknown(i);
            if (IconCount() < count)
                eng::Log::Warning(eng::Format("BulletInfoUI has {0} bullet icons, but {1} shells were loaded.", IconCount(), count), this);
            if (shown > 0) UpdateTag();
        }
    }
    // Stored after the Clear above, which would empty the list again.
    loadedShellKinds = event.ShellKinds;
    RefreshRevealedPictures();
}

void BulletInfoUIController::RefreshRevealedPictures() {
    // The lists can differ in length, as the flags reach just as far as the highest revealed slot:
    // 2 flags, 5 kinds and 6 icons check 2 slots.
    const int limit = std::min({static_cast<int>(revealedShellIcons.size()), static_cast<int>(loadedShellKinds.size()), IconCount()});
    for (int i = 0; i < limit; ++i)
        if (revealedShellIcons[static_cast<std::size_t>(i)])
            if (eng::Image* icon = IconAt(i)) icon->sprite = GetShellSprite(loadedShellKinds[static_cast<std::size_t>(i)]);
}

void BulletInfoUIController::SetRevealed(int slot) {
    if (slot < 0) return;
    if (slot >= static_cast<int>(revealedShellIcons.size())) revealedShellIcons.resize(static_cast<std::size_t>(slot) + 1, false);
    revealedShellIcons[static_cast<std::size_t>(slot)] = true;
}

void BulletInfoUIController::RevealConsumed(int slot, ShotGunShellKind kind) {
    // This also makes sure there is at least one icon, without which the clamp below would have an
    // upper bound under its lower one.
    if (nextShellIndexToReveal < 0 || nextShellIndexToReveal >= IconCount() || nextShellIndexToReveal >= visibleShellCount) return;
    slot = std::clamp(slot, 0, IconCount() - 1);
    eng::Image* icon = IconAt(slot);
    if (slot >= visibleShellCount || !icon) return;
    icon->sprite = GetShellSprite(kind);
    icon->SetAlpha(firedIconAlpha);
    SetRevealed(slot);
    // A shot followed by the ejection of the same shell counts once: firing slot 0 sets the index
    // to 1, and ejecting slot 0 leaves it at 1.
    nextShellIndexToReveal = std::max(nextShellIndexToReveal, slot + 1);
    UpdateTag();
}

void BulletInfoUIController::RevealCurrent() {
    const int slot = nextShellIndexToReveal;
    // Between the start of a load and its closing event the kinds are empty, so a request then
    // does nothing.
    if (slot >= IconCount() || slot >= visibleShellCount || slot >= static_cast<int>(loadedShellKinds.size())) return;
    eng::Image* icon = IconAt(slot);
    if (!icon) return;
    icon->sprite = GetShellSprite(loadedShellKinds[static_cast<std::size_t>(slot)]);
    icon->SetAlpha(1.0f);
    icon->GetGameObject().SetActive(true);
    SetRevealed(slot);
    UpdateTag();
}

// The kind comes with the request, so this works before the loaded kinds are known, and a dimmed
// shell returns to full strength.
void BulletInfoUIController::RevealAt(int slot, ShotGunShellKind kind) {
    eng::Image* icon = IconAt(slot);
    if (!icon) return;
    if (!icon->GetGameObject().ActiveSelf()) ShowUnknown(slot);
    icon->sprite = GetShellSprite(kind);
    icon->SetAlpha(1.0f);
    icon->GetGameObject().SetActive(true);
    visibleShellCount = std::max(visibleShellCount, slot + 1);
    SetRevealed(slot);
    UpdateTag();
}

// The tag follows the next shell's icon along the row.
void BulletInfoUIController::UpdateTag() {
    eng::RectTransform* tag = currentBulletTag.Get();
    if (!tag) return;
    // Once the last visible shell is gone, as with index 4 of 4, there is no icon to point at and
    // the tag hides.
    eng::Image* icon = nextShellIndexToReveal < visibleShellCount ? IconAt(nextShellIndexToReveal) : nullptr;
    if (!icon || !icon->GetGameObject().ActiveInHierarchy()) {
        tag->GetGameObject().SetActive(false);
        return;
    }
    tag->GetGameObject().SetActive(true);
    eng::Vec3 position = tag->GetTransform().Position();
    // Just x is copied, so the tag keeps its own height and depth.
    position.x = icon->GetTransform().Position().x;
    tag->GetTransform().SetPosition(position);
}
