/*
 * Runs a particle simulation on the CPU: each frame Update passes the game time step to Simulate,
 * which first ages and moves the live particles and then emits new ones from the rate and the
 * bursts. Play, Stop and Clear emit nothing themselves; they change flags, timers and the particle
 * list, for one system or a whole subtree. These methods share run_, whose random generator Awake
 * seeds before the first emission. The render system lists the component between OnEnable and
 * OnDisable.
 */
#include "render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "core/Engine.h"
#include "render/RenderSystem.h"

namespace eng {

namespace {
constexpr float Tau = 6.28318530718f;
constexpr float TimeEpsilon = 1e-5f;  // frame steps summed in float fall just short of whole seconds
const Vec3 StandardGravity(0.0f, -9.81f, 0.0f);

// Every particle system on the object and below it, inactive ones included.
template <class F>
void VisitHierarchy(const GameObject& go, F& action) {
    for (const auto& c : go.Components())
        if (auto* system = ComponentCast<ParticleSystem>(c.get())) action(*system);
    for (const Transform* child : go.GetTransform().Children()) VisitHierarchy(child->GetGameObject(), action);
}
}  // namespace

template <class F>
void ParticleSystem::ForEach(bool withChildren, F&& action) {
    if (withChildren) {
        VisitHierarchy(GetGameObject(), action);
    } else {
        action(*this);
    }
}

void ParticleSystem::Play(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& s) {
        // A system that is still emitting carries on undisturbed. One that was stopped, or whose
        // single cycle is over, starts again at time 0 and keeps the particles it still has.
        if (s.run_.playing && s.run_.emitting) return;
        s.run_.time = 0.0f;
        s.run_.pendingEmission = 0.0;
        s.run_.playing = true;
        s.run_.emitting = true;
    });
}

// Stopping does not freeze live particles: Update goes on simulating with both flags false, so
// they move on and age out, and IsAlive stays true until the last one is gone.
void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
    ForEach(withChildren, [behavior](ParticleSystem& s) {
        s.run_.playing = false;
        s.run_.emitting = false;
        if (behavior == ParticleStopBehavior::StopEmittingAndClear) s.run_.particles.clear();
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& s) { s.run_.particles.clear(); });
}

bool ParticleSystem::IsPlaying(bool withChildren) const {
    if (!withChildren) return run_.playing;
    bool playing = false;
    auto check = [&playing](const ParticleSystem& s) { playing = playing || s.run_.playing; };
    VisitHierarchy(GetGameObject(), check);
    return playing;
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    auto alive = [](const ParticleSystem& s) { return s.run_.playing || !s.run_.particles.empty(); };
    if (!withChildren) return alive(*this);
    bool any = false;
    auto check = [&](const ParticleSystem& s) { any = any || alive(s); };
    VisitHierarchy(GetGameObject(), check);
    return any;
}

void ParticleSystem::Awake() {
    run_.random.Seed(randomSeed != 0 ? randomSeed : Engine::Current().GetSystem<RenderSystem>().NextParticleSeed());
    run_.particles.reserve(static_cast<std::size_t>(std::max(maxParticles, 0)));
}

void ParticleSystem::OnEnable() {
    Engine::Current().GetSystem<RenderSystem>().Add(this);
    if (playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() { Engine::Current().GetSystem<RenderSystem>().Remove(this); }

void ParticleSystem::Update() { Simulate(eng::Time::DeltaTime()); }

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0.0f) return;
    const Vec3 gravityWorld = StandardGravity * gravityModifier;
    // Velocities are kept in simulation space, so a local system needs gravity in the object's own
    // axes for it to pull down in the world when the object is rotated.
    const Vec3 gravity =
        simulationSpace == ParticleSpace::World ? gravityWorld : GetTransform().InverseTransformDirection(gravityWorld);
    auto& particles = run_.particles;
    for (std::size_t i = 0; i < particles.size();) {
        Particle& p = particles[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last particle fills the hole, which is cheap but changes the order. i stays put
            // so that the moved particle is still handled in this step.
            p = particles.back();
            particles.pop_back();
            continue;
        }
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        const float life = p.age / p.lifetime;
        p.size = p.startSize * Lerp(sizeAtBirth, sizeAtDeath, life);
        p.color = p.startColor * (colorAtBirth + (colorAtDeath - colorAtBirth) * life);
        ++i;
    }

    if (run_.playing && run_.emitting) {
        const float from = run_.time;
        const float emittingFor = looping ? dt : std::min(dt, std::max(duration - from, 0.0f));
        run_.pendingEmission += static_cast<double>(rateOverTime) * emittingFor;
        // Fractions of a particle carry over between frames: at 10 per second and steps of 0.016,
        // each frame adds 0.16, so the seventh reaches 1.12, emits one and keeps 0.12. The small
        // bias lets a sum just short of a whole number count, and the max below stops the
        // remainder from going negative.
        const auto due = static_cast<int>(std::floor(run_.pendingEmission + 1e-6));
        run_.pendingEmission = std::max(run_.pendingEmission - due, 0.0);
        Emit(due);
        const float to = from + dt;
        if (to < duration - TimeEpsilon) {
            EmitBurstsBetween(from, to);
            run_.time = to;
        } else {
            EmitBurstsBetween(from, duration);
            if (looping && duration > 0.0f) {
                // The part of the step beyond the end becomes the new cycle's time, and its bursts
                // fire too. With duration 5, a step of 0.2 from 4.9 covers [4.9, 5) and then [0,
                // 0.1).
                run_.time = std::fmod(std::max(to - duration, 0.0f), duration);
                EmitBurstsBetween(0.0f, run_.time);
            } else {
                run_.time = duration;
                run_.emitting = false;
            }
        }
    }
    if (run_.playing && !run_.emitting && particles.empty()) run_.playing = false;
}

