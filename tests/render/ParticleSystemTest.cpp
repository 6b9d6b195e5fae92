/*
 * Runs ParticleSystem for set stretches of game time and compares particle counts, ages and motion
 * with values worked out by hand. Make returns a system on an inactive object so that a test can
 * configure it; Start then activates the object, which begins play unless playOnAwake is off.
 * Emission and particle life are separate: a system can stop emitting while its particles live on.
 * Play, Stop and Clear also reach child systems unless told otherwise.
 */
#include <gtest/gtest.h>

#include "EngineTest.h"
#include "render/ParticleSystem.h"

using namespace eng;

namespace {

class ParticleSystemTest : public EngineTest {
protected:
    // Sets a long lifetime and no steady emission, so the counts change only through what a test
    // sets, and no particle dies early by surprise.
    ParticleSystem* Make(const std::string& name, Transform* parent = nullptr) {
        GameObject* go = CreateGameObject(name, parent);
        go->SetActive(false);  // configure before it plays on activation
        auto* p = go->AddComponent<ParticleSystem>();
        p->startLifetime = 10.0f;
        p->rateOverTime = 0.0f;
        return p;
    }
    static void Start(ParticleSystem* p) { p->GetGameObject().SetActive(true); }
};

}  // namespace

TEST_F(ParticleSystemTest, EmitsTheRateOverTimeAndStopsAfterItsDuration) {
    ParticleSystem* p = Make("Sparks");
    p->rateOverTime = 30.0f;
    p->duration = 1.0f;
    p->looping = false;
    Start(p);
    EXPECT_TRUE(p->IsPlaying());
    StepSeconds(0.5f);
    // 30 per second for 0.5 s gives 15.
    EXPECT_EQ(p->ParticleCount(), 15);
    StepSeconds(0.5f);
    EXPECT_EQ(p->ParticleCount(), 30);
    EXPECT_FALSE(p->IsEmitting());
    StepSeconds(1.0f);
    EXPECT_EQ(p->ParticleCount(), 30);
    EXPECT_TRUE(p->IsPlaying());  // until the last particle dies
    // 11 s in all: the last particles were born at about 1 s and live for 10 s.
    StepSeconds(9.0f);
    EXPECT_EQ(p->ParticleCount(), 0);
    EXPECT_FALSE(p->IsPlaying());
    EXPECT_FALSE(p->IsAlive());
}

TEST_F(ParticleSystemTest, BurstsFireOncePerCycle) {
    ParticleSystem* p = Make("Flash");
    p->duration = 1.0f;
    // Each entry is a time within the cycle and a count: 12 at the start, 3 at half a second.
    p->bursts = {{0.0f, 12}, {0.5f, 3}};
    Start(p);
    Step();
    EXPECT_EQ(p->ParticleCount(), 12);
    StepSeconds(0.4f);
    EXPECT_EQ(p->ParticleCount(), 12);
    // About 0.6 s in, past the second burst: 12 + 3 = 15.
    StepSeconds(0.2f);
    EXPECT_EQ(p->ParticleCount(), 15);
    StepSeconds(0.5f);  // into the second cycle
    // The first burst fires again in the new cycle: 15 + 12 = 27, since nothing has died yet.
    EXPECT_EQ(p->ParticleCount(), 27);
    // The burst of 3 due next would make 30; the limit leaves room for just one of them.
    p->maxParticles = 28;
    StepSeconds(0.5f);
    EXPECT_EQ(p->ParticleCount(), 28);
}

TEST_F(ParticleSystemTest, ParticlesDieAtTheEndOfTheirLifetime) {
    ParticleSystem* p = Make("Smoke");
    p->bursts = {{0.0f, 5}};
    p->startLifetime = 0.5f;
    p->looping = false;
    Start(p);
    Step();
    EXPECT_EQ(p->ParticleCount(), 5);
    // Just short of the 0.5 s lifetime; the next 0.1 s goes past it.
    StepSeconds(0.45f);
    EXPECT_EQ(p->ParticleCount(), 5);
    StepSeconds(0.1f);
    EXPECT_EQ(p->ParticleCount(), 0);
}

TEST_F(ParticleSystemTest, SizeColourAndPositionChangeOverLife) {
    ParticleSystem* p = Make("Ember");
    p->bursts = {{0.0f, 1}};
    p->startLifetime = 1.0f;
    p->startSpeed = 2.0f;
    p->startSize = 0.2f;
    // With no angle and no radius the particle starts exactly at the system's position and flies
    // straight ahead, so its path can be computed.
    p->shapeAngle = 0.0f;
    p->shapeRadius = 0.0f;
    p->sizeAtDeath = 0.0f;
    p->colorAtDeath = {1.0f, 1.0f, 1.0f, 0.0f};
    // In world space the particle's position includes the system's own x of 1.
    p->simulationSpace = ParticleSpace::World;
    p->GetTransform().SetPosition({1.0f, 0.0f, 0.0f});
    p->GetTransform().SetRotation(Euler(0.0f, 90.0f, 0.0f));  // the cone opens along world +x
    Start(p);
    Step();
    ASSERT_EQ(p->ParticleCount(), 1);
    StepSeconds(0.5f);
    const Particle& particle = p->Particles().front();
    // The first Step only gives birth to the particle, so its age counts from the 0.5 s that
    // follow. Halfway through life, size and alpha are halfway to their values at death.
    EXPECT_NEAR(particle.age, 0.5f, 1e-4f);
    EXPECT_NEAR(particle.size, 0.1f, 1e-4f);
    EXPECT_NEAR(particle.color.a, 0.5f, 1e-4f);
    EXPECT_NEAR(particle.position.x, 1.0f + 2.0f * 0.5f, 1e-3f);
    const Bounds b = p->WorldBounds();
    EXPECT_NEAR(b.center.x, 2.0f, 1e-3f);
    // The box around a single particle is as wide as the particle's current size.
    EXPECT_NEAR(b.Size().x, 0.1f, 1e-4f);
}

