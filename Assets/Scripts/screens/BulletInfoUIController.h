/*
 * Holds the shell row's authored pictures and its running state, and maps bus events to row
 * operations. Finished loads add an unknown icon, shots and ejections share one path for consumed
 * shells, and reveal requests take a path that leaves the next-shell index alone. Subscriptions
 * last from enable to disable. Slots count from 0 in load order across the icon, kind and flag
 * lists.
 */
#pragma once
#include <vector>

#include "bus/GameEventBus.h"
#include "bus/GameEvents.h"
#include "core/GameObject.h"
#include "shotgun/ShotGunShellKind.h"

namespace eng {
class Image;
class RectTransform;
class Sprite;
}  // namespace eng

// The row of shell icons for the current load: unknown in load order, a tag over the next shell,
// each shell's real kind dimmed once it has left the shotgun, at full strength when revealed.
class BulletInfoUIController : public eng::ComponentBase<BulletInfoUIController> {
public:
    // Authored settings.
    eng::Ref<eng::Sprite> unknownBullet;
    eng::Ref<eng::Sprite> liveBullet;
    eng::Ref<eng::Sprite> blankBullet;
    // May stay empty: GetShellSprite then uses liveBullet for this kind, as it does for a missing
    // electricBullet.
    eng::Ref<eng::Sprite> empoweredLiveBullet;
    eng::Ref<eng::Sprite> healingBullet;
    eng::Ref<eng::Sprite> electricBullet;
    eng::Ref<eng::RectTransform> iconContainer;  // the own element when empty
    std::vector<eng::Ref<eng::Image>> bulletIcons;  // when empty: every image under the container
    eng::Ref<eng::RectTransform> currentBulletTag;  // the descendant "Tag" when empty
    float firedIconAlpha = 0.45f;
    // Has no effect when the container is the controller's own object, which SetRowVisible leaves
    // alone.
    bool showOnlyWhenLoaded = true;

    eng::Sprite* GetShellSprite(ShotGunShellKind kind) const;
    const std::vector<eng::Ref<eng::Image>>& RuntimeBulletIcons() const { return runtimeBulletIcons; }
    int NextShellIndexToReveal() const { return nextShellIndexToReveal; }
    int VisibleShellCount() const { return visibleShellCount; }

    void HandleGameFlowStarted(const GameFlowStartedEvent&) { Clear(); }
    void HandleShotGunShellLoadStarted(const ShotGunShellLoadStartedEvent& event);
    void HandleShotGunShellLoadCompleted(const ShotGunShellLoadCompletedEvent& event) { ShowUnknown(event.ShellIndex); }
    void HandleShotGunShellsLoaded(const ShotGunShellsLoadedEvent& event);
    // A shot is matched to the shell at the front of the row, while an ejection names its own
    // slot.
    void HandleShotGunFired(const ShotGunFiredEvent& event) { RevealConsumed(nextShellIndexToReveal, event.ShellKind); }
    void HandleShotGunShellEjected(const ShotGunShellEjectedEvent& event) { RevealConsumed(event.ShellIndex, event.ShellKind); }
    void HandleRevealCurrentShotGunShellRequested(const RevealCurrentShotGunShellRequestedEvent&) { RevealCurrent(); }
    void HandleRevealShotGunShellAtIndexRequested(const RevealShotGunShellAtIndexRequestedEvent& event) {
        RevealAt(event.ShellIndex, event.ShellKind);
    }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void CollectIcons();
    void Clear();
    void SetRowVisible(bool visible);
    void ShowUnknown(int slot);
    void RevealConsumed(int slot, ShotGunShellKind kind);
    void RevealCurrent();
    void RevealAt(int slot, ShotGunShellKind kind);
    void SetRevealed(int slot);
    void RefreshRevealedPictures();
    void UpdateTag();
    eng::Image* IconAt(int slot) const;
    int IconCount() const { return static_cast<int>(runtimeBulletIcons.size()); }

    std::vector<eng::Ref<eng::Image>> runtimeBulletIcons;
    std::vector<ShotGunShellKind> loadedShellKinds;
    // Grows on demand in SetRevealed, so it may be shorter than the row; a missing flag means not
    // revealed.
    std::vector<bool> revealedShellIcons;
    EventSubscription gameFlowStartedSubscription;
    EventSubscription shotGunShellLoadStartedSubscription;
    EventSubscription shotGunShellLoadCompletedSubscription;
    EventSubscription shotGunShellsLoadedSubscription;
    EventSubscription shotGunFiredSubscription;
    EventSubscription shotGunShellEjectedSubscription;
    EventSubscription revealCurrentShotGunShellRequestedSubscription;
    EventSubscription revealShotGunShellAtIndexRequestedSubscription;
    // Slot of the next shell to leave; equal to visibleShellCount when no shown shell is left.
    int nextShellIndexToReveal = 0;
    // Highest shown slot plus one, not the number of shells still loaded: it stays at 4 while four
    // shells are fired.
    int visibleShellCount = 0;
};
