#pragma once
#include <string>
#include <string_view>

#include "bus/GameEventBus.h"
#include "bus/GameEvents.h"
#include "sound/GameSoundContent.h"
#include "core/Component.h"
#include "tween/EaseCurve.h"
#include "tween/Tween.h"

namespace eng {
class Image;
}

// When a damaging shell hits the player the screen goes black at once, then clears slowly while
// a heartbeat is heard, slow and then fast. The shot flow waits for the started and completed
// events before it applies the damage. Place it on a full-screen overlay canvas.
class PlayerHitScreenEffectController : public eng::ComponentBase<PlayerHitScreenEffectController> {
public:
    static constexpr const char* OverlayName = "PlayerHitBlackOverlay";

    // Authored settings.
    eng::Ref<eng::Image> blackOverlay;  // unset: the descendant named OverlayName, else one is made
    float effectDelay = 0.03f;          // seconds from the shot to the blackout; 0: the next frame
    float recoverDuration = 1.2f;       // seconds of the fade back, at least 0.01
    eng::EaseCurve recoverCurve;
    float heartbeatStartDelay = 1.0f;  // seconds from the blackout to the slow heartbeat
    std::string slowHeartbeatSoundId = GameSoundContent::SlowHeartbeatSoundId;
    std::string fastHeartbeatSoundId = GameSoundContent::FastHeartbeatSoundId;

    void HandleShotGunFired(const ShotGunFiredEvent& event);
    // A shell that hurts, fired at the player.
    static bool IsLiveShotHittingPlayer(const ShotGunFiredEvent& event);
    // Starts the effect again from the blackout; a fade still running is cut off silently.
    void PlayHitEffect();
    // Keeps the overlay's colour.
    void SetOverlayAlpha(float alpha);
    // The first of the root and its descendants (inactive ones too) named `name`; none for a
    // blank name.
    static eng::Transform* FindChildByName(eng::Transform* root, std::string_view name);

    bool IsPlaying() const { return static_cast<bool>(hitEffectRoutine); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void WarnAboutSettings() const;
    bool ResolveOverlay();
    void CreateOverlay();
    void ShowOverlay();
    void HideOverlay();
    void KillRecoverTween();
    eng::Routine RunHitEffect();
    eng::Routine RunHeartbeat();

    EventSubscription shotGunFiredSubscription;
    eng::RoutineHandle hitEffectRoutine;

    // The running fade; a copy of the component starts without it.
    struct Fade {
        eng::Tween recoverTween;
        Fade() = default;
        Fade(const Fade&) {}
        Fade& operator=(const Fade&) { return *this; }
    };
    Fade run;
};
