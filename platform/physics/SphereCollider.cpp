/*
 * Builds the world-space sphere from the object's transform.
 */
#include "physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "core/Transform.h"

namespace eng {

ColliderShape SphereCollider::MakeWorldShape() const {
    const Transform& t = GetTransform();
    const Vec3 scale = glm::abs(t.LossyScale());
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Sphere;
    shape.center = t.TransformPoint(center);
    shape.rotation = t.Rotation();
    // Absolute values keep mirrored scales positive: radius 0.5 under scale (1, -3, 2) gives 1.5.
    shape.radius = std::abs(radius) * std::max({scale.x, scale.y, scale.z});
    return shape;
}

}  // namespace eng
