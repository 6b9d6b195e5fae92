#include "shotgun/ShotGunShellEjectEffectSpawner.h"

#include "core/Engine.h"
#include "core/Log.h"
#include "core/Random.h"
#include "input/Input.h"
#include "physics/Rigidbody.h"

namespace {

// Each axis drawn in order x, y, z, uniformly within plus or minus its range.
eng::Vec3 RandomWithin(eng::Vec3 range) {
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
    if (!body && addRigidbodyIfMissing) body = casing->AddComponent<eng::Rigidbody>();
    if (body) {
        const eng::Transform& reference = velocityReference ? *velocityReference : spawn;
        const eng::Vec3 velocityJitter = RandomWithin(localRandomVelocity);
        const eng::Vec3 spinJitter = RandomWithin(localRandomAngularVelocity);
        body->SetVelocity(reference.TransformDirection(localEjectVelocity + velocityJitter));
        body->SetAngularVelocity(reference.TransformDirection(localAngularVelocity + spinJitter));
    }
    if (destroyAfterSeconds > 0.0f) eng::Destroy(casing, destroyAfterSeconds);
    return casing;
}

eng::GameObject* ShotGunShellEjectEffectSpawner::ResolveCasingTemplate(ShotGunShellKind shellKind) const {
    const auto index = static_cast<std::size_t>(shellKind);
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
