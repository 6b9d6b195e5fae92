#pragma once
#include "core/Bounds.h"
#include "core/Math.h"
#include "core/Ray.h"

namespace eng {

struct ShapeHit {
    float distance = 0.0f;
    Vec3 point{0.0f};   // on the shape's surface
    Vec3 normal{0.0f};  // outward, at the point
};

// A collider's volume in world space: an oriented box or a sphere.
struct ColliderShape {
    enum class Kind { Box, Sphere };

    Kind kind = Kind::Box;
    Vec3 center{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 halfExtents{0.0f};  // box
    float radius = 0.0f;     // sphere

    Bounds WorldBounds() const;
    // Sweeps a sphere of `sweepRadius` (0: a ray) from the ray's origin along its direction (unit
    // length) up to `maxDistance`. A sweep that starts inside the shape does not hit it.
    bool Sweep(const Ray& ray, float sweepRadius, float maxDistance, ShapeHit& hit) const;
    // Distance from a point to the surface, negative inside, with the outward normal of the
    // nearest surface point.
    float SignedDistance(Vec3 point, Vec3& normal) const;
};

}  // namespace eng
