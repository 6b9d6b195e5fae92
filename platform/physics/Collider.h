#pragma once
#include "core/Bounds.h"
#include "core/Component.h"
#include "core/Math.h"
#include "physics/ColliderShape.h"

namespace eng {

class Rigidbody;

// A volume that casts hit and rigid bodies collide with. A collider belongs to the nearest
// active rigid body at or above its object; colliders without one (or of a kinematic body) are
// the static world that bodies rest on. Triggers are hit by casts but never collided with.
class Collider : public Component {
public:
    bool isTrigger = false;
    Vec3 center{0.0f};     // in the object's local space
    float friction = 0.6f;  // the two sides of a contact average theirs

    virtual ColliderShape WorldShape() const = 0;
    Bounds WorldBounds() const { return WorldShape().WorldBounds(); }
    Rigidbody* AttachedRigidbody() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // The nearest body at or above, as of detail::hierarchyVersion (physics asks every step).
    mutable Rigidbody* bodyAbove_ = nullptr;
    mutable std::uint64_t bodyAboveVersion_ = 0;
};

}  // namespace eng
