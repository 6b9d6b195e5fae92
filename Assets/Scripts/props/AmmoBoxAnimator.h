#pragma once
#include <string>

#include "core/GameObject.h"
#include "tween/EaseCurve.h"
#include "tween/Tween.h"

// Lets the ammo box fall onto the table and swings its cover open, on game time. The reload flow
// configures it before each use.
class AmmoBoxAnimator : public eng::ComponentBase<AmmoBoxAnimator> {
public:
    // Settings.
    std::string coverChildName = "Cover";
    eng::Vec3 landingPosition{0.0f};  // world
    eng::Vec3 landingRotation{0.0f};  // world Euler degrees
    float dropDuration = 0.8f;        // at least 0.01
    eng::EaseCurve dropCurve;         // an empty curve eases linearly
    std::string landingSoundId;       // requested where the box touches down; blank: none
    eng::Vec3 closedCoverEulerAngles{-90.0f, 0.0f, 0.0f};  // local
    eng::Vec3 openCoverEulerAngles{-210.0f, 0.0f, 0.0f};   // local
    float openDuration = 0.8f;  // at least 0.01
    eng::EaseCurve openCurve;

    void ConfigureDrop(eng::Vec3 position, eng::Vec3 rotation, float duration, const eng::EaseCurve& curve);
    void ConfigureCover(const std::string& childName, eng::Vec3 closedAngles, eng::Vec3 openAngles, float duration,
                        const eng::EaseCurve& curve);
    // Stills the box's physics body, if it has one, and takes it out of the simulation.
    void DisablePhysics();

    // Falls to the landing pose, each angle turning the shorter way.
    eng::Routine PlayDrop();
    // Swings the cover from its closed to its open angles by the full difference of each angle.
    eng::Routine PlayOpenCover();

protected:
    void OnDisable() override;

private:
    eng::Tween activeTween;
};
