/*
 * Plays the blackout for a damaging hit and tells the shot flow when it starts and ends.
 * HandleShotGunFired filters the shots, and PlayHitEffect readies the overlay, ends an earlier run
 * and starts RunHitEffect. That routine waits, blacks out the screen, publishes the started event,
 * launches the fade as a tween and then plays the heartbeat. Tween and routine run side by side
 * and are stopped separately; the completed event comes from the tween, while IsPlaying follows
 * the routine.
 */
#include "screens/PlayerHitScreenEffectController.h"

#include <algorithm>
#include <utility>

#include "shotgun/ShotGunShellKind.h"
#include "sound/SoundEffectManager.h"
#include "core/Engine.h"
#include "core/Format.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "tween/TweenSystem.h"
#include "ui/Canvas.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"

namespace {

// Shared by the warning and by the fade, so the value the warning names is the one used.
constexpr float MinRecoverDuration = 0.01f;

}  // namespace

void PlayerHitScreenEffectController::Awake() {
    // The overlay comes first, because the canvas check needs the one that was found or made.
    ResolveOverlay();
    WarnAboutSettings();
}

void PlayerHitScreenEffectController::WarnAboutSettings() const {
    const std::string& owner = GetGameObject().GetName();
    // Only reports; the fields keep their values and the limits are applied where they are used. A
    // recoverDuration of 0 is warned about here and becomes 0.01 in RunHitEffect.
    const auto atLeast = [&](const char* name, float value, float minimum) {
        if (value >= minimum) return;
        eng::Log::Warning(eng::Format("PlayerHitScreenEffectController on '{0}': {1} {2} is below {3}; using {3}.", owner,
                                      name, value, minimum),
                          this);
    };
    atLeast("effectDelay", effectDelay, 0.0f);
    atLeast("recoverDuration", recoverDuration, MinRecoverDuration);
    atLeast("heartbeatStartDelay", heartbeatStartDelay, 0.0f);
    if (blackOverlay && !eng::Canvas::RootCanvasOf(blackOverlay->GetGameObject()))
        eng::Log::Warning(eng::Format("PlayerHitScreenEffectController on '{0}': the black overlay '{1}' is not under a "
                                      "canvas and will not be seen.",
                                      owner, blackOverlay->GetGameObject().GetName()),
                          this);
}

void PlayerHitScreenEffectController::OnEnable() {
    shotGunFiredSubscription = GameEventBus::Subscribe(this, &PlayerHitScreenEffectController::HandleShotGunFired);
}

void PlayerHitScreenEffectController::OnDisable() {
    shotGunFiredSubscription.Dispose();
    // The fade lives in the tween system, so stopping the routine does not end it; it has to be
    // killed as well.
    StopRoutine(hitEffectRoutine);
    KillRecoverTween();
}

void PlayerHitScreenEffectController::HandleShotGunFired(const ShotGunFiredEvent& event) {
    if (IsLiveShotHittingPlayer(event)) PlayHitEffect();
}

bool PlayerHitScreenEffectController::IsLiveShotHittingPlayer(const ShotGunFiredEvent& event) {
    // HasFireContext is tested before FireContext is read. Shells with no base damage do not
    // count, even when fired at the player.
    return event.HasFireContext && GetHitCharacter(event.FireContext) == GameCharacter::Player &&
           ShotGunShellRules::GetBaseDamage(event.ShellKind) > 0;
}

eng::Transform* PlayerHitScreenEffectController::FindChildByName(eng::Transform* root, std::string_view name) {
    if (!root) return nullptr;
    eng::GameObject* found = root->GetGameObject().FindChild(name);
    return found ? &found->GetTransform() : nullptr;
}

// ---------------------------------------------------------------------------------------------
// The overlay

bool PlayerHitScreenEffectController::ResolveOverlay() {
    // Called again at every hit, so an overlay lost since Awake is found or made anew. It also
    // hides the overlay, which clears what an interrupted fade left on the screen.
    if (!blackOverlay)
        if (eng::Transform* found = FindChildByName(&GetTransform(), OverlayName))
            blackOverlay = found->GetGameObject().GetComponent<eng::Image>();
    if (!blackOverlay) CreateOverlay();
    if (!blackOverlay) return false;
    SetOverlayAlpha(0.0f);
    HideOverlay();
    return true;
}

