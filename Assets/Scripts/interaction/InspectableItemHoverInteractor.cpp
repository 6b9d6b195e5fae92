/*
 * Turns the pointer and its presses into hovering, focusing and clicking scene objects, and holds
 * back while the game flow owns the table. On a free frame Update() picks a usable collider,
 * brings the stored focus in line with its target, updates the hover and then handles a press.
 * While an object is focused, a press can just leave that focus. Events from the flow raise and
 * lower separate block flags and often drop hover and focus at once. The current hover and focus
 * are references whose targets can be destroyed at any time, so an empty one may still need
 * tidying up.
 */
#include "interaction/InspectableItemHoverInteractor.h"

#include <algorithm>

#include "interaction/InspectableItem.h"
#include "interaction/InteractionUIController.h"
#include "core/Engine.h"
#include "input/Input.h"
#include "render/Camera.h"
#include "ui/UiSystem.h"

const InspectableItemHoverInteractor::RaycastHitDistanceComparer
    InspectableItemHoverInteractor::RaycastHitDistanceComparer::Instance{};

namespace {

// A reference that was given a target, whether or not that target is still alive.
template <class T>
bool IsSet(const eng::Ref<T>& ref) {
    return ref.Token() != nullptr;
}

// The same transform, or one below the other at any depth.
bool AreRelated(const eng::Transform* a, const eng::Transform* b) {
    // Siblings below one parent are not related, since neither lies below the other.
    return a && b && (a->IsChildOf(*b) || b->IsChildOf(*a));
}

// The first component implementing T on the transform's object, in attachment order, else on the
// nearest ancestor that has one. A disabled first match still counts.
template <class T>
T* FindCapability(const eng::Transform* from) {
    return from ? from->GetGameObject().GetComponentInParent<T>(true) : nullptr;
}

template <class T>
T* FindCapabilityForHoverTarget(IHoverableTarget* target) {
    // The search starts at the target's own object. When nothing is found there or above, it
    // starts again at the owner, which may sit elsewhere in the scene.
    if (!target) return nullptr;
    if (auto* component = dynamic_cast<eng::Component*>(target))
        if (T* found = FindCapability<T>(&component->GetTransform())) return found;
    return FindCapability<T>(eng::TransformOf(target->Owner()));
}

template <class T>
T* FindCapabilityForFocusTarget(IFocusableTarget* target) {
    if (!target) return nullptr;
    // The target may offer the capability itself, and then it wins over other components on its
    // object. For a target that is a component the owner is not searched, unlike in the hover
    // version above.
    if (auto* own = dynamic_cast<T*>(target)) return own;
    if (auto* component = dynamic_cast<eng::Component*>(target)) return FindCapability<T>(&component->GetTransform());
    return FindCapability<T>(eng::TransformOf(target->Owner()));
}

eng::Transform* HoverTargetTransform(IHoverableTarget* target) {
    // The target must not be null: the fallback line calls Owner() on it. IsSameHoverTarget() has
    // ruled that out before coming here.
    if (auto* component = dynamic_cast<eng::Component*>(target)) return &component->GetTransform();
    return eng::TransformOf(target->Owner());
}

// Colliders of one target (child objects, or targets sharing an owner) are one hover target.
bool IsSameHoverTarget(IHoverableTarget* a, IHoverableTarget* b) {
    // Two empty targets count as the same, which lets UpdateHover() stop early when nothing is
    // hovered and nothing is hit.
    if (!a || !b) return a == b;
    if (a == b) return true;
    eng::Object* ownerA = a->Owner();
    if (ownerA && ownerA == b->Owner()) return true;
    // An item and another item nested below it are therefore one hover, and moving the pointer
    // between them changes nothing.
    return AreRelated(HoverTargetTransform(a), HoverTargetTransform(b));
}

}  // namespace

void InspectableItemHoverInteractor::Awake() {
    // A camera that was assigned is kept. Otherwise one on this object is preferred to the main
    // camera.
    if (playerCamera) return;
    playerCamera = GetComponent<eng::Camera>();
    if (!playerCamera) playerCamera = eng::Camera::Main();
}

