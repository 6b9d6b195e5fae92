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
    return body && body->IsActiveAndEnabled() ? body : nullptr;
}

const ColliderShape& Collider::WorldShape() const {
    Cache& c = cache_;
    // Nothing anywhere moved or was re-parented since the last check: only the settings can differ.
    const bool still = c.stamp != 0 && c.checkedAtPlacement == detail::placementVersion && c.key.hierarchy == detail::hierarchyVersion;
    const ShapeKey key{detail::hierarchyVersion, still ? c.key.placement : GetTransform().ChainVersion(), center, ShapeSettings()};
    c.checkedAtPlacement = detail::placementVersion;
    if (c.stamp == 0 || !(key == c.key)) {
        c.shape = MakeWorldShape();
        c.bounds = c.shape.WorldBounds();
        c.key = key;
        static std::uint64_t stamps = 0;  // one sequence for all colliders: no two share a stamp
        c.stamp = ++stamps;
    }
    return c.shape;
}

void Collider::OnEnable() { Engine::Current().GetSystem<PhysicsSystem>().Add(this); }

void Collider::OnDisable() { Engine::Current().GetSystem<PhysicsSystem>().Remove(this); }

}  // namespace eng