// The range includes from and excludes to, so a burst on the border of two steps fires once.
void ParticleSystem::EmitBurstsBetween(float from, float to) {
    for (const ParticleBurst& burst : bursts)
        if (burst.time >= from && burst.time < to) Emit(burst.count);
}

void ParticleSystem::Emit(int count) {
    // Near the limit a request is cut short: with 995 of 1000 particles alive, 20 become 5.
    count = std::min(count, maxParticles - ParticleCount());
    Random& random = run_.random;
    for (int i = 0; i < count; ++i) {
        Vec3 position(0.0f), direction(VecForward);
        if (shape == ParticleShape::Cone) {
            // The square root spreads points evenly over the disc: a draw of 0.25 gives half the
            // radius, which encloses a quarter of the area.
            const float r = shapeRadius * std::sqrt(random.Value());
            const float around = Tau * random.Value();
            position = {r * std::cos(around), r * std::sin(around), 0.0f};
            // Drawing the cosine rather than the angle spreads directions evenly over the cone's
            // cap; 0 gives the rim and 1 the axis.
            const float cosTilt = Lerp(std::cos(glm::radians(shapeAngle)), 1.0f, random.Value());
            const float sinTilt = std::sqrt(std::max(0.0f, 1.0f - cosTilt * cosTilt));
            const float spin = Tau * random.Value();
            direction = {sinTilt * std::cos(spin), sinTilt * std::sin(spin), cosTilt};
        } else {
            const float z = random.Range(-1.0f, 1.0f);
            const float around = Tau * random.Value();
            const float ring = std::sqrt(std::max(0.0f, 1.0f - z * z));
            direction = {ring * std::cos(around), ring * std::sin(around), z};
            // The cube root evens out the volume: a draw of 0.125 lands at half the radius.
            position = direction * (shapeRadius * std::cbrt(random.Value()));
        }
        Particle p;
        const float speed = startSpeed.Draw(random);
        p.lifetime = std::max(startLifetime.Draw(random), 1e-4f);
        p.startSize = startSize.Draw(random);
        p.size = p.startSize * sizeAtBirth;
        p.startColor = startColor;
        p.color = startColor * colorAtBirth;
        if (simulationSpace == ParticleSpace::World) {
            p.position = GetTransform().TransformPoint(position);
            p.velocity = GetTransform().TransformDirection(direction) * speed;
        } else {
            p.position = position;
            p.velocity = direction * speed;
        }
        run_.particles.push_back(p);
    }
}

Bounds ParticleSystem::WorldBounds() const {
    const Mat4 toWorld = GetTransform().LocalToWorldMatrix();
    if (run_.particles.empty()) return Bounds(Vec3(toWorld[3]), Vec3(0.0f));
    const bool local = simulationSpace == ParticleSpace::Local;
    Vec3 min(0.0f), max(0.0f);
    for (std::size_t i = 0; i < run_.particles.size(); ++i) {
        const Particle& p = run_.particles[i];
        const Vec3 centre = local ? Vec3(toWorld * Vec4(p.position, 1.0f)) : p.position;
        const Vec3 half(p.size * 0.5f);
        // The first particle sets the box; starting from zero would stretch it to the world
        // origin.
        min = i == 0 ? centre - half : glm::min(min, centre - half);
        max = i == 0 ? centre + half : glm::max(max, centre + half);
    }
    return Bounds::FromMinMax(min, max);
}

}  // namespace eng
