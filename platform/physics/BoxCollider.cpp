/*
 * Builds the oriented world box that Collider::WorldShape caches, from the object's transform and
 * the collider's local centre and size.
 */
#include "physics/BoxCollider.h"

#include "core/Transform.h"

namespace eng {

ColliderShape BoxCollider::MakeWorldShape() const {
    const Transform& t = GetTransform();
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Box;
    shape.center = t.TransformPoint(center);
    shape.rotation = t.Rotation();
    // The absolute value keeps half extents positive under a mirrored scale: size 2 at scale -3
    // gives 3.
    shape.halfExtents = glm::abs(size * t.LossyScale()) * 0.5f;
    return shape;
}

}  // namespace eng
