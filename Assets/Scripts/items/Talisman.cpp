/*
 * Keeps a charm's unlocked, disabled and consumed flags and derives its texts, materials and
 * effects from them. Awake records the original texts, materials and enabled states, and later
 * changes of look build on these records. A reload start arms an unlocked charm; the next
 * shells-loaded event disarms it and lets it hint, and the completed reload disarms it as well.
 * Hints go through a shared list of taken positions, so charms answering the same publish choose
 * different shells.
 */
#include "items/Talisman.h"

#include <algorithm>

#include "shotgun/ShotGunShellKind.h"
#include "shotgun/ShotGunState.h"
#include "core/Engine.h"
#include "core/Format.h"
#include "core/Random.h"
#include "core/Text.h"
#include "physics/Collider.h"
#include "render/MeshRenderer.h"

namespace {

// The hints of one reload, shared by every talisman so that no two hint at the same shell. A batch
// belongs to one shells-loaded publish: its shotgun state, its record and its frame.
struct HintBatch {
    eng::Ref<ShotGunState> state;
    // Serves only as an identity to compare. It is not read through, so it may outlive the list it
    // points to.
    const std::vector<ShotGunShellKind>* shellKinds = nullptr;
    std::uint64_t frame = 0;
    // Zero-based positions in the shell list that a charm has already hinted at.
    std::vector<int> reserved;
};

HintBatch& SharedHintBatch() {
    static HintBatch batch;
    return batch;
}

void JoinHintBatch(const ShotGunShellsLoadedEvent& event) {
    HintBatch& batch = SharedHintBatch();
    const std::uint64_t frame = eng::Time::FrameCount();
    // Charms handling the same publish find all three values equal and keep the reservations; a
    // difference in one of them starts an empty list. The frame is compared too because a later
    // list can lie at the same address.
    if (batch.state == event.ShotGunState && batch.shellKinds == &event.ShellKinds && batch.frame == frame) return;
    batch.state = event.ShotGunState;
    batch.shellKinds = &event.ShellKinds;
    batch.frame = frame;
    batch.reserved.clear();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Lifecycle

void Talisman::Awake() {
    if (!descriptionTarget) descriptionTarget = GetGameObject().GetComponentInChildren<InspectableItem>(true);
    // Recorded before ApplyInspectableInfo at the end of Awake can replace the materials, so the
    // entries hold the original ones.
    recordedRenderers.clear();
    for (eng::MeshRenderer* renderer : GetGameObject().GetComponentsInChildren<eng::MeshRenderer>(true))
        recordedRenderers.push_back({renderer, renderer->IsEnabled(), renderer->SharedMaterials()});
    recordedColliders.clear();
    for (eng::Collider* collider : GetGameObject().GetComponentsInChildren<eng::Collider>(true))
        recordedColliders.push_back({collider, collider->IsEnabled()});
    // Read now for the same reason: a locked charm's texts are about to be overwritten.
    if (const InspectableItem* target = descriptionTarget.Get()) {
        initialDisplayName = target->ItemName();
        initialDescription = target->ItemDescription();
    }
    ApplyInspectableInfo();
}

void Talisman::OnEnable() {
    reloadStartedSubscription = GameEventBus::Subscribe(this, &Talisman::HandleReloadStarted);
    reloadCompletedSubscription = GameEventBus::Subscribe(this, &Talisman::HandleReloadCompleted);
    shotGunShellsLoadedSubscription = GameEventBus::Subscribe(this, &Talisman::HandleShotGunShellsLoaded);
}

void Talisman::OnDisable() {
    reloadStartedSubscription.Dispose();
    reloadCompletedSubscription.Dispose();
    shotGunShellsLoadedSubscription.Dispose();
    // A disabled charm does not hear the reload complete, so a flag left set could make a much
    // later load look like the first of a reload.
    waitingForReloadedShells = false;
}

// ---------------------------------------------------------------------------------------------
// State

void Talisman::SetUnlocked(bool value) {
    // Only a real change clears the disable and the pending hint; setting the same value again
    // just reapplies the look. A consumed revival stays consumed through locking and unlocking.
    if (unlocked != value) {
        unlocked = value;
        disabledByEnemy = false;
        waitingForReloadedShells = false;
    }
    ApplyInspectableInfo();
}

void Talisman::SetDisplayVisible(bool visible) {
    displayVisible = visible;
    // A part that was already disabled when recorded stays off even while the charm is shown.
    for (RecordedRenderer& recorded : recordedRenderers)
        if (eng::MeshRenderer* renderer = recorded.renderer.Get()) renderer->SetEnabled(visible && recorded.enabled);
    for (RecordedCollider& recorded : recordedColliders)
        if (eng::Collider* collider = recorded.collider.Get()) collider->SetEnabled(visible && recorded.enabled);
}

void Talisman::DisableByEnemy() {
    if (!unlocked) return;
    disabledByEnemy = true;
    // Drops a hint still pending from a running reload; ClearEnemyDisable does not bring it back.
    waitingForReloadedShells = false;
    ApplyInspectableInfo();
}

void Talisman::ClearEnemyDisable() {
    if (!disabledByEnemy) return;
    disabledByEnemy = false;
    ApplyInspectableInfo();
}

// ---------------------------------------------------------------------------------------------
// Healing and revival

int Talisman::ModifyHealingAmount(GameCharacter character, int amount) const {
    // Amounts of zero or less are returned before a random number is drawn, so they never gain the
    // extra.
    if (!IsEffectActive() || amount <= 0 || character != GameCharacter::Player ||
        effect != TalismanEffect::FiftyPercentExtraHealing)
        return amount;
    return TryApplyExtraHealing(amount);
}

int Talisman::TryApplyExtraHealing(int amount) const {
    if (extraHealingAmount <= 0) return amount;
    // With the defaults, healing of 2 becomes 3 when the draw is below 0.5 and stays 2 otherwise.
    return eng::GameRandom().Value() < extraHealingChance ? amount + extraHealingAmount : amount;
}

bool Talisman::TryReviveCharacter(GameCharacter character, int& health) {
    // Written first, so the caller's health is 0 on each refusal.
    health = 0;
    if (!IsEffectActive() || character != GameCharacter::Player || effect != TalismanEffect::RevivePlayerOnce ||
        revivalConsumed)
        return false;
    // Set before ApplyInspectableInfo, which reads it to choose the consumed description.
    revivalConsumed = true;
    health = revivalHealth;
    ApplyInspectableInfo();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Display

void Talisman::ApplyInspectableInfo() {
    InspectableItem* target = descriptionTarget.Get();
    if (!target) return;
    // Tested before unlocked, because a disabled charm is still unlocked and would otherwise look
    // active.
    if (disabledByEnemy) {
        target->SetItemInfo(initialDisplayName, enemyDisabledDescription);
        ApplyMaterial(lockedMaterial.Get());
    } else if (unlocked) {
        const bool broken = effect == TalismanEffect::RevivePlayerOnce && revivalConsumed;
        target->SetItemInfo(initialDisplayName, broken ? consumedRevivalDescription : initialDescription);
        ApplyMaterial(unlockedMaterial.Get());
    } else {
        target->SetItemInfo(lockedDisplayName, lockedDescription);
        ApplyMaterial(lockedMaterial.Get());
    }
}

void Talisman::ApplyMaterial(eng::Material* material) {
    for (RecordedRenderer& recorded : recordedRenderers) {
        eng::MeshRenderer* renderer = recorded.renderer.Get();
        if (!renderer) continue;
        if (!material) {
            // Without an authored material the recorded ones are put back, which also undoes an
            // override from an earlier state.
            renderer->SetSharedMaterials(recorded.materials);
            continue;
        }
        // As many slots as the charm was made with, so an outline shown meanwhile is not counted.
        const std::size_t slots = std::max<std::size_t>(1, recorded.materials.size());
        // The one material fills each slot: three recorded materials give three entries, and none
        // recorded still gives one.
        renderer->SetSharedMaterials(std::vector<eng::Ref<eng::Material>>(slots, material));
    }
}

// ---------------------------------------------------------------------------------------------
// Reload hints

void Talisman::HandleReloadStarted(const ReloadStartedEvent&) {
    // A disabled charm is armed too. The disable is checked when the shells arrive, so a charm
    // freed before then can still hint.
    if (unlocked) waitingForReloadedShells = true;
}

void Talisman::HandleShotGunShellsLoaded(const ShotGunShellsLoadedEvent& event) {
    // Only the first load after a reload started: re-publishes after a swap or inversion give none.
    if (!unlocked || disabledByEnemy || !waitingForReloadedShells) return;
    waitingForReloadedShells = false;
    // Has to come before the effects below, which read and extend this batch's reservations.
    JoinHintBatch(event);
    if (effect == TalismanEffect::DescribeRandomNonBlankShell) DescribeRandomNonBlankShell(event.ShellKinds);
    if (effect == TalismanEffect::RevealRandomFutureShellOnReload) RevealRandomFutureShell(event.ShellKinds);
}

int Talisman::GetRandomUnreservedShellIndex(const std::vector<ShotGunShellKind>& kinds, int start,
                                            const std::function<bool(ShotGunShellKind)>& predicate) {
    const std::vector<int>& reserved = SharedHintBatch().reserved;
    std::vector<int> candidates;
    // A negative start is raised to 0, and a start past the last shell leaves no candidates, hence
    // -1.
    for (int i = std::max(0, start); i < static_cast<int>(kinds.size()); ++i)
        if (std::find(reserved.begin(), reserved.end(), i) == reserved.end() && predicate(kinds[static_cast<std::size_t>(i)]))
            candidates.push_back(i);
    if (candidates.empty()) return -1;
    return candidates[static_cast<std::size_t>(eng::GameRandom().Range(0, static_cast<int>(candidates.size())))];
}

void Talisman::RevealRandomFutureShell(const std::vector<ShotGunShellKind>& kinds) {
    if (kinds.empty()) return;
    // Held to the last shell so that a short load still gets a hint: with an offset of 1, four
    // shells start at position 1, but a single shell starts at 0.
    const int start = std::clamp(minimumFutureShellOffset, 0, static_cast<int>(kinds.size()) - 1);
    const int position = GetRandomUnreservedShellIndex(kinds, start, [](ShotGunShellKind) { return true; });
    if (position < 0) return;
    // Reserved before publishing, so the position is already taken for whatever runs during the
    // publish.
    SharedHintBatch().reserved.push_back(position);
    GameEventBus::Publish(RevealShotGunShellAtIndexRequestedEvent(position, kinds[static_cast<std::size_t>(position)]));
}

void Talisman::DescribeRandomNonBlankShell(const std::vector<ShotGunShellKind>& kinds) {
    InspectableItem* target = descriptionTarget.Get();
    if (!target) return;
    if (kinds.empty()) {
        // Removes a hint that an earlier reload may have left in the description.
        target->SetItemDescription(initialDescription);
        return;
    }
    const int position = GetRandomUnreservedShellIndex(kinds, 0, &ShotGunShellRules::IsNonBlank);
    if (position < 0) {
        // Also reached when non-blank shells exist but other charms have reserved them all.
        target->SetItemDescription(CombineDescription(initialDescription, noNonBlankShellDescription));
        return;
    }
    SharedHintBatch().reserved.push_back(position);
    // Built on the recorded description, not the current one, so hints of successive reloads
    // replace each other. Position 2 is shown as shell 3.
    target->SetItemDescription(CombineDescription(initialDescription, eng::Format(nonBlankShellDescriptionFormat, position + 1)));
}

std::string Talisman::CombineDescription(const std::string& base, const std::string& extra) {
    // A blank side drops out together with the line break; if both are blank, the result is
    // `extra` as it stands.
    if (eng::IsNullOrWhiteSpace(base)) return extra;
    if (eng::IsNullOrWhiteSpace(extra)) return base;
    return base + "\n" + extra;
}