void InspectableItemHoverInteractor::OnEnable() {
    using Self = InspectableItemHoverInteractor;
    // Each handle is stored so that OnDisable() can dispose it. A subscription added here needs an
    // entry in the list there as well, or it outlives the disable.
    reloadStartedSubscription = GameEventBus::Subscribe(this, &Self::HandleReloadStarted);
    playerInputLockChangedSubscription = GameEventBus::Subscribe(this, &Self::HandlePlayerInputLockChanged);
    exclusiveInteractionTargetSubscription = GameEventBus::Subscribe(this, &Self::HandleExclusiveInteractionTargetChanged);
    focusedTargetRemovedSubscription = GameEventBus::Subscribe(this, &Self::HandleFocusedTargetRemoved);
    focusExitRequestedSubscription = GameEventBus::Subscribe(this, &Self::HandleFocusExitRequested);
    shootPlayerStartedSubscription = GameEventBus::Subscribe(this, &Self::HandleShootPlayerStarted);
    shootEnemyStartedSubscription = GameEventBus::Subscribe(this, &Self::HandleShootEnemyStarted);
    reloadCompletedSubscription = GameEventBus::Subscribe(this, &Self::HandleReloadCompleted);
    shotGunMoveStartedSubscription = GameEventBus::Subscribe(this, &Self::HandleShotGunMoveStarted);
    shotGunMoveCompletedSubscription = GameEventBus::Subscribe(this, &Self::HandleShotGunMoveCompleted);
    roguelikeRewardPanelVisibilitySubscription =
        GameEventBus::Subscribe(this, &Self::HandleRoguelikeRewardChoicePanelVisibilityChanged);
    enemyTurnIntentSequenceExecutionSubscription =
        GameEventBus::Subscribe(this, &Self::HandleEnemyTurnIntentSequenceExecutionChanged);
    shootPlayerCompletedSubscription = GameEventBus::Subscribe(this, &Self::HandleShootPlayerCompleted);
    shootEnemyCompletedSubscription = GameEventBus::Subscribe(this, &Self::HandleShootEnemyCompleted);
    gameFlowStartedSubscription = GameEventBus::Subscribe(this, &Self::HandleGameFlowStarted);
}

void InspectableItemHoverInteractor::OnDisable() {
    for (EventSubscription* subscription :
         {&reloadStartedSubscription, &playerInputLockChangedSubscription, &exclusiveInteractionTargetSubscription,
          &focusedTargetRemovedSubscription, &focusExitRequestedSubscription, &shootPlayerStartedSubscription,
          &shootEnemyStartedSubscription, &reloadCompletedSubscription, &shotGunMoveStartedSubscription,
          &shotGunMoveCompletedSubscription, &roguelikeRewardPanelVisibilitySubscription,
          &enemyTurnIntentSequenceExecutionSubscription, &shootPlayerCompletedSubscription, &shootEnemyCompletedSubscription,
          &gameFlowStartedSubscription})
        subscription->Dispose();
    // Once unsubscribed, the component misses the events that would lift a block, so a flag left
    // raised here could still hold the table after the next enable. All blocks and the move count
    // start afresh.
    exclusiveInteractionTarget = nullptr;
    activeShotGunMoveCount = 0;
    reloadInteractionBlocked = playerInputInteractionBlocked = shootInteractionBlocked = false;
    roguelikeRewardPanelInteractionBlocked = enemyTurnIntentSequenceInteractionBlocked = false;
    // This comes after the subscriptions are disposed, so the events published by the clearing do
    // not come back to this component's handlers.
    ClearCurrentHover();
    ClearCurrentFocus(true, nullptr);
}

// ---------------------------------------------------------------------------------------------
// The frame

void InspectableItemHoverInteractor::Update() {
    const eng::Camera* camera = playerCamera.Get();
    if (!camera) return;
    // The short path is right only if SynchronizeFocus() has nothing to do, because that call can
    // end the focus and turn a held frame into a free one.
    if (IsFocusInSync() && (IsFlowBlocked() || currentFocus)) {
        UpdateWhileHeld(*camera);
        return;
    }
    const bool pointerOverUI = IsPointerOverUI();
    // The hit points into raycastHits and holds until the next cast overwrites that buffer, so it
    // is used within this frame and not stored.
    const eng::RaycastHit* hit = pointerOverUI ? nullptr : FindHit(*camera);
    SynchronizeFocus();
    const bool pressed = PressedThisFrame();
    // Asked again after the sync, which may just have dropped the focus. While blocked, a press is
    // read but leads to nothing.
    if (IsFlowBlocked() || currentFocus) {
        ClearCurrentHover();
        if (!IsFlowBlocked() && !pointerOverUI && pressed) HandlePressWhileFocused(hit);
        return;
    }
    // The hover is brought up to date first, so the press below is judged against what the pointer
    // is over in this frame.
    UpdateHover(hit);
    if (pressed && !pointerOverUI) HandlePress(hit);
}

