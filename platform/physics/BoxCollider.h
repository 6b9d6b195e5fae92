#pragma once
#include "physics/Collider.h"

namespace eng {

// A box of `size` (local units) around `center`, turned and scaled with the object.
class BoxCollider final : public ComponentBase<BoxCollider, Collider> {
public:
    Vec3 size{1.0f};
    ColliderShape WorldShape() const override;
};

}  // namespace eng
