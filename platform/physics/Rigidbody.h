#pragma once
#include <vector>

#include "core/Component.h"
#include "core/Math.h"
#include "core/Object.h"

namespace eng {

class Collider;

// A body moved by the physics simulation on the fixed step: gravity, drag, and contacts of its
// colliders with the static world (colliders without a body, or of kinematic bodies). Bodies do
// not collide with each other. A body that has stayed still in contact for a moment sleeps until
// its velocity is set or something moves it. A kinematic body is left where scripts put it.
class Rigidbody final : public ComponentBase<Rigidbody> {
public:
    float mass = 1.0f;
    float drag = 0.0f;          // per second, on the linear velocity
    float angularDrag = 0.05f;  // per second, on the angular velocity
    bool useGravity = true;
    bool isKinematic = false;

    // World units per second.
    Vec3 Velocity() const { return motion_.velocity; }
    void SetVelocity(Vec3 velocity);
    // World axis times radians per second.
    Vec3 AngularVelocity() const { return motion_.angularVelocity; }
    void SetAngularVelocity(Vec3 velocity);
    bool IsSleeping() const { return motion_.sleeping; }
    void WakeUp();

    // A contact with the static world that began on a fixed step: a collider the body pushed
    // against that it had not touched on the step before. Sounds of things landing watch these.
    struct Impact {
        Ref<Collider> collider;
        Vec3 point{0.0f};
        float speed = 0.0f;  // how fast the body was closing in on it, along the contact normal
    };
    // Impacts since the body was made; a reader compares the count with the one it last saw.
    int ImpactCount() const { return motion_.impactCount; }
    const Impact& LastImpact() const { return motion_.lastImpact; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsSystem;

    // Simulation state. A copy of the component (Instantiate) copies the settings above and
    // starts at rest.
    struct Motion {
        Vec3 velocity{0.0f};
        Vec3 angularVelocity{0.0f};
        bool sleeping = false;
        float stillSeconds = 0.0f;
        Vec3 sleepPosition{0.0f};
        Quat sleepRotation{1.0f, 0.0f, 0.0f, 0.0f};
        std::vector<Collider*> colliders;  // refreshed every step
        std::vector<const Collider*> touching;  // pushed against on the last step
        int impactCount = 0;
        Impact lastImpact;
        Motion() = default;
        Motion(const Motion&) {}
        Motion& operator=(const Motion&) { return *this; }
    };
    Motion motion_;
};

}  // namespace eng