// The same frame as below for a held table, where the focus needs no sync: the pointer picks only
// for a press on a focused target, so most frames (the flow holds the table most of the time)
// cast nothing. Picking reads only the pointer and the scene, so the press may be read first.
void InspectableItemHoverInteractor::UpdateWhileHeld(const eng::Camera& camera) {
    // Read even while the flow is blocked, because the call also records and ends taps. Left out,
    // a tap begun earlier could still be pending and be completed by a much later release.
    const bool pressed = PressedThisFrame();
    const bool picks = pressed && !IsFlowBlocked();
    const bool pointerOverUI = picks ? IsPointerOverUI() : false;
    const eng::RaycastHit* hit = picks && !pointerOverUI ? FindHit(camera) : nullptr;
    // A UI hit test would have brought a dirty draw list up to date here; later scripts see it so.
    if (!picks && eng::EventSystem::Current()) eng::UiSystem::Get().DrawList();
    ClearCurrentHover();
    if (picks && !pointerOverUI) HandlePressWhileFocused(hit);
}

// SynchronizeFocus() would leave everything as it is.
bool InspectableItemHoverInteractor::IsFocusInSync() const {
    // A focus whose target was destroyed still needs the tidying in SynchronizeFocus(), though it
    // tests as empty.
    if (IsSet(currentFocus) && !currentFocus) return false;
    return !currentFocus || currentFocus->IsFocused();
}

bool InspectableItemHoverInteractor::PressedThisFrame() {
    // In this mode the press counts the moment the button goes down; otherwise it counts on
    // release, and only as a tap.
    if (pressActivation == PressActivation::ButtonDown) return eng::Input::GetMouseButtonDown(0);
    const eng::Vec2 pointer = eng::Input::MousePosition();
    if (eng::Input::GetMouseButtonDown(0)) {
        tapStart = pointer;
        tapPending = true;
    }
    // The button going down is handled first, so a tap that starts and ends within one frame is
    // still seen. A release without a recorded start is ignored.
    if (!eng::Input::GetMouseButtonUp(0) || !tapPending) return false;
    tapPending = false;
    // Just the two end points are compared. With a limit of 10, going down at (100, 100) and up at
    // (106, 108) travels exactly 10 and counts, while up at (106, 109) does not. A drag that
    // returns to its start counts too.
    return glm::length(pointer - tapStart) <= std::max(0.0f, tapMaxTravel);
}

bool InspectableItemHoverInteractor::IsFlowBlocked() const {
    // Each cause has its own flag, so the end of one does not release the table while another
    // still holds it. Shotgun moves are counted because they can overlap.
    return reloadInteractionBlocked || playerInputInteractionBlocked || shootInteractionBlocked ||
           roguelikeRewardPanelInteractionBlocked || enemyTurnIntentSequenceInteractionBlocked ||
           activeShotGunMoveCount > 0;
}

// Only UI that reacts to the pointer blocks picking; labels and plain panels let it through.
bool InspectableItemHoverInteractor::IsPointerOverUI() {
    const eng::EventSystem* events = eng::EventSystem::Current();
    if (!events) return false;
    events->RaycastAll(eng::Input::MousePosition(), uiRaycastResults);
    return std::any_of(uiRaycastResults.begin(), uiRaycastResults.end(), [](const eng::UiRaycastResult& result) {
        return result.gameObject && eng::EventSystem::FindInteractionHandler(result.gameObject);
    });
}

// ---------------------------------------------------------------------------------------------
// Finding the hit

