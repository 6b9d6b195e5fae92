#pragma once
#include <cstdint>
#include <vector>

#include "core/Bounds.h"
#include "core/Component.h"
#include "core/Math.h"
#include "core/Random.h"
#include "render/Material.h"

namespace eng {

// A value drawn uniformly between min and max for each particle.
struct ParticleRange {
    float min = 0.0f;
    float max = 0.0f;
    ParticleRange() = default;
    ParticleRange(float value) : min(value), max(value) {}
    ParticleRange(float lo, float hi) : min(lo), max(hi) {}
    float Draw(Random& random) const { return random.Range(min, max); }
};

struct ParticleBurst {
    float time = 0.0f;  // seconds into the emission cycle
    int count = 1;
};

enum class ParticleShape { Cone, Sphere };
enum class ParticleSpace { Local, World };
enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };

struct Particle {
    Vec3 position{0.0f};  // in the system's simulation space
    Vec3 velocity{0.0f};
    Vec4 startColor{1.0f};
    Vec4 color{1.0f};
    float startSize = 1.0f;
    float size = 1.0f;
    float age = 0.0f;
    float lifetime = 1.0f;
};

// Emits and moves camera-facing particles on the CPU, on game time. Emission runs in cycles of
// `duration` seconds (repeated when `looping`): `rateOverTime` particles per second plus the
// bursts of the cycle. Size and colour are the start values scaled over each particle's life
// from the `...AtBirth` to the `...AtDeath` factors. The calls taking `withChildren` also act on
// every particle system below this object, inactive ones included.
class ParticleSystem final : public ComponentBase<ParticleSystem> {
public:
    float duration = 5.0f;
    bool looping = true;
    bool playOnAwake = true;  // play whenever the component becomes active
    ParticleRange startLifetime{5.0f};
    ParticleRange startSpeed{5.0f};
    ParticleRange startSize{1.0f};
    Vec4 startColor{1.0f};
    float gravityModifier = 0.0f;
    int maxParticles = 1000;
    ParticleSpace simulationSpace = ParticleSpace::Local;
    float rateOverTime = 10.0f;
    std::vector<ParticleBurst> bursts;
    ParticleShape shape = ParticleShape::Cone;  // the cone opens along +z
    float shapeAngle = 25.0f;                   // cone half-angle, degrees
    float shapeRadius = 1.0f;                   // cone base or sphere radius
    float sizeAtBirth = 1.0f;
    float sizeAtDeath = 1.0f;
    Vec4 colorAtBirth{1.0f};
    Vec4 colorAtDeath{1.0f};
    std::uint32_t randomSeed = 0;  // 0: a seed from the system's creation order in the engine
    Ref<Material> material;

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    void Clear(bool withChildren = true);
    // Playing: started and not stopped, until a finished non-looping system has no particles left.
    bool IsPlaying(bool withChildren = false) const;
    bool IsEmitting() const { return run_.emitting; }
    // Whether live particles remain (here or below, with children).
    bool IsAlive(bool withChildren = true) const;
    int ParticleCount() const { return static_cast<int>(run_.particles.size()); }
    const std::vector<Particle>& Particles() const { return run_.particles; }
    float CycleTime() const { return run_.time; }  // seconds into the current cycle

    // Advances the simulation; called every frame with the game time step.
    void Simulate(float deltaSeconds);
    // World-space box around the live particles (zero-size at the object without any).
    Bounds WorldBounds() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    template <class F>
    void ForEach(bool withChildren, F&& action);
    void Emit(int count);
    void EmitBurstsBetween(float from, float to);

    // Simulation state. A copy of the component (Instantiate) copies the settings above and
    // starts with a fresh, stopped simulation.
    struct Run {
        std::vector<Particle> particles;
        Random random;
        float time = 0.0f;
        double pendingEmission = 0.0;
        bool playing = false;
        bool emitting = false;
        Run() = default;
        Run(const Run&) {}
        Run& operator=(const Run&) { return *this; }
    };
    Run run_;
};

}  // namespace eng
