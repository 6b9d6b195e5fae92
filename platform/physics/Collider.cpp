/*
 * Caches a collider's world shape, its bounds and the rigid body it belongs to, and enters or
 * removes the collider in PhysicsSystem as it is enabled or disabled. WorldShape rebuilds through
 * the subclass's MakeWorldShape when its key no longer matches, and gives each rebuild a new stamp
 * that cast memos compare.
 */
#include "physics/Collider.h"

#include "core/Engine.h"
#include "physics/PhysicsSystem.h"
#include "physics/Rigidbody.h"

namespace eng {

Rigidbody* Collider::AttachedRigidbody() const {
    if (cache_.bodyAboveVersion != detail::hierarchyVersion) {
        cache_.bodyAbove = GetGameObject().GetComponentInParent<Rigidbody>();
        cache_.bodyAboveVersion = detail::hierarchyVersion;
    }
    Rigidbody* body = cache_.bodyAbove;
    // The active state is tested on each call, outside the cache.
    return body && body->IsActiveAndEnabled() ? body : nullptr;
}

const ColliderShape& Collider::WorldShape() const {
    Cache& c = cache_;
    const Vec3 settings = ShapeSettings();
    const std::uint64_t placementNow = detail::placementVersion;
    std::uint64_t placement = 0;
    if (c.stamp != 0 && c.key.hierarchy == detail::hierarchyVersion && ShapeKey::SameBits(center, c.key.center) &&
        ShapeKey::SameBits(settings, c.key.settings)) {
        // Nothing anywhere moved since the last check, or nothing above this collider did.
        if (c.checkedAtPlacement == placementNow) return c.shape;
        // Noted even if the shape turns out unchanged, so further calls skip the ChainVersion
        // lookup until something moves again.
        c.checkedAtPlacement = placementNow;
        placement = GetTransform().ChainVersion();
        if (placement == c.key.placement) return c.shape;
    } else {
        c.checkedAtPlacement = placementNow;
        placement = GetTransform().ChainVersion();
    }
    c.shape = MakeWorldShape();
    c.bounds = c.shape.WorldBounds();
    c.key = {detail::hierarchyVersion, placement, center, settings};
    static std::uint64_t stamps = 0;  // one sequence for all colliders: no two share a stamp
    // Incremented before use, so the first stamp is 1 and 0 stays free for "nothing made yet".
    c.stamp = ++stamps;
    return c.shape;
}

void Collider::OnEnable() { Engine::Current().GetSystem<PhysicsSystem>().Add(this); }

void Collider::OnDisable() { Engine::Current().GetSystem<PhysicsSystem>().Remove(this); }

}  // namespace eng