const eng::RaycastHit* InspectableItemHoverInteractor::FindHit(const eng::Camera& camera) {
    // The exact ray goes first and the sphere is a fallback. Both write to raycastHits, so the
    // sphere cast replaces what the ray found, and both include trigger colliders.
    const eng::Ray ray = camera.ScreenPointToRay(eng::Input::MousePosition());
    const eng::LayerMask mask = InteractiveLayers();
    // A negative setting becomes a reach of 0.
    const float distance = std::max(0.0f, maximumHoverDistance);
    int count = eng::Physics::Raycast(ray, distance, mask, raycastHits, eng::TriggerInteraction::Include);
    if (const eng::RaycastHit* hit = ChooseUsableHit(count)) return hit;
    // Thin props are hard to point at: a slightly fatter ray gets a second chance.
    if (hoverAssistRadius <= 0.0f) return nullptr;
    // Reached also when the ray did hit something, but nothing usable.
    count = eng::Physics::SphereCast(ray, hoverAssistRadius, distance, mask, raycastHits, eng::TriggerInteraction::Include);
    return ChooseUsableHit(count);
}

eng::LayerMask InspectableItemHoverInteractor::InteractiveLayers() const {
    int layer = eng::LayerMask::NameToLayer(NonInteractiveLayerName);
    // The second spelling is looked up only if no layer goes by the first.
    if (layer < 0) layer = eng::LayerMask::NameToLayer(NonInteractiveLayerNameWithTrailingSpace);
    return hoverLayers.Without(layer);
}

const eng::RaycastHit* InspectableItemHoverInteractor::ChooseUsableHit(int count) {
    // The count is limited to the buffer, so the range sorted and searched below stays within
    // raycastHits.
    count = std::min(count, MaxRaycastHits);
    if (count <= 0) return nullptr;
    const auto end = raycastHits.begin() + count;
    // Nearest first, so the first match in either pass below is the closest one.
    std::sort(raycastHits.begin(), end, RaycastHitDistanceComparer::Instance);
    // The present hover keeps the pointer even when another collider lies in front of it.
    if (IHoverableTarget* hover = currentHover.Get()) {
        // This pass does not ask IsUsable(): UpdateHover() checks CanHover() on the result, and a
        // change of the exclusive target clears the hover, leaving nothing to prefer here.
        for (auto it = raycastHits.begin(); it != end; ++it)
            if (IsSameHoverTarget(FindCapability<IHoverableTarget>(it->GetTransform()), hover)) return &*it;
    }
    // An unusable collider does not hide what lies behind it. With an unusable hit at 1.0 and a
    // usable one at 1.4, the second is returned.
    for (auto it = raycastHits.begin(); it != end; ++it)
        if (IsUsable(it->GetTransform())) return &*it;
    return nullptr;
}

bool InspectableItemHoverInteractor::IsUsable(eng::Transform* hitTransform) const {
    if (!hitTransform || !IsAllowedByExclusiveTarget(hitTransform)) return false;
    // One working capability is enough: an object that refuses hovering may still be focused or
    // clicked. Each search stops at the nearest component of its kind, so a refusing one is not
    // passed over for another further up.
    if (auto* hover = FindCapability<IHoverableTarget>(hitTransform); hover && hover->CanHover()) return true;
    if (auto* focus = FindCapability<IFocusableTarget>(hitTransform); focus && focus->CanFocus()) return true;
    auto* clickable = FindCapability<IInteractableTarget>(hitTransform);
    return clickable && clickable->CanInteract();
}

bool InspectableItemHoverInteractor::IsAllowedByExclusiveTarget(eng::Transform* hitTransform) const {
    // No exclusive target, or one destroyed since, means no restriction. Otherwise the hit must
    // lie on the target's own branch, above or below it.
    if (!exclusiveInteractionTarget) return true;
    return AreRelated(hitTransform, eng::TransformOf(exclusiveInteractionTarget.Get()));
}

// ---------------------------------------------------------------------------------------------
// Hover

