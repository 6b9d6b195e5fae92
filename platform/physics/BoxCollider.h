#pragma once
#include "physics/Collider.h"

namespace eng {

// A box of `size` (local units) around `center`, turned and scaled with the object.
class BoxCollider final : public ComponentBase<BoxCollider, Collider> {
public:
    Vec3 size{1.0f};

protected:
    ColliderShape MakeWorldShape() const override;
    Vec3 ShapeSettings() const override { return size; }
};

}  // namespace eng
