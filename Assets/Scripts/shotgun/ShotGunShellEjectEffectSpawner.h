#pragma once
#include <string>
#include <vector>

#include "bus/GameEvents.h"
#include "shotgun/ShotGunShellKind.h"
#include "core/Component.h"
#include "core/Math.h"
#include "input/InputBackend.h"
#include "physics/Rigidbody.h"

// Throws a spent casing out of the shotgun when a fired shell is ejected: a copy of the casing
// template for the shell's kind, launched with a little random velocity and spin and left to the
// physics until its lifetime is over. Each casing ticks when it first strikes the table.
class ShotGunShellEjectEffectSpawner : public eng::ComponentBase<ShotGunShellEjectEffectSpawner> {
public:
    eng::Ref<eng::Transform> ejectPoint;  // empty: this component's own transform
    eng::Ref<eng::GameObject> shellCasingTemplate;      // when no kind-specific template applies
    eng::Ref<eng::GameObject> liveShellCasingTemplate;  // Live, EmpoweredLive and Electric
    eng::Ref<eng::GameObject> blankShellCasingTemplate; // Blank and Healing
    // A casing that looks like its own kind, by kind value; an empty slot uses the templates above.
    std::vector<eng::Ref<eng::GameObject>> casingTemplatesByKind;
    eng::Ref<eng::Transform> spawnedParent;             // empty: the scene root
    eng::Vec3 localSpawnPositionOffset{0.0f};           // in the eject point's space
    eng::Vec3 localSpawnEulerOffset{0.0f};              // degrees, after the eject point's rotation
    float destroyAfterSeconds = 5.0f;                   // 0 or less: casings stay
    bool addRigidbodyIfMissing = true;
    eng::Ref<eng::Transform> velocityReference;         // empty: the spawn transform
    eng::Vec3 localEjectVelocity{1.2f, 0.35f, -0.2f};   // units per second
    eng::Vec3 localRandomVelocity{0.25f, 0.12f, 0.25f}; // each axis varies by up to this either way
    eng::Vec3 localAngularVelocity{0.0f, 18.0f, 6.0f};  // radians per second
    eng::Vec3 localRandomAngularVelocity{3.0f, 6.0f, 3.0f};
    bool enableKeyboardTest = true;  // the key throws a casing without a shot
    eng::KeyCode testEjectKey = eng::KeyCode::F;
    ShotGunShellKind testShellKind = ShotGunShellKind::Live;
    // The tick of a casing landing: on the frame it first strikes anything but this gun (whose
    // own colliders it may start inside), and fainter when it comes down hard again. Each casing
    // keeps one pitch, drawn as it is thrown.
    std::string landingSoundId;                 // blank: casings land silently
    eng::Vec2 landingPitchRange{0.9f, 1.1f};
    float bounceSoundSpeed = 0.4f;   // closing speed (units per second) a later strike needs to tick
    float bounceVolumeScale = 0.45f; // of that tick, for a strike as fast as the landing
    int maxBounceSounds = 1;

    // The casing thrown, or null when no template applies.
    eng::GameObject* SpawnShellCasing(ShotGunShellKind shellKind);

    void HandleShotGunShellEjectRequested(const ShotGunShellEjectRequestedEvent& e);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    struct ThrownCasing {
        eng::Ref<eng::Rigidbody> body;
        float pitch = 1.0f;
        int seenImpacts = 0;
        int sounds = 0;  // the landing, then bounces
        float landingSpeed = 0.0f;
    };

    eng::GameObject* ResolveCasingTemplate(ShotGunShellKind shellKind) const;
    void ListenForLanding(eng::Rigidbody& body);
    void SoundLandings();
    void SoundStrike(ThrownCasing& casing);

    std::vector<ThrownCasing> thrownCasings;

    EventSubscription shellEjectSubscription;
};