void PlayerHitScreenEffectController::CreateOverlay() {
    eng::GameObject* overlay = eng::CreateGameObject(OverlayName, &GetTransform());
    overlay->GetTransform().SetAsLastSibling();
    auto* rect = overlay->AddComponent<eng::RectTransform>();
    rect->Stretch();
    overlay->GetTransform().SetLocalScale(eng::Vec3(1.0f));
    auto* image = overlay->AddComponent<eng::Image>();
    image->SetColor(eng::Vec4(0.0f, 0.0f, 0.0f, 1.0f));
    // The overlay covers the whole screen and would otherwise take the clicks meant for what lies
    // below it.
    image->raycastTarget = false;
    blackOverlay = image;
}

void PlayerHitScreenEffectController::SetOverlayAlpha(float alpha) {
    if (blackOverlay) blackOverlay->SetAlpha(alpha);
}

void PlayerHitScreenEffectController::ShowOverlay() {
    if (!blackOverlay) return;
    eng::GameObject& overlay = blackOverlay->GetGameObject();
    overlay.SetActive(true);
    // Moved to the end again at each blackout, since siblings added after the overlay was made
    // would be drawn over it.
    overlay.GetTransform().SetAsLastSibling();
    SetOverlayAlpha(1.0f);
}

void PlayerHitScreenEffectController::HideOverlay() {
    if (blackOverlay) blackOverlay->GetGameObject().SetActive(false);
}

// ---------------------------------------------------------------------------------------------
// The effect

void PlayerHitScreenEffectController::PlayHitEffect() {
    if (!ResolveOverlay()) return;
    StopRoutine(hitEffectRoutine);
    KillRecoverTween();
    hitEffectRoutine = StartRoutine(RunHitEffect());
}

void PlayerHitScreenEffectController::KillRecoverTween() {
    // The member is emptied before the kill, so no ended fade stays recorded as the running one.
    eng::Tween fade = std::exchange(run.recoverTween, {});
    fade.Kill();
}

eng::Routine PlayerHitScreenEffectController::RunHitEffect() {
    // Even without a delay one frame passes, so the blackout never happens inside the handling of
    // the shot event.
    if (effectDelay > 0.0f)
        co_await eng::WaitForSeconds(effectDelay);
    else
        co_await eng::NextFrame();

    // Other sounds are silenced before the heartbeat starts, or it would be cut off too. The
    // started event follows ShowOverlay, so its listeners find the screen already black.
    if (SoundEffectManager* manager = SoundEffectManager::Instance()) manager->StopAllActiveSounds();
    ShowOverlay();
    GameEventBus::Publish(PlayerHitScreenEffectStartedEvent());

    // The fade does not belong to the overlay: the flow waits for its completion, which must come
    // even if the overlay goes away meanwhile.
    const float duration = std::max(recoverDuration, MinRecoverDuration);
    // By default the fade ends 1.2 seconds after the blackout and the slow heartbeat starts after
    // 1.0, so the completed event can come while the heartbeat still plays. SetOverlayAlpha does
    // nothing without an overlay, which lets the fade run on.
    run.recoverTween = eng::Tweens()
                           .Float(1.0f, 0.0f, duration, [this](float alpha) { SetOverlayAlpha(alpha); })
                           .SetEase(recoverCurve)
                           .SetTarget(*this)
                           .OnComplete([this] {
                               // The overlay is hidden and the tween forgotten before the event
                               // goes out, so listeners find the fade over.
                               HideOverlay();
                               run.recoverTween = {};
                               GameEventBus::Publish(PlayerHitScreenEffectCompletedEvent());
                           });

    co_await RunHeartbeat();
    // The routine clears its own handle at the end; IsPlaying reads it.
    hitEffectRoutine.Clear();
}

eng::Routine PlayerHitScreenEffectController::RunHeartbeat() {
    if (heartbeatStartDelay > 0.0f) co_await eng::WaitForSeconds(heartbeatStartDelay);
    SoundEffectManager* manager = SoundEffectManager::Instance();
    if (!manager) co_return;
    const float slowLength = manager->PlayAndGetDuration(slowHeartbeatSoundId);
    if (slowLength > 0.0f) co_await eng::WaitForSeconds(slowLength);
    // The manager is looked up again because it may have gone during the slow heartbeat. A slow
    // sound of length zero lets the fast one follow at once.
    if (SoundEffectManager* stillThere = SoundEffectManager::Instance()) stillThere->Play(fastHeartbeatSoundId);
}
