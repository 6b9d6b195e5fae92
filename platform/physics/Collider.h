#pragma once
#include <cstdint>
#include <cstring>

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

    // Made again only when the placement of the object or an ancestor, or the settings, changed.
    const ColliderShape& WorldShape() const;
    Bounds WorldBounds() const {
        WorldShape();
        return cache_.bounds;
    }
    Rigidbody* AttachedRigidbody() const;
    // Counts changes of WorldShape() as seen by its callers (see PhysicsSystem's cast memo).
    std::uint64_t ShapeStamp() const {
        WorldShape();
        return cache_.stamp;
    }

protected:
    void OnEnable() override;
    void OnDisable() override;
    virtual ColliderShape MakeWorldShape() const = 0;
    // The subclass's own settings (a size, a radius), as part of what the shape is made from.
    virtual Vec3 ShapeSettings() const = 0;

private:
    struct ShapeKey {
        std::uint64_t hierarchy = 0;
        std::uint64_t placement = 0;
        Vec3 center{0.0f};
        Vec3 settings{0.0f};
        // Bitwise: a -0 in place of a 0 can change the shape's bits too.
        static bool SameBits(Vec3 a, Vec3 b) { return Bits(a.x) == Bits(b.x) && Bits(a.y) == Bits(b.y) && Bits(a.z) == Bits(b.z); }
        static std::uint32_t Bits(float f) {
            std::uint32_t bits;
            std::memcpy(&bits, &f, sizeof bits);
            return bits;
        }
    };
    // What was found for this collider's own object; a copy starts afresh.
    struct Cache {
        ColliderShape shape;
        Bounds bounds;
        ShapeKey key;
        std::uint64_t stamp = 0;  // 0: nothing made yet
        std::uint64_t checkedAtPlacement = 0;  // detail::placementVersion at the last check
        // The nearest body at or above, as of detail::hierarchyVersion (physics asks every step).
        Rigidbody* bodyAbove = nullptr;
        std::uint64_t bodyAboveVersion = 0;
        Cache() = default;
        Cache(const Cache&) {}
        Cache& operator=(const Cache&) { return *this; }
    };
    mutable Cache cache_;
};

}  // namespace eng
