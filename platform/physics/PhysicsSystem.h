#pragma once
#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/Bounds.h"
#include "core/Engine.h"
#include "physics/ColliderShape.h"
#include "physics/LayerMask.h"
#include "physics/Physics.h"

namespace eng {

class Collider;
class Rigidbody;

// The physics world of an engine: the enabled colliders and bodies (in the order they were
// enabled), the layer names, gravity, and the rigid-body simulation run on every fixed step.
class PhysicsSystem : public EngineSystem {
public:
    PhysicsSystem();

    Vec3 gravity{0.0f, -9.81f, 0.0f};

    void FixedStep(float deltaSeconds) override;
    // A ray (sweepRadius 0) or sphere cast; see Physics::Raycast. The same cast asked again
    // while no collider moved or changed (hover picking every frame) answers from memory.
    int Cast(const Ray& ray, float sweepRadius, float maxDistance, LayerMask mask, std::span<RaycastHit> hits,
             TriggerInteraction triggers) const;

    int LayerIndex(std::string_view name) const;
    const std::string& LayerName(int layer) const;
    void SetLayerName(int layer, std::string name);

    const std::vector<Collider*>& Colliders() const { return colliders_; }
    const std::vector<Rigidbody*>& Bodies() const { return bodies_; }
    void Add(Collider* c) { colliders_.push_back(c); }
    void Remove(Collider* c);
    void Add(Rigidbody* b) { bodies_.push_back(b); }
    void Remove(Rigidbody* b);

private:
    struct Obstacle {
        Collider* collider;
        ColliderShape shape;
        Bounds bounds;
        float friction;
    };
    struct Probe {  // a point (box corner) or sphere of a body that touches the world
        Vec3 point;
        float radius;
        float friction;
    };
    struct Contact {
        Collider* collider;  // of the world
        Vec3 point;   // on the body
        Vec3 normal;  // from the world towards the body
        float separation;
        float friction;
        float approachSpeed;  // along the normal, before the contact acts
        float normalImpulse = 0.0f;
        Vec3 frictionImpulse{0.0f};
        // The same in every solver iteration, so worked out once before them.
        Vec3 arm{0.0f};            // from the centre of mass
        float targetSpeed = 0.0f;  // along the normal
        float normalMass = 0.0f;   // effective mass along the normal
    };
    struct MassProperties {
        Vec3 centre{0.0f};
        glm::mat3 inverseInertia{1.0f};
        float inverseMass = 1.0f;
    };

    // The last casts and, per collider in order, what each found: asked again along the same
    // ray (hover picking every frame), only the colliders that moved or changed are swept again.
    struct CastMemo {
        struct Seen {
            const Collider* collider = nullptr;
            std::uint64_t shapeStamp = 0;  // 0: not swept (left out by the layers or triggers)
            bool hit = false;
            ShapeHit shapeHit;
        };
        bool valid = false;
        Ray ray;
        float radius = 0.0f, maxDistance = 0.0f;
        LayerMask mask;
        TriggerInteraction triggers = TriggerInteraction::Ignore;
        std::vector<Seen> seen;
    };
    bool SameQuery(const CastMemo& memo, const Ray& ray, float radius, float maxDistance, LayerMask mask,
                   TriggerInteraction triggers) const;
    CastMemo& MemoFor(const Ray& ray, float radius, float maxDistance, LayerMask mask, TriggerInteraction triggers) const;

    // Whether stepping the body can change anything.
    static bool NeedsStep(const Rigidbody& body);
    void StepBody(Rigidbody& body, float dt);
    // These work on shapes_ and probes_, filled by StepBody for the body being stepped.
    MassProperties ComputeMassProperties(const Rigidbody& body);
    void FindContacts(const MassProperties& mass, Vec3 velocity, Vec3 angularVelocity, float dt);
    void SolveContacts(const MassProperties& mass, Vec3& velocity, Vec3& angularVelocity, float dt);
    void NoteImpacts(Rigidbody& body);

    std::array<std::string, LayerMask::LayerCount> layerNames_;
    std::vector<Collider*> colliders_;
    std::vector<Rigidbody*> bodies_;
    // Scratch lists reused every step.
    std::vector<Obstacle> obstacles_;
    std::vector<ColliderShape> shapes_;
    std::vector<Probe> probes_;
    std::vector<Contact> contacts_;
    std::vector<const Collider*> touchingScratch_;
    mutable std::array<CastMemo, 2> castMemos_;  // a ray and its fatter second try
    mutable std::size_t nextMemo_ = 0;
};

}  // namespace eng