void InspectableItemHoverInteractor::UpdateHover(const eng::RaycastHit* hit) {
    if (!currentHover) {
        currentHover = nullptr;  // a destroyed hover goes without a word
        currentHoverMissingElapsed = 0.0f;
    }
    IHoverableTarget* candidate = hit ? FindCapability<IHoverableTarget>(hit->GetTransform()) : nullptr;
    // A target that refuses is treated like empty space, so a present hover fades out through the
    // grace period.
    if (candidate && !candidate->CanHover()) candidate = nullptr;
    IHoverableTarget* hover = currentHover.Get();
    if (IsSameHoverTarget(candidate, hover)) {
        currentHoverMissingElapsed = 0.0f;
        return;
    }
    // A moment's grace, so that the hover does not flicker at edges and gaps.
    if (hover) {
        // The grace also delays a move straight to another item. With 0.1 seconds of grace and
        // frames of 0.04, the sum reaches 0.04, 0.08 and then 0.12, so the third frame switches.
        // Unscaled time keeps this working when the game's time is slowed or stopped.
        currentHoverMissingElapsed += eng::Time::UnscaledDeltaTime();
        if (currentHoverMissingElapsed < hoverExitGraceDuration) return;
    }
    ApplyHover(candidate);
}

void InspectableItemHoverInteractor::ApplyHover(IHoverableTarget* candidate) {
    currentHoverMissingElapsed = 0.0f;
    if (IsSameHoverTarget(candidate, currentHover.Get())) return;
    // The old hover is fully ended before the new one is set, so listeners and the UI see the end
    // of one before the start of the next.
    ClearCurrentHover();
    currentHover = candidate;
    if (!candidate) return;
    auto* item = dynamic_cast<InspectableItem*>(candidate);
    if (item) {
        // The outline has to exist before SetHovered(true), as an item without one ignores the
        // request to highlight and would stay plain for this hover.
        item->ApplyOutlineDefaults(defaultOutlineShader, defaultOutlineMaskShader);
        GameEventBus::Publish(InspectableHoveredEvent(item));
    }
    candidate->SetHovered(true);
    // Targets that are not inspectable items are shown with their name and an empty description.
    if (InteractionUIController* ui = interactionUI.Get())
        ui->ShowHoveredItem(candidate->DisplayName(), candidate->Owner(), item ? item->ItemDescription() : std::string());
}

void InspectableItemHoverInteractor::ClearCurrentHover() {
    currentHoverMissingElapsed = 0.0f;
    IHoverableTarget* hover = currentHover.Get();
    // Emptied before anyone is told, so code that reacts to the calls below finds no hover, and a
    // nested clear returns without repeating them.
    currentHover = nullptr;
    if (!hover) return;
    hover->SetHovered(false);
    if (dynamic_cast<InspectableItem*>(hover)) GameEventBus::Publish(InspectableHoverClearedEvent{});
    if (InteractionUIController* ui = interactionUI.Get()) ui->HideHoveredItem(hover->Owner());
}

// ---------------------------------------------------------------------------------------------
// Presses

void InspectableItemHoverInteractor::HandlePress(const eng::RaycastHit* hit) {
    eng::Transform* hitTransform = hit ? hit->GetTransform() : nullptr;
    IHoverableTarget* hover = currentHover.Get();
    // A press inside the grace period still belongs to the hover it lands on.
    const bool hitBelongsToHover =
        hitTransform && hover && IsSameHoverTarget(FindCapability<IHoverableTarget>(hitTransform), hover);

    IFocusableTarget* focus = FindCapability<IFocusableTarget>(hitTransform);
    // The wider search through the hovered target is allowed just when the hit lies on it. A press
    // on empty space during the grace period therefore does not reach the item still shown as
    // hovered.
    if (!focus && hitBelongsToHover) focus = FindCapabilityForHoverTarget<IFocusableTarget>(hover);
    // Focusing wins over clicking when one object offers both.
    if (focus && focus->CanFocus() && !focus->IsFocused()) {
        SetFocusedTarget(focus);
        return;
    }

    IInteractableTarget* clickable = FindCapability<IInteractableTarget>(hitTransform);
    if (!clickable && hitBelongsToHover) clickable = FindCapabilityForHoverTarget<IInteractableTarget>(hover);
    if (!clickable || !clickable->CanInteract()) return;
    // Handlers of the click event may destroy the target. The raw pointer would not show that, so
    // a reference is taken first and tested before Interact().
    eng::Ref<IInteractableTarget> target(clickable);
    GameEventBus::Publish(SceneInteractableClickedEvent(hitTransform, dynamic_cast<eng::Object*>(clickable)));
    if (target) target->Interact();
}

