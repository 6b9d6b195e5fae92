#pragma once
#include <span>

#include "core/Math.h"
#include "core/Ray.h"
#include "physics/LayerMask.h"

namespace eng {

class Collider;
class Rigidbody;
class Transform;

// One hit of a cast. The collider stays valid until the end of the frame.
struct RaycastHit {
    Collider* collider = nullptr;
    float distance = 0.0f;  // along the ray
    Vec3 point{0.0f};       // on the collider's surface
    Vec3 normal{0.0f};      // of the surface at the point

    Transform* GetTransform() const;  // the collider's own object
    Rigidbody* GetRigidbody() const;
};

enum class TriggerInteraction { Include, Ignore };

// Queries of the current engine's physics world.
struct Physics {
    // Every collider on a layer of `mask` that the ray meets within `maxDistance`, nearest first;
    // equal distances keep the order the colliders were enabled in. At most `hits.size()` hits
    // are written (the nearest ones); returns how many. Colliders the ray starts inside are not
    // reported.
    static int Raycast(const Ray& ray, float maxDistance, LayerMask mask, std::span<RaycastHit> hits,
                       TriggerInteraction triggers = TriggerInteraction::Include);
    // The same for a sphere of `radius` swept along the ray.
    static int SphereCast(const Ray& ray, float radius, float maxDistance, LayerMask mask, std::span<RaycastHit> hits,
                          TriggerInteraction triggers = TriggerInteraction::Include);

    static Vec3 Gravity();
    static void SetGravity(Vec3 gravity);
};

}  // namespace eng
