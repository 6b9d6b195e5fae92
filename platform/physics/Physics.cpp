/*
 * Forwards casts and gravity to the current engine's PhysicsSystem and resolves a hit's collider
 * to its transform or rigid body; it keeps no state of its own.
 */
#include "physics/Physics.h"

#include "core/Engine.h"
#include "physics/Collider.h"
#include "physics/PhysicsSystem.h"

namespace eng {

Transform* RaycastHit::GetTransform() const { return collider ? &collider->GetTransform() : nullptr; }

// Looked up at the time of the call, so the answer can differ from the body at the time of the
// cast.
Rigidbody* RaycastHit::GetRigidbody() const { return collider ? collider->AttachedRigidbody() : nullptr; }

int Physics::Raycast(const Ray& ray, float maxDistance, LayerMask mask, std::span<RaycastHit> hits,
                     TriggerInteraction triggers) {
    // A ray is a sweep of radius 0, so both kinds of cast share one path and one set of memos.
    return Engine::Current().GetSystem<PhysicsSystem>().Cast(ray, 0.0f, maxDistance, mask, hits, triggers);
}

int Physics::SphereCast(const Ray& ray, float radius, float maxDistance, LayerMask mask, std::span<RaycastHit> hits,
                        TriggerInteraction triggers) {
    return Engine::Current().GetSystem<PhysicsSystem>().Cast(ray, radius, maxDistance, mask, hits, triggers);
}

Vec3 Physics::Gravity() { return Engine::Current().GetSystem<PhysicsSystem>().gravity; }

void Physics::SetGravity(Vec3 gravity) { Engine::Current().GetSystem<PhysicsSystem>().gravity = gravity; }

}  // namespace eng
