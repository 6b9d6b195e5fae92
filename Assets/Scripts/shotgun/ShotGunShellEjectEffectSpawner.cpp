/*
 * Turns eject requests into flying casings and gives their strikes a sound. An event or the test
 * key leads to SpawnShellCasing, which picks a template, places the copy, launches its body and
 * enters it in thrownCasings. Update then goes through that list, compares each body's impact
 * count with the last one seen and sounds the new strikes. An entry leaves the list when its body
 * is gone or its sounds are used up.
 */
#include "shotgun/ShotGunShellEjectEffectSpawner.h"

#include <algorithm>

#include "core/Engine.h"
#include "core/Log.h"
#include "core/Random.h"
#include "core/Text.h"
#include "input/Input.h"
#include "physics/Collider.h"
#include "physics/Rigidbody.h"
#include "sound/SoundEffectManager.h"

namespace {

// Each axis drawn in order x, y, z, uniformly within plus or minus its range.
eng::Vec3 RandomWithin(eng::Vec3 range) {
    // Drawn in separate statements because C++ leaves the evaluation order of function arguments
    // open; this way the same random sequence gives the same vector.
    eng::Random& random = eng::GameRandom();
    const float x = random.Range(-range.x, range.x);
    const float y = random.Range(-range.y, range.y);
    const float z = random.Range(-range.z, range.z);
    return {x, y, z};
}

}  // namespace

void ShotGunShellEjectEffectSpawner::OnEnable() {
    shellEjectSubscription = GameEventBus::Subscribe(this, &ShotGunShellEjectEffectSpawner::HandleShotGunShellEjectRequested);
}

void ShotGunShellEjectEffectSpawner::OnDisable() { shellEjectSubscription.Dispose(); }

void ShotGunShellEjectEffectSpawner::Update() {
    SoundLandings();
    if (enableKeyboardTest && eng::Input::GetKeyDown(testEjectKey)) SpawnShellCasing(testShellKind);
}

void ShotGunShellEjectEffectSpawner::HandleShotGunShellEjectRequested(const ShotGunShellEjectRequestedEvent& e) {
    SpawnShellCasing(e.ShellKind);
}

eng::GameObject* ShotGunShellEjectEffectSpawner::SpawnShellCasing(ShotGunShellKind shellKind) {
    const eng::GameObject* casingTemplate = ResolveCasingTemplate(shellKind);
    if (!casingTemplate) {
        eng::Log::Warning("Shell eject effect has no shell casing prefab assigned.", this);
        return nullptr;
    }
    const eng::Transform& spawn = ejectPoint ? *ejectPoint : GetTransform();
    const eng::Vec3 position = spawn.TransformPoint(localSpawnPositionOffset);
    const eng::Quat rotation = spawn.Rotation() * eng::Euler(localSpawnEulerOffset);
    eng::GameObject* casing = eng::Instantiate(*casingTemplate, position, rotation, spawnedParent.Get());

    eng::Rigidbody* body = casing->GetComponent<eng::Rigidbody>();
    // A casing still without a body after this is neither launched nor listened for, so it makes
    // no landing sound.
    if (!body && addRigidbodyIfMissing) body = casing->AddComponent<eng::Rigidbody>();
    if (body) {
        const eng::Transform& reference = velocityReference ? *velocityReference : spawn;
        const eng::Vec3 velocityJitter = RandomWithin(localRandomVelocity);
        const eng::Vec3 spinJitter = RandomWithin(localRandomAngularVelocity);
        // The jitter is added in the reference's local space before turning it to world space, so
        // the spread follows the way the shotgun points.
        body->SetVelocity(reference.TransformDirection(localEjectVelocity + velocityJitter));
        body->SetAngularVelocity(reference.TransformDirection(localAngularVelocity + spinJitter));
        ListenForLanding(*body);
    }
    if (destroyAfterSeconds > 0.0f) eng::Destroy(casing, destroyAfterSeconds);
    return casing;
}

void ShotGunShellEjectEffectSpawner::ListenForLanding(eng::Rigidbody& body) {
    if (eng::IsNullOrWhiteSpace(landingSoundId)) return;
    const float low = std::min(landingPitchRange.x, landingPitchRange.y);
    const float high = std::max(landingPitchRange.x, landingPitchRange.y);
    // The range may be written either way round; when both ends are about equal no random number
    // is drawn.
    const float pitch = eng::Approximately(low, high) ? low : eng::GameRandom().Range(low, high);
    // Starts from the body's present impact count, so strikes counted before the throw don't tick.
    thrownCasings.push_back({&body, pitch, body.ImpactCount()});
}

// Runs after the frame's physics steps, so a tick starts on the frame its strike is seen.
void ShotGunShellEjectEffectSpawner::SoundLandings() {
    // Must come before the loop, which uses each body unchecked. With maxBounceSounds at 1, the
    // landing brings sounds to 1 and one bounce to 2, which drops the casing.
    std::erase_if(thrownCasings, [this](const ThrownCasing& casing) { return !casing.body || casing.sounds > maxBounceSounds; });
    for (ThrownCasing& casing : thrownCasings) {
        if (casing.body->ImpactCount() == casing.seenImpacts) continue;
        // Several strikes since the last frame count as one, judged by the latest impact.
        casing.seenImpacts = casing.body->ImpactCount();
        SoundStrike(casing);
    }
}

void ShotGunShellEjectEffectSpawner::SoundStrike(ThrownCasing& casing) {
    const eng::Rigidbody::Impact& impact = casing.body->LastImpact();
    // Returns without counting a sound, so brushing the gun on the way out doesn't use up the
    // landing.
    if (!impact.collider || impact.collider->GetTransform().IsChildOf(GetTransform())) return;
    const bool landing = casing.sounds == 0;
    if (!landing && impact.speed < bounceSoundSpeed) return;
    if (landing) casing.landingSpeed = impact.speed;
    // After a landing at 2 units per second, a bounce at 1 plays at 0.45 * 0.5 = 0.225. The cap
    // keeps a faster bounce at 0.45, and the 1e-3 floor avoids dividing by zero.
    const float volume = landing ? 1.0f : bounceVolumeScale * std::min(impact.speed / std::max(casing.landingSpeed, 1e-3f), 1.0f);
    casing.sounds++;
    if (SoundEffectManager* sounds = SoundEffectManager::Instance())
        sounds->PlayAtPositionAndPitch(landingSoundId, impact.point, volume, casing.pitch);
}

eng::GameObject* ShotGunShellEjectEffectSpawner::ResolveCasingTemplate(ShotGunShellKind shellKind) const {
    const auto index = static_cast<std::size_t>(shellKind);
    // A negative kind becomes a huge index here and fails the size check.
    if (index < casingTemplatesByKind.size() && casingTemplatesByKind[index]) return casingTemplatesByKind[index].Get();
    switch (shellKind) {
        case ShotGunShellKind::Live:
        case ShotGunShellKind::EmpoweredLive:
        case ShotGunShellKind::Electric:
            if (liveShellCasingTemplate) return liveShellCasingTemplate.Get();
            break;
        case ShotGunShellKind::Blank:
        case ShotGunShellKind::Healing:
            if (blankShellCasingTemplate) return blankShellCasingTemplate.Get();
            break;
    }
    return shellCasingTemplate.Get();
}
