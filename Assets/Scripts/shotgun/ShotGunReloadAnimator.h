#pragma once
#include <functional>
#include <string>

#include "core/Component.h"
#include "core/Math.h"
#include "tween/EaseCurve.h"
#include "tween/Sequence.h"

// Tilts the shotgun once per shell going in and works its bolt (the barrel guard). The flow
// waits on both routines; the shell display and the sounds follow the load and bolt events.
class ShotGunReloadAnimator : public eng::ComponentBase<ShotGunReloadAnimator> {
public:
    eng::Ref<eng::Transform> shotGun;  // left empty: this component's own transform
    std::string barrelGuardChildName = "ShotGun_BarrelGuard";
    eng::Vec3 shellLoadLocalEulerOffset{8.0f, 0.0f, 0.0f};  // degrees, about the shotgun's own axes
    float shellLoadHalfDuration = 0.08f;
    eng::EaseCurve shellLoadCurve;
    std::string shellSeatedSoundId;  // requested at the tilt's peak, as the shell goes in; blank: none
    float barrelGuardBoltLocalZOffset = -0.12f;  // along the bolt's parent z
    float barrelGuardBoltHalfDuration = 0.12f;
    eng::EaseCurve barrelGuardBoltCurve;
    // Requested as the bolt starts back; the sound's closing clack is timed to the bolt coming home.
    std::string boltSoundId;

    // One tilt per shell, then a bolt pull that ejects nothing.
    eng::Routine PlayReload(int shellCount);
    // One bolt pull; `onBoltPulled` runs at the pulled-back point, and only with it does the bolt
    // event say that a shell is ejected.
    eng::Routine PlayBolt(std::function<void()> onBoltPulled = {});

protected:
    void Awake() override;
    void OnDisable() override;

private:
    eng::Routine PlayShellLoad(int shellIndex, int shellCount);

    // Run-time state; a copy of the component starts idle.
    struct Playback {
        eng::Sequence activeSequence;
        Playback() = default;
        Playback(const Playback&) {}
        Playback& operator=(const Playback&) { return *this; }
    };
    Playback run;
};