void InspectableItemHoverInteractor::HandlePressWhileFocused(const eng::RaycastHit* hit) {
    IFocusableTarget* focus = currentFocus.Get();
    if (!focus) return;
    // Presses on usable objects, the focused one included, keep the focus.
    if (hit && IsUsable(hit->GetTransform())) return;
    // A press on empty space or on something unusable asks to leave. The focused object can refuse
    // through its policy; without a policy the player may leave.
    const IFocusExitPolicy* policy = FindCapabilityForFocusTarget<IFocusExitPolicy>(focus);
    if (!policy || policy->CanPlayerExitFocus()) SetFocusedTarget(nullptr);
}

// ---------------------------------------------------------------------------------------------
// Focus

void InspectableItemHoverInteractor::SynchronizeFocus() {
    if (IsSet(currentFocus) && !currentFocus) {
        currentFocus = nullptr;  // destroyed: nothing to tell anyone but the buttons
        if (InteractionUIController* ui = interactionUI.Get()) ui->SetFocusActionsVisible(false);
        return;
    }
    // The target gave up its focus itself, as FocusableObject does in BeginExternalControl(). It
    // is not told again, since SetFocused(false) would start a travel home against whoever is now
    // moving it.
    if (currentFocus && !currentFocus->IsFocused()) ClearCurrentFocus(false, nullptr);
}

void InspectableItemHoverInteractor::SetFocusedTarget(IFocusableTarget* target) {
    // Forgets a destroyed target. Otherwise the early return below, taken when null is asked for,
    // would leave the dead reference in place.
    if (!currentFocus) currentFocus = nullptr;
    IFocusableTarget* previous = currentFocus.Get();
    if (target == previous) {
        // The same target asked for again matters only if it lost its focus in the meantime; then
        // it is focused anew, with no end event in between.
        if (!target || target->IsFocused()) return;
        ClearCurrentHover();
        target->SetFocused(true);
        PublishFocusStarted(target->Owner());
        if (InteractionUIController* ui = interactionUI.Get()) ui->SetFocusActionsVisible(target->ShowFocusActions());
        return;
    }
    // The old target is sent back and its end announced before the new one starts, so listeners do
    // not see two objects focused at once.
    if (previous) {
        previous->SetFocused(false);
        PublishFocusEnded(previous->Owner());
    }
    currentFocus = target;
    if (target) {
        ClearCurrentHover();
        target->SetFocused(true);
        PublishFocusStarted(target->Owner());
    }
    // With no new target this hides the buttons; with one it follows that target's own setting.
    if (InteractionUIController* ui = interactionUI.Get()) ui->SetFocusActionsVisible(target && target->ShowFocusActions());
}

void InspectableItemHoverInteractor::ClearCurrentFocus(bool restorePreviousFocus, eng::Ref<eng::Object> fallbackOwner) {
    // The fallback names the owner in the end event when the focus itself is already destroyed. A
    // live focus overrides it with its own owner.
    eng::Ref<eng::Object> owner = std::move(fallbackOwner);
    if (IFocusableTarget* focus = currentFocus.Get()) {
        owner = focus->Owner();
        // Without the restore the target is not told: whoever took it moves it.
        if (restorePreviousFocus) focus->SetFocused(false);
    }
    currentFocus = nullptr;
    // Reached even when nothing was focused. Listeners then get the state change with the fallback
    // owner, which may be empty.
    PublishFocusEnded(owner);
    if (InteractionUIController* ui = interactionUI.Get()) ui->SetFocusActionsVisible(false);
}

void InspectableItemHoverInteractor::PublishFocusStarted(const eng::Ref<eng::Object>& owner) {
    GameEventBus::Publish(FocusStateChangedEvent(true, owner));
    GameEventBus::Publish(ObjectFocusStartedEvent(owner));
}

void InspectableItemHoverInteractor::PublishFocusEnded(const eng::Ref<eng::Object>& owner) {
    GameEventBus::Publish(FocusStateChangedEvent(false, owner));
    // The general state change above goes out in any case, but the end of one object's focus needs
    // an object to name.
    if (owner) GameEventBus::Publish(ObjectFocusEndedEvent(owner));
}

// ---------------------------------------------------------------------------------------------
// What the flow says

void InspectableItemHoverInteractor::ClearHoverAndRestoreFocus() {
    ClearCurrentHover();
    // The focused object travels back to its resting pose, which suits interruptions that do not
    // move it themselves.
    ClearCurrentFocus(true, nullptr);
}

