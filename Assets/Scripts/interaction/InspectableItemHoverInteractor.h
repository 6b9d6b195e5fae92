#pragma once
#include <array>
#include <vector>

#include "bus/GameEventBus.h"
#include "bus/GameEvents.h"
#include "interaction/InteractionCapabilities.h"
#include "core/GameObject.h"
#include "physics/LayerMask.h"
#include "physics/Physics.h"
#include "ui/EventSystem.h"

class InteractionUIController;
namespace eng {
class Camera;
class Shader;
}  // namespace eng

// Turns the pointer into interaction with the table scene: every frame a ray from the player's
// camera through the pointer decides what is hovered, and a press focuses a target, clicks one or
// leaves the focus. It owns the game's one hover and one focus and publishes their events. It
// knows targets only through the capability interfaces, found from the hit object up its parents.
class InspectableItemHoverInteractor : public eng::ComponentBase<InspectableItemHoverInteractor> {
public:
    static constexpr int MaxRaycastHits = 32;
    static constexpr const char* NonInteractiveLayerName = "Non-Interactive";
    // Older scenes named the layer with a trailing blank.
    static constexpr const char* NonInteractiveLayerNameWithTrailingSpace = "Non-Interactive ";

    // Nearest hit first.
    struct RaycastHitDistanceComparer {
        static const RaycastHitDistanceComparer Instance;
        bool operator()(const eng::RaycastHit& a, const eng::RaycastHit& b) const { return a.distance < b.distance; }
    };

    // Authored settings.
    eng::Ref<eng::Camera> playerCamera;  // the camera on this object, else the main camera, when empty
    eng::Ref<InteractionUIController> interactionUI;
    const eng::Shader* defaultOutlineShader = nullptr;      // for hovered items without their own
    const eng::Shader* defaultOutlineMaskShader = nullptr;
    float maximumHoverDistance = 100.0f;  // at least 0
    eng::LayerMask hoverLayers = eng::LayerMask::Everything();  // the non-interactive layer is always left out
    float hoverAssistRadius = 0.03f;      // sphere cast when the ray finds nothing; 0 or less: none
    float hoverExitGraceDuration = 0.25f;  // real seconds a hover outlives the pointer leaving it

    // When a press acts: as the button goes down (mouse), or on touch as a tap, when the finger
    // lifts within tapMaxTravel pixels of where it came down (a longer drag turns the view).
    enum class PressActivation { ButtonDown, Tap };
    PressActivation pressActivation = PressActivation::ButtonDown;
    float tapMaxTravel = 12.0f;

    IHoverableTarget* CurrentHover() const { return currentHover.Get(); }
    IFocusableTarget* CurrentFocus() const { return currentFocus.Get(); }
    // A flow (reload, shot, shotgun move, input lock, enemy turn, reward panel) holds the table.
    bool IsFlowBlocked() const;

    void HandleReloadStarted(const ReloadStartedEvent&);
    void HandlePlayerInputLockChanged(const PlayerInputLockChangedEvent& e);
    void HandleExclusiveInteractionTargetChanged(const ExclusiveInteractionTargetChangedEvent& e);
    void HandleFocusedTargetRemoved(const FocusedTargetRemovedEvent& e);
    void HandleFocusExitRequested(const FocusExitRequestedEvent& e);
    void HandleShootPlayerStarted(const ShootPlayerStartedEvent&) { BlockForShot(); }
    void HandleShootEnemyStarted(const ShootEnemyStartedEvent&) { BlockForShot(); }
    void HandleReloadCompleted(const ReloadCompletedEvent&) { reloadInteractionBlocked = false; }
    // A shot that fired nothing has no eject return: its end lifts the block too.
    void HandleShootPlayerCompleted(const ShootPlayerCompletedEvent&) { shootInteractionBlocked = false; }
    void HandleShootEnemyCompleted(const ShootEnemyCompletedEvent&) { shootInteractionBlocked = false; }
    // A new game has nothing in flight, even when it cut a reload or a shot short.
    void HandleGameFlowStarted(const GameFlowStartedEvent&) { reloadInteractionBlocked = shootInteractionBlocked = false; }
    void HandleShotGunMoveStarted(const ShotGunMoveStartedEvent&);
    void HandleShotGunMoveCompleted(const ShotGunMoveCompletedEvent& e);
    void HandleRoguelikeRewardChoicePanelVisibilityChanged(const RoguelikeRewardChoicePanelVisibilityChangedEvent& e);
    void HandleEnemyTurnIntentSequenceExecutionChanged(const EnemyTurnIntentSequenceExecutionChangedEvent& e);

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    void UpdateWhileHeld(const eng::Camera& camera);
    bool IsFocusInSync() const;
    bool PressedThisFrame();
    bool IsPointerOverUI();
    const eng::RaycastHit* FindHit(const eng::Camera& camera);
    eng::LayerMask InteractiveLayers() const;
    const eng::RaycastHit* ChooseUsableHit(int count);
    bool IsUsable(eng::Transform* hitTransform) const;
    bool IsAllowedByExclusiveTarget(eng::Transform* hitTransform) const;

    void UpdateHover(const eng::RaycastHit* hit);
    void ApplyHover(IHoverableTarget* candidate);
    void ClearCurrentHover();

    void HandlePress(const eng::RaycastHit* hit);
    void HandlePressWhileFocused(const eng::RaycastHit* hit);
    void SynchronizeFocus();
    void SetFocusedTarget(IFocusableTarget* target);
    void ClearCurrentFocus(bool restorePreviousFocus, eng::Ref<eng::Object> fallbackOwner);
    void PublishFocusStarted(const eng::Ref<eng::Object>& owner);
    void PublishFocusEnded(const eng::Ref<eng::Object>& owner);
    void ClearHoverAndRestoreFocus();
    void BlockForShot();

    eng::Ref<IHoverableTarget> currentHover;
    eng::Ref<IFocusableTarget> currentFocus;
    std::array<eng::RaycastHit, MaxRaycastHits> raycastHits{};
    std::vector<eng::UiRaycastResult> uiRaycastResults;
    float currentHoverMissingElapsed = 0.0f;
    int activeShotGunMoveCount = 0;
    bool reloadInteractionBlocked = false;
    bool playerInputInteractionBlocked = false;
    bool shootInteractionBlocked = false;
    bool roguelikeRewardPanelInteractionBlocked = false;
    bool enemyTurnIntentSequenceInteractionBlocked = false;
    eng::Ref<eng::Object> exclusiveInteractionTarget;
    eng::Vec2 tapStart{0.0f};
    bool tapPending = false;

    EventSubscription reloadStartedSubscription;
    EventSubscription playerInputLockChangedSubscription;
    EventSubscription exclusiveInteractionTargetSubscription;
    EventSubscription focusedTargetRemovedSubscription;
    EventSubscription focusExitRequestedSubscription;
    EventSubscription shootPlayerStartedSubscription;
    EventSubscription shootEnemyStartedSubscription;
    EventSubscription reloadCompletedSubscription;
    EventSubscription shotGunMoveStartedSubscription;
    EventSubscription shotGunMoveCompletedSubscription;
    EventSubscription roguelikeRewardPanelVisibilitySubscription;
    EventSubscription enemyTurnIntentSequenceExecutionSubscription;
    EventSubscription shootPlayerCompletedSubscription;
    EventSubscription shootEnemyCompletedSubscription;
    EventSubscription gameFlowStartedSubscription;
};
