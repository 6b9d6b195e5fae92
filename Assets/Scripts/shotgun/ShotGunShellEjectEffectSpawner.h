#pragma once
#include <vector>

#include "bus/GameEvents.h"
#include "shotgun/ShotGunShellKind.h"
#include "core/Component.h"
#include "core/Math.h"
#include "input/InputBackend.h"

// Throws a spent casing out of the shotgun when a fired shell is ejected: a copy of the casing
// template for the shell's kind, launched with a little random velocity and spin and left to the
// physics until its lifetime is over.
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

    // The casing thrown, or null when no template applies.
    eng::GameObject* SpawnShellCasing(ShotGunShellKind shellKind);

    void HandleShotGunShellEjectRequested(const ShotGunShellEjectRequestedEvent& e);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    eng::GameObject* ResolveCasingTemplate(ShotGunShellKind shellKind) const;

    EventSubscription shellEjectSubscription;
};