void InspectableItemHoverInteractor::HandleReloadStarted(const ReloadStartedEvent&) {
    reloadInteractionBlocked = true;
    ClearHoverAndRestoreFocus();
}

void InspectableItemHoverInteractor::HandlePlayerInputLockChanged(const PlayerInputLockChangedEvent& e) {
    playerInputInteractionBlocked = e.Locked;
    // Unlocking lowers this one flag and nothing more; a focus dropped by the lock does not come
    // back.
    if (e.Locked) ClearHoverAndRestoreFocus();
}

// The shot flow moves the shotgun itself, so the focus is dropped without sending it back.
void InspectableItemHoverInteractor::BlockForShot() {
    // The block outlasts the shot itself: the EjectReturn move in HandleShotGunMoveCompleted()
    // lowers it.
    shootInteractionBlocked = true;
    ClearCurrentHover();
    ClearCurrentFocus(false, nullptr);
}

void InspectableItemHoverInteractor::HandleShotGunMoveStarted(const ShotGunMoveStartedEvent&) {
    ++activeShotGunMoveCount;
    // Only the hover goes. A focus stays, but presses cannot leave it until the count is back to 0
    // and no other block holds.
    ClearCurrentHover();
}

// The shotgun back on the table after the eject is the end of a shot.
void InspectableItemHoverInteractor::HandleShotGunMoveCompleted(const ShotGunMoveCompletedEvent& e) {
    // A move can end whose start was not counted, for example after OnDisable() reset the count.
    // Without the floor the count would be -1, and the next move would raise it just to 0 and
    // block nothing. With two moves under way, the first to end leaves 1 and the block stands.
    activeShotGunMoveCount = std::max(0, activeShotGunMoveCount - 1);
    if (e.Purpose == ShotGunMovePurpose::EjectReturn) shootInteractionBlocked = false;
}

void InspectableItemHoverInteractor::HandleRoguelikeRewardChoicePanelVisibilityChanged(
    const RoguelikeRewardChoicePanelVisibilityChangedEvent& e) {
    roguelikeRewardPanelInteractionBlocked = e.Visible;
    // Opening the panel sends a focused object home; closing it only lifts the block.
    if (e.Visible) ClearHoverAndRestoreFocus();
}

void InspectableItemHoverInteractor::HandleEnemyTurnIntentSequenceExecutionChanged(
    const EnemyTurnIntentSequenceExecutionChangedEvent& e) {
    enemyTurnIntentSequenceInteractionBlocked = e.Active;
    if (e.Active) ClearHoverAndRestoreFocus();
}

void InspectableItemHoverInteractor::HandleExclusiveInteractionTargetChanged(const ExclusiveInteractionTargetChangedEvent& e) {
    // An inactive event leaves the reference empty, which lifts the restriction whatever target it
    // names.
    exclusiveInteractionTarget = e.Active ? e.Target : eng::Ref<eng::Object>();
    // The hover may no longer be allowed. If it still is, the next free frame picks it up again.
    ClearCurrentHover();
}

void InspectableItemHoverInteractor::HandleFocusedTargetRemoved(const FocusedTargetRemovedEvent& e) {
    // Asks whether a focus was ever set, not whether it is alive, so that a destroyed one can
    // still be ended and announced.
    if (!IsSet(currentFocus)) return;
    eng::Object* owner = currentFocus ? currentFocus->Owner() : nullptr;
    // An event that names no target fits whatever is focused. The removed object is not sent home,
    // and its reference serves as the owner if the focus is already gone.
    if (!e.FocusTarget || e.FocusTarget.Get() == owner) ClearCurrentFocus(false, e.FocusTarget);
}

void InspectableItemHoverInteractor::HandleFocusExitRequested(const FocusExitRequestedEvent& e) {
    if (!IsSet(currentFocus)) return;
    eng::Object* requested = e.FocusTarget.Get();
    IFocusableTarget* focus = currentFocus.Get();
    // The request may name the owner or the focus component itself, which can be different
    // objects; an empty request fits any focus.
    const bool matches = !requested || (focus && (requested == focus->Owner() || requested == currentFocus.GetObject()));
    // Unlike a removal, an exit sends the object back to its resting pose.
    if (matches) ClearCurrentFocus(true, e.FocusTarget);
}
