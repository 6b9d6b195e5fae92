#pragma once
#include "physics/Collider.h"

namespace eng {

// A sphere around `center`; its radius grows with the largest axis of the object's scale.
class SphereCollider final : public ComponentBase<SphereCollider, Collider> {
public:
    float radius = 0.5f;

protected:
    ColliderShape MakeWorldShape() const override;
    Vec3 ShapeSettings() const override { return Vec3(radius, 0.0f, 0.0f); }
};

}  // namespace eng
