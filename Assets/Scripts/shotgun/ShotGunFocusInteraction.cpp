/*
 * Equips the shotgun's object on Awake: empty references are filled in first, then a focus, an
 * inspect item and a shotgun state are fetched or added there. Parts already on the object are
 * kept and configured again instead of doubled.
 */
#include "shotgun/ShotGunFocusInteraction.h"

#include "interaction/FocusableObject.h"
#include "interaction/InspectableItem.h"
#include "shotgun/ShotGunState.h"
#include "physics/Collider.h"
#include "render/Camera.h"
#include "render/MeshRenderer.h"

namespace {
template <class T>
T* GetOrAdd(eng::GameObject& owner) {
    if (T* existing = owner.GetComponent<T>()) return existing;
    return owner.AddComponent<T>();
}
}  // namespace

void ShotGunFocusInteraction::Awake() {
    if (!shotGun) shotGun = &GetTransform();
    if (!playerCamera) playerCamera = eng::Camera::Main();
    eng::GameObject& gun = shotGun->GetGameObject();

    GetOrAdd<FocusableObject>(gun)->Configure(playerCamera.Get(), shotGun.Get(), true, focusDistance, focusPosition,
                                              focusRotation, focusScale, transitionDuration, transitionCurve);
    // On an active shotgun a new item sets itself up at once, its click collider included.
    GetOrAdd<InspectableItem>(gun)->Configure(itemDisplayName, outlineShader, outlineMaskShader);
    // Comes after the item's own set-up, so a collider made there is found and no second one is
    // added.
    if (ensureCollider && gun.GetComponentsInChildren<eng::Collider>().empty())
        InspectableItem::AddClickCollider(gun, gun.GetComponentsInChildren<eng::MeshRenderer>());
    GetOrAdd<ShotGunState>(gun);
}
