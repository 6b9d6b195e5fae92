// The scene components in steady state: physics stepping, animated figures and a rendered frame.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "AllocationScope.h"
#include "anim/Animator.h"
#include "anim/AnimatorController.h"
#include "core/Engine.h"
#include "physics/BoxCollider.h"
#include "physics/Rigidbody.h"
#include "render/Camera.h"
#include "render/MeshRenderer.h"
#include "render/ParticleSystem.h"
#include "render/Primitives.h"
#include "render/RenderSystem.h"
#include "BenchFrame.h"

namespace {

using namespace eng;


// 64 casings thrown onto a table among 200 static colliders, stepped for one simulated second
// per iteration (50 fixed steps), thrown again each time.
// The table among 200 static colliders and 64 casing bodies, not yet thrown.
std::vector<Rigidbody*> BuildCasingTable() {
    GameObject* table = CreateGameObject("Table");
    table->GetTransform().SetPosition({0.0f, 0.75f, 0.0f});
    table->AddComponent<BoxCollider>()->size = {4.0f, 0.05f, 4.0f};
    for (int i = 0; i < 199; ++i) {
        GameObject* prop = CreateGameObject("Prop");
        prop->GetTransform().SetPosition({static_cast<float>(i % 20) * 0.2f - 2.0f, 0.85f, static_cast<float>(i / 20) * 0.4f - 2.0f});
        prop->GetTransform().SetRotation(Euler(0.0f, static_cast<float>(i) * 17.0f, 0.0f));
        prop->AddComponent<BoxCollider>()->size = {0.05f, 0.15f, 0.05f};
    }
    std::vector<Rigidbody*> casings;
    for (int i = 0; i < 64; ++i) {
        GameObject* casing = CreateGameObject("Casing");
        casing->AddComponent<BoxCollider>()->size = {0.022f, 0.022f, 0.065f};
        auto* body = casing->AddComponent<Rigidbody>();
        body->mass = 0.02f;
        casings.push_back(body);
    }
    return casings;
}

void ThrowAll(const std::vector<Rigidbody*>& casings) {
    for (std::size_t i = 0; i < casings.size(); ++i) {
        const float x = static_cast<float>(i % 8) * 0.45f - 1.6f, z = static_cast<float>(i / 8) * 0.45f - 1.6f;
        casings[i]->GetTransform().SetPositionAndRotation({x, 1.1f, z}, Euler(0.0f, static_cast<float>(i) * 11.0f, 0.0f));
        casings[i]->SetVelocity({1.2f, 0.35f, -0.2f});
        casings[i]->SetAngularVelocity({0.0f, 18.0f, 6.0f});
    }
}

void PhysicsSecond(benchmark::State& state) {
    Engine engine;
    const std::vector<Rigidbody*> casings = BuildCasingTable();
    ThrowAll(casings);
    engine.StepFrames(60, FrameDelta);  // warm up: scratch lists reach their size
    {
        AllocationScope allocations(state);
        for (auto _ : state) {
            ThrowAll(casings);
            engine.StepFrames(60, FrameDelta);
        }
    }
    state.SetItemsProcessed(state.iterations() * 50 * 64);
}
BENCHMARK(PhysicsSecond)->Unit(benchmark::kMillisecond);

// The same casings come to rest and lie there: a second of physics with nothing to move, as the
// table spends most of a game.
void RestingCasingsSecond(benchmark::State& state) {
    Engine engine;
    const std::vector<Rigidbody*> casings = BuildCasingTable();
    ThrowAll(casings);
    engine.StepFrames(600, FrameDelta);
    for (const Rigidbody* casing : casings)
        if (!casing->IsSleeping()) state.SkipWithError("a casing never came to rest");
    {
        AllocationScope allocations(state);
        for (auto _ : state) engine.StepFrames(60, FrameDelta);
    }
    state.SetItemsProcessed(state.iterations() * 50 * 64);
}
BENCHMARK(RestingCasingsSecond)->Unit(benchmark::kMicrosecond);

// Ten figures idling on a looping clip that turns twenty parts through eight keys each, as the
// enemies at the table do every frame.
void AnimatedFiguresFrame(benchmark::State& state) {
    Engine engine;
    AnimationClip* idle = AnimationClip::Create("Idle");
    idle->SetLooping(true);
    for (int part = 0; part < 20; ++part)
        for (int key = 0; key <= 8; ++key)
            idle->AddEulerKey("Part" + std::to_string(part), 0.25f * static_cast<float>(key),
                              {static_cast<float>(key % 3) * 12.0f, static_cast<float>(part) * 5.0f, static_cast<float>(key) * 7.0f});
    AnimatorController* controller = AnimatorController::Create("Figure");
    controller->AddState(0, "Idle", idle);
    for (int figure = 0; figure < 10; ++figure) {
        GameObject* root = CreateGameObject("Figure");
        for (int part = 0; part < 20; ++part) CreateGameObject("Part" + std::to_string(part), &root->GetTransform());
        root->AddComponent<Animator>()->SetController(controller);
    }
    engine.StepFrames(2, FrameDelta);
    {
        AllocationScope allocations(state);
        for (auto _ : state) engine.Step(FrameDelta);
    }
    state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(AnimatedFiguresFrame)->Unit(benchmark::kMicrosecond);

// One frame of a scene with 200 renderers and 10 particle systems, and its draw list (every
// renderer's and particle system's world bounds, culling and sorting).
void RenderedFrame(benchmark::State& state) {
    Engine engine;
    auto* camera = CreateGameObject("Eye")->AddComponent<Camera>();
    camera->GetTransform().SetPosition({0.0f, 1.5f, -4.0f});
    Mesh* mesh = Mesh::Create("Crate", Primitives::RoundedBox(Vec3(0.2f), 0.02f));
    Material* wood = Material::Create(Shader::Find("Standard"), "Wood");
    Material* glass = Material::Create(Shader::Find("Transparent"), "Glass");
    Material* spark = Material::Create(Shader::Find("Particles"), "Spark");
    for (int i = 0; i < 200; ++i) {
        auto* r = CreateGameObject("Prop")->AddComponent<MeshRenderer>();
        r->GetTransform().SetPosition({static_cast<float>(i % 20) * 0.3f - 3.0f, static_cast<float>(i / 20) * 0.3f, 2.0f});
        r->SetMesh(mesh);
        r->SetSharedMaterials({wood, i % 4 == 0 ? glass : wood});
    }
    for (int i = 0; i < 10; ++i) {
        auto* p = CreateGameObject("Sparks")->AddComponent<ParticleSystem>();
        p->GetTransform().SetPosition({static_cast<float>(i) * 0.5f - 2.5f, 1.0f, 1.0f});
        p->material = spark;
        p->rateOverTime = 50.0f;
        p->startLifetime = 1.0f;
        p->startSpeed = 1.0f;
        p->maxParticles = 100;
    }
    std::vector<DrawItem> draws;
    auto frame = [&] {
        engine.Step(FrameDelta);
        engine.GetSystem<RenderSystem>().BuildDrawList(*camera, draws);
    };
    for (int i = 0; i < 120; ++i) frame();  // particle counts settle
    {
        AllocationScope allocations(state);
        for (auto _ : state) frame();
    }
    benchmark::DoNotOptimize(draws.data());
    state.counters["draws"] = static_cast<double>(draws.size());
}
BENCHMARK(RenderedFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
