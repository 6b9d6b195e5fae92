/*
 * Answers ray and sphere casts against the enabled colliders and moves the non-kinematic rigid
 * bodies. Casts remember results per query and sweep a collider again when its shape stamp
 * changes. FixedStep sorts solid colliders into those of moving bodies and obstacles, then steps
 * one body at a time: shapes and probes, mass, contacts, impulses, impacts, new pose, sleep. These
 * stages hand data on through shared scratch lists such as shapes_, probes_ and contacts_, so
 * their order matters. Moving bodies meet obstacles but not each other.
 */
#include "physics/PhysicsSystem.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/Log.h"
#include "physics/Collider.h"
#include "physics/Rigidbody.h"

namespace eng {

namespace {

// Solving one contact disturbs the speeds at the others, so the whole list is passed over several
// times to let the impulses settle.
constexpr int SolverIterations = 8;
constexpr float ContactMargin = 0.01f;      // contacts are kept this far ahead of touching
constexpr float PenetrationSlop = 0.002f;   // overlap left alone, so resting contacts stay quiet
// For example, an overlap of 0.012 less the slop leaves 0.01, of which 0.002 is undone in one
// step; at a step of 0.02 s that is a target speed of 0.1.
constexpr float PenetrationRecovery = 0.2f; // share of a deeper overlap undone per step
constexpr float SleepLinearSpeed = 0.03f;
constexpr float SleepAngularSpeed = 0.1f;
constexpr float SleepDelay = 0.5f;  // seconds still before a body sleeps
constexpr float Pi = 3.14159265358979f;

float Volume(const ColliderShape& s) {
    if (s.kind == ColliderShape::Kind::Sphere) return 4.0f / 3.0f * Pi * s.radius * s.radius * s.radius;
    return 8.0f * s.halfExtents.x * s.halfExtents.y * s.halfExtents.z;
}

// Inertia of a solid shape of mass m about its centre, in world axes.
glm::mat3 ShapeInertia(const ColliderShape& s, float m) {
    if (s.kind == ColliderShape::Kind::Sphere) return glm::mat3(0.4f * m * s.radius * s.radius);
    const Vec3 e2 = s.halfExtents * s.halfExtents;
    // The usual m/12 times the squared full sides becomes m/3 with half extents, since each side
    // is twice its half extent.
    const glm::mat3 local(glm::vec3(m / 3.0f * (e2.y + e2.z), 0, 0), glm::vec3(0, m / 3.0f * (e2.x + e2.z), 0),
                          glm::vec3(0, 0, m / 3.0f * (e2.x + e2.y)));
    const glm::mat3 r = glm::mat3_cast(s.rotation);
    // Turns the tensor from the box's axes to world axes, in which the arms and angular velocity
    // are given.
    return r * local * glm::transpose(r);
}

// Changes v and w in place; the arm runs from the centre of mass to the point of application, so
// an impulse along the arm causes no spin.
void ApplyImpulse(Vec3 impulse, Vec3 arm, float inverseMass, const glm::mat3& inverseInertia, Vec3& v, Vec3& w) {
    v += impulse * inverseMass;
    w += inverseInertia * glm::cross(arm, impulse);
}

// Returns the speed gained along the unit direction per unit of impulse, an inverse mass, so
// callers divide by it. With inverseMass 0.5 and an arm parallel to the direction, the result is
// 0.5; a sideways arm adds the share that goes into spin.
float EffectiveMass(Vec3 direction, Vec3 arm, float inverseMass, const glm::mat3& inverseInertia) {
    return inverseMass + glm::dot(direction, glm::cross(inverseInertia * glm::cross(arm, direction), arm));
}

}  // namespace

PhysicsSystem::PhysicsSystem() {
    layerNames_[0] = "Default";
    layerNames_[1] = "UI";
    layerNames_[2] = "Non-Interactive";
}

// Keeps the order of the remaining colliders, on which the order of equally distant hits rests.
// Memo entries that no longer line up are caught by the collider comparison in Cast.
void PhysicsSystem::Remove(Collider* c) { colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), c), colliders_.end()); }

void PhysicsSystem::Remove(Rigidbody* b) { bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), b), bodies_.end()); }

// Unnamed layers are passed over, so an empty name gives -1 rather than the first unnamed layer.
// If two layers share a name, the lower number wins.
int PhysicsSystem::LayerIndex(std::string_view name) const {
    for (int i = 0; i < LayerMask::LayerCount; ++i)
        if (!layerNames_[static_cast<std::size_t>(i)].empty() && layerNames_[static_cast<std::size_t>(i)] == name) return i;
    return -1;
}