TEST_F(ParticleSystemTest, PlayStopAndClearReachTheChildren) {
    ParticleSystem* root = Make("MuzzleFlash");
    ParticleSystem* child = Make("Sparks", &root->GetTransform());
    for (ParticleSystem* p : {root, child}) {
        // Keeps activation from starting either system, so the child can only be set going by the
        // root's Play.
        p->playOnAwake = false;
        p->rateOverTime = 60.0f;
    }
    // Make deactivates each object separately, so activating the root alone would leave the child
    // off.
    child->GetGameObject().SetActive(true);
    Start(root);
    EXPECT_FALSE(root->IsPlaying(true));
    root->Play();
    EXPECT_TRUE(child->IsPlaying());
    StepSeconds(0.5f);
    EXPECT_EQ(root->ParticleCount(), 30);
    EXPECT_EQ(child->ParticleCount(), 30);

    root->Stop(false);
    // Stop ends playing at once although 30 particles are still alive, unlike a system that runs
    // out its duration, which plays until the last one dies.
    EXPECT_FALSE(root->IsPlaying());
    // Passing true counts the children too, and the child was left running.
    EXPECT_TRUE(root->IsPlaying(true));
    StepSeconds(0.5f);
    EXPECT_EQ(root->ParticleCount(), 30);  // stopped emitting, particles live on
    EXPECT_EQ(child->ParticleCount(), 60);

    root->Clear();
    EXPECT_EQ(root->ParticleCount() + child->ParticleCount(), 0);
    root->Play();
    Step();
    root->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_FALSE(root->IsAlive());
    EXPECT_EQ(child->ParticleCount(), 0);
}

TEST_F(ParticleSystemTest, RunsOnGameTime) {
    ParticleSystem* p = Make("Dust");
    p->rateOverTime = 10.0f;
    Start(p);
    Time::SetTimeScale(0.0f);
    StepSeconds(1.0f);
    EXPECT_EQ(p->ParticleCount(), 0);
    Time::SetTimeScale(0.5f);
    // One second at half speed is 0.5 s of game time, and 10 per second gives 5.
    StepSeconds(1.0f);
    EXPECT_EQ(p->ParticleCount(), 5);
}

TEST_F(ParticleSystemTest, TheSameSeedGivesTheSameParticles) {
    // Systems made here differ only in their seed, so matching or differing particles can be put
    // down to it.
    auto spray = [this](std::uint32_t seed) {
        ParticleSystem* p = Make("Spray");
        p->randomSeed = seed;
        p->bursts = {{0.0f, 8}};
        p->startSpeed = {1.0f, 3.0f};
        p->shape = ParticleShape::Sphere;
        Start(p);
        return p;
    };
    ParticleSystem* a = spray(42);
    ParticleSystem* b = spray(42);
    ParticleSystem* c = spray(7);
    // One step for all three, so they are compared at the same age.
    Step();
    ASSERT_EQ(a->ParticleCount(), 8);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(a->Particles()[i].velocity, b->Particles()[i].velocity);
    EXPECT_NE(a->Particles()[0].velocity, c->Particles()[0].velocity);
    for (const Particle& particle : a->Particles()) {
        const float speed = glm::length(particle.velocity);
        EXPECT_GE(speed, 1.0f - 1e-4f);
        EXPECT_LE(speed, 3.0f + 1e-4f);
        EXPECT_LE(glm::length(particle.position), 1.0f + 1e-4f);  // inside the unit emission sphere
    }
}

TEST_F(ParticleSystemTest, CopiesStartStoppedAndEmpty) {
    ParticleSystem* p = Make("Flash");
    p->bursts = {{0.0f, 4}};
    // The copy is made from an active object, so with this on it could start by itself and hide
    // whether the running state was copied.
    p->playOnAwake = false;
    Start(p);
    p->Play();
    Step();
    ASSERT_EQ(p->ParticleCount(), 4);
    ParticleSystem* copy = Instantiate(p->GetGameObject())->GetComponent<ParticleSystem>();
    EXPECT_EQ(copy->ParticleCount(), 0);
    EXPECT_FALSE(copy->IsPlaying());
    // Settings are carried over; only the particles and the playing state are left behind.
    EXPECT_EQ(copy->bursts.size(), 1u);
}