const std::string& PhysicsSystem::LayerName(int layer) const {
    // Static because the function returns a reference, which must outlive the call.
    static const std::string none;
    return LayerMask::IsLayer(layer) ? layerNames_[static_cast<std::size_t>(layer)] : none;
}

void PhysicsSystem::SetLayerName(int layer, std::string name) {
    if (!LayerMask::IsLayer(layer)) {
        Log::Warning("Cannot name physics layer " + std::to_string(layer) + ": layers are numbered 0 to 31.");
        return;
    }
    layerNames_[static_cast<std::size_t>(layer)] = std::move(name);
}

// ---------------------------------------------------------------------------------------------
// Casts

template <class T>
bool SameBits(const T& a, const T& b) {
    // Comparing bits lets a NaN match itself and tells 0 from -0; a needless mismatch merely costs
    // a fresh sweep.
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Compares the query alone. Whether the colliders have changed is settled per collider in Cast, by
// stamp.
bool PhysicsSystem::SameQuery(const CastMemo& memo, const Ray& ray, float radius, float maxDistance, LayerMask mask,
                              TriggerInteraction triggers) const {
    return memo.valid && SameBits(memo.ray.origin, ray.origin) && SameBits(memo.ray.direction, ray.direction) &&
           SameBits(memo.radius, radius) && SameBits(memo.maxDistance, maxDistance) && memo.mask.value == mask.value &&
           memo.triggers == triggers;
}

PhysicsSystem::CastMemo& PhysicsSystem::MemoFor(const Ray& ray, float radius, float maxDistance, LayerMask mask,
                                                TriggerInteraction triggers) const {
    for (CastMemo& memo : castMemos_)
        if (SameQuery(memo, ray, radius, maxDistance, mask, triggers)) return memo;
    // No memo matches, so the slots are reused in turn, the one filled longest ago first.
    CastMemo& memo = castMemos_[nextMemo_];
    nextMemo_ = (nextMemo_ + 1) % castMemos_.size();
    memo.valid = true;
    memo.ray = ray;
    memo.radius = radius;
    memo.maxDistance = maxDistance;
    memo.mask = mask;
    memo.triggers = triggers;
    // Without this, a collider with an unchanged stamp would hand the old query's result to the
    // new one.
    memo.seen.clear();
    return memo;
}

int PhysicsSystem::Cast(const Ray& ray, float sweepRadius, float maxDistance, LayerMask mask, std::span<RaycastHit> hits,
                        TriggerInteraction triggers) const {
    if (hits.empty() || glm::length(ray.direction) <= 0.0f || maxDistance < 0.0f) return 0;
    CastMemo& memo = MemoFor(ray, sweepRadius, maxDistance, mask, triggers);
    if (memo.seen.size() != colliders_.size()) memo.seen.resize(colliders_.size());
    const Ray unit(ray.origin, ray.direction);
    // A negative radius acts as a plain ray, though the memo is keyed on the value as passed.
    const float radius = std::max(sweepRadius, 0.0f);
    std::size_t count = 0;
    for (std::size_t i = 0; i < colliders_.size(); ++i) {
        Collider* c = colliders_[i];
        CastMemo::Seen& seen = memo.seen[i];
        if (!mask.Contains(c->GetGameObject().GetLayer()) || (c->isTrigger && triggers == TriggerInteraction::Ignore)) {
            seen = {};
            continue;
        }
        // Stamps are unique across colliders, so a new collider at an old place differs too.
        const std::uint64_t stamp = c->ShapeStamp();
        if (seen.collider != c || seen.shapeStamp != stamp) {
            seen.collider = c;
            seen.shapeStamp = stamp;
            // Misses are remembered too, so an unmoved collider that the ray does not meet costs
            // no new sweep.
            seen.hit = c->WorldShape().Sweep(unit, radius, maxDistance, seen.shapeHit);
        }
        if (!seen.hit) continue;
        // Keep the buffer sorted; a tie goes after the hits already there.
        std::size_t at = count;
        while (at > 0 && hits[at - 1].distance > seen.shapeHit.distance) --at;
        // The buffer is full of hits at least as near, so this one is dropped. Otherwise it is
        // inserted and a full buffer loses its last hit: distances 1 and 3 in a buffer of two
        // become 1 and 2 when a hit at 2 arrives.
        if (at >= hits.size()) continue;
        if (count < hits.size()) ++count;
        for (std::size_t k = count - 1; k > at; --k) hits[k] = hits[k - 1];
        hits[at] = {c, seen.shapeHit.distance, seen.shapeHit.point, seen.shapeHit.normal};
    }
    return static_cast<int>(count);
}

// ---------------------------------------------------------------------------------------------
// Simulation

// A sleeping body nobody moved stays as it is.
bool PhysicsSystem::NeedsStep(const Rigidbody& body) {
    if (body.isKinematic) return false;
    if (!body.IsSleeping()) return true;
    const Transform& transform = body.GetTransform();
    return !(transform.Position() == body.motion_.sleepPosition && transform.Rotation() == body.motion_.sleepRotation);
}

void PhysicsSystem::FixedStep(float dt) {
    if (bodies_.empty() || dt <= 0.0f) return;
    // The casings on the table sleep most of the time: then there is no world to gather.
    if (std::none_of(bodies_.begin(), bodies_.end(), [](const Rigidbody* body) { return NeedsStep(*body); })) return;
    // Lists are rebuilt on each step that runs, since colliders may have been enabled, moved to
    // another body or turned into triggers.
    for (Rigidbody* body : bodies_) body->motion_.colliders.clear();
    obstacles_.clear();
    for (Collider* c : colliders_) {
        if (c->isTrigger) continue;
        Rigidbody* body = c->AttachedRigidbody();
        // Colliders of a kinematic body fall through to the obstacles, like those without a body.
        // Contacts treat obstacles as standing still, whatever moves them.
        if (body && !body->isKinematic) {
            body->motion_.colliders.push_back(c);
        } else {
            // Shape and bounds are copied once here and shared by all the bodies stepped below.
            obstacles_.push_back({c, c->WorldShape(), c->WorldBounds(), c->friction});
        }
    }
    for (Rigidbody* body : bodies_)
        if (!body->isKinematic) StepBody(*body, dt);
}

PhysicsSystem::MassProperties PhysicsSystem::ComputeMassProperties(const Rigidbody& body) {
    MassProperties result;
    // The floor keeps a zero or negative mass from causing a division by zero or a negative
    // inverse.
    const float mass = std::max(body.mass, 1e-6f);
    result.inverseMass = 1.0f / mass;
    result.centre = body.GetTransform().Position();
    if (shapes_.empty()) return result;
    float totalVolume = 0.0f;
    for (const ColliderShape& s : shapes_) totalVolume += Volume(s);
    // Mass is split by volume: volumes 1 and 3 with mass 8 get 2 and 6. If the total volume is
    // zero, the shapes share it equally.
    auto share = [&](const ColliderShape& s) {
        return totalVolume > 0.0f ? Volume(s) / totalVolume : 1.0f / static_cast<float>(shapes_.size());
    };
    result.centre = Vec3(0.0f);
    for (const ColliderShape& s : shapes_) result.centre += s.center * share(s);
    glm::mat3 inertia(mass * 1e-6f);  // keeps a flat shape invertible
    for (const ColliderShape& s : shapes_) {
        const float m = mass * share(s);
        const Vec3 d = s.center - result.centre;
        // The parallel axis theorem moves each shape's inertia to the common centre, which must
        // therefore be complete before this loop. A mass of 2 offset by 3 along x adds 18 about y
        // and z and nothing about x.
        inertia += ShapeInertia(s, m) + m * (glm::dot(d, d) * glm::mat3(1.0f) - glm::outerProduct(d, d));
    }
    result.inverseInertia = glm::inverse(inertia);
    return result;
}

void PhysicsSystem::FindContacts(const MassProperties& mass, Vec3 v, Vec3 w, float dt) {
    contacts_.clear();
    if (shapes_.empty() || obstacles_.empty()) return;
    Bounds reach = shapes_.front().WorldBounds();
    for (const ColliderShape& s : shapes_) reach.Encapsulate(s.WorldBounds());
    // An upper bound on how far any point of the shapes lies from the centre of mass, used to
    // limit the speed that spin can add.
    const float radius = glm::length(reach.extents) + glm::length(reach.center - mass.centre);
    // The farthest any point can travel this step: speed 3, spin 2 and radius 0.5 over 0.02 s give
    // 0.08. Obstacles beyond that reach are skipped without testing probes.
    const float sweep = (glm::length(v) + glm::length(w) * radius) * dt;
    reach.Expand(2.0f * (sweep + ContactMargin));
    for (const Obstacle& o : obstacles_) {
        if (!o.bounds.Intersects(reach)) continue;
        for (const Probe& p : probes_) {
            Vec3 normal;
            const float separation = o.shape.SignedDistance(p.point, normal) - p.radius;
            const Vec3 pointVelocity = v + glm::cross(w, p.point - mass.centre);
            // Uses the full speed, not just the part towards the surface, because solving other
            // contacts may redirect the motion. At speed 2 and a step of 0.02 s, probes closer
            // than 0.05 are kept.
            if (separation >= glm::length(pointVelocity) * dt + ContactMargin) continue;
            // The last value is the closing speed before any impulse, positive when approaching;
            // NoteImpacts needs it after the solver has changed v.
            contacts_.push_back({o.collider, p.point - normal * p.radius, normal, separation, 0.5f * (p.friction + o.friction),
                                 -glm::dot(pointVelocity, normal)});
        }
    }
}

void PhysicsSystem::SolveContacts(const MassProperties& mass, Vec3& v, Vec3& w, float dt) {
    for (Contact& c : contacts_) {
        c.arm = c.point - mass.centre;
        // A contact ahead of touching lets the body close the gap this step and no more
        // (no tunnelling); an overlap beyond the slop is pushed out gradually.
        c.targetSpeed = c.separation > 0.0f ? -c.separation / dt
                                            : std::max(-c.separation - PenetrationSlop, 0.0f) * PenetrationRecovery / dt;
        c.normalMass = EffectiveMass(c.normal, c.arm, mass.inverseMass, mass.inverseInertia);
    }
    for (int iteration = 0; iteration < SolverIterations; ++iteration) {
        for (Contact& c : contacts_) {
            const Vec3 arm = c.arm;
            const float normalSpeed = glm::dot(v + glm::cross(w, arm), c.normal);
            // The running total is held at zero or above, not each change, so a later pass can
            // take back an earlier push but a contact never pulls. With 5 applied and a change of
            // -7 wanted, the total becomes 0 and -5 is applied.
            const float total = std::max(c.normalImpulse + (c.targetSpeed - normalSpeed) / c.normalMass, 0.0f);
            ApplyImpulse(c.normal * (total - c.normalImpulse), arm, mass.inverseMass, mass.inverseInertia, v, w);
            c.normalImpulse = total;

            // Read again because the normal impulse has just changed v and w.
            const Vec3 pointVelocity = v + glm::cross(w, arm);
            const Vec3 slide = pointVelocity - c.normal * glm::dot(pointVelocity, c.normal);
            const float slideSpeed = glm::length(slide);
            if (slideSpeed < 1e-7f) continue;
            const Vec3 direction = slide / slideSpeed;
            const float kt = EffectiveMass(direction, arm, mass.inverseMass, mass.inverseInertia);
            // The impulse that would stop the slide altogether, added to what earlier passes
            // applied.
            Vec3 friction = c.frictionImpulse - direction * (slideSpeed / kt);
            const float limit = c.friction * c.normalImpulse;
            const float magnitude = glm::length(friction);
            // Friction may not exceed its coefficient times the normal impulse. With 0.6 and a
            // normal impulse of 10 the limit is 6, so a total of 8 is scaled by 0.75, keeping its
            // direction.
            if (magnitude > limit) friction *= limit / magnitude;
            ApplyImpulse(friction - c.frictionImpulse, arm, mass.inverseMass, mass.inverseInertia, v, w);
            c.frictionImpulse = friction;
        }
    }
}

void PhysicsSystem::NoteImpacts(Rigidbody& body) {
    auto& motion = body.motion_;
    std::vector<const Collider*>& touching = touchingScratch_;
    touching.clear();
    const Contact* fastest = nullptr;
    for (const Contact& c : contacts_) {
        // A contact that needed no push was near but not touched, so it counts neither as touching
        // nor as an impact.
        if (c.normalImpulse <= 0.0f) continue;
        if (std::find(touching.begin(), touching.end(), c.collider) == touching.end()) touching.push_back(c.collider);
        // Colliders pushed against in the previous step are not new, so resting or sliding on one
        // does not count again and again.
        const bool isNew = std::find(motion.touching.begin(), motion.touching.end(), c.collider) == motion.touching.end();
        if (isNew && (!fastest || c.approachSpeed > fastest->approachSpeed)) fastest = &c;
    }
    // Done before the early return, so a collider the body has left is forgotten and meeting it
    // again counts as an impact. The swap also keeps both buffers' memory in use.
    motion.touching.swap(touching);
    if (!fastest) return;
    motion.impactCount++;
    // Where it meets the surface: a contact found just ahead of touching closes its gap this step.
    const Vec3 struck = fastest->point - fastest->normal * std::max(fastest->separation, 0.0f);
    motion.lastImpact = {fastest->collider, struck, std::max(fastest->approachSpeed, 0.0f)};
}

void PhysicsSystem::StepBody(Rigidbody& body, float dt) {
    auto& motion = body.motion_;
    Transform& transform = body.GetTransform();
    if (motion.sleeping) {
        // FixedStep visits all non-kinematic bodies once any of them needs a step, so undisturbed
        // sleepers have to leave here.
        if (transform.Position() == motion.sleepPosition && transform.Rotation() == motion.sleepRotation) return;
        body.WakeUp();
    }
    shapes_.clear();
    probes_.clear();
    for (Collider* c : motion.colliders) {
        const ColliderShape s = c->WorldShape();
        shapes_.push_back(s);
        if (s.kind == ColliderShape::Kind::Sphere) {
            probes_.push_back({s.center, s.radius, c->friction});
            continue;
        }
        for (int corner = 0; corner < 8; ++corner) {
            // The three low bits of the index choose the signs: corner 5 is +x, -y, +z.
            const Vec3 sign(corner & 1 ? 1.0f : -1.0f, corner & 2 ? 1.0f : -1.0f, corner & 4 ? 1.0f : -1.0f);
            probes_.push_back({s.center + s.rotation * (s.halfExtents * sign), 0.0f, c->friction});
        }
    }
    // Reads shapes_, so it has to follow the loop that fills it.
    const MassProperties mass = ComputeMassProperties(body);

    Vec3 v = motion.velocity, w = motion.angularVelocity;
    // Gravity goes in before contacts are sought, so the solver can cancel it within the same step
    // for a resting body.
    if (body.useGravity) v += gravity * dt;
    // Dividing slows the body without ever reversing it: drag 100 at 0.02 s divides by 3, where
    // multiplying by 1 - 2 would flip the velocity.
    v /= 1.0f + std::max(body.drag, 0.0f) * dt;
    w /= 1.0f + std::max(body.angularDrag, 0.0f) * dt;
    FindContacts(mass, v, w, dt);
    SolveContacts(mass, v, w, dt);
    NoteImpacts(body);

    // Move the centre of mass and turn about it.
    const Quat rotation = transform.Rotation();
    // The centre of mass in the body's own unturned axes, so it can be turned with the new
    // rotation below.
    const Vec3 centreOffset = glm::inverse(rotation) * (mass.centre - transform.Position());
    const float turn = glm::length(w) * dt;
    // A zero turn has no axis to divide out, so the rotation is kept as it is. Normalizing stops
    // rounding errors from building up over many steps.
    const Quat turned = turn > 0.0f ? glm::normalize(glm::angleAxis(turn, w / glm::length(w)) * rotation) : rotation;
    // Places the origin so that the centre of mass moves by exactly v * dt. With the origin at (0,
    // 0, 0), the centre at (1, 0, 0), no velocity and a quarter turn about z, the origin goes to
    // (1, -1, 0) and the centre stays.
    transform.SetPositionAndRotation(mass.centre + v * dt - turned * centreOffset, turned);
    motion.velocity = v;
    motion.angularVelocity = w;

    bool supported = false;
    for (const Contact& c : contacts_) supported = supported || c.normalImpulse > 0.0f;
    const bool still = glm::length(v) < SleepLinearSpeed && glm::length(w) < SleepAngularSpeed;
    // Needs a pushing contact as well as low speed, so a body at the top of a throw does not fall
    // asleep in the air. One moving or unsupported step starts the count again.
    motion.stillSeconds = supported && still ? motion.stillSeconds + dt : 0.0f;
    if (motion.stillSeconds >= SleepDelay) {
        motion.sleeping = true;
        motion.velocity = Vec3(0.0f);
        motion.angularVelocity = Vec3(0.0f);
        // Read back from the transform rather than computed, since the sleep checks compare these
        // values exactly with what it returns.
        motion.sleepPosition = transform.Position();
        motion.sleepRotation = transform.Rotation();
    }
}

}  // namespace eng
