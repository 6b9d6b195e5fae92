// Hover outlines, a focused item following the camera, and shop refreshes.
#include <benchmark/benchmark.h>

#include "AllocationScope.h"
#include "interaction/FocusableObject.h"
#include "run/GameGlobalManager.h"
#include "interaction/InspectableItem.h"
#include "items/UsableItem.h"
#include "items/UsableItemCatalog.h"
#include "core/Engine.h"
#include "render/Camera.h"
#include "render/Material.h"
#include "render/MeshRenderer.h"
#include "render/Shader.h"
#include "BenchFrame.h"

namespace {


// An item of four renderers with three materials each, outlined on and off.
void OutlineToggle(benchmark::State& state) {
    eng::Engine engine;
    eng::GameObject* root = eng::CreateGameObject("Prop");
    // The root stays switched off while its parts, shaders and collider flag are set, so that
    // activating it below starts a finished prop rather than a half-built one.
    root->SetActive(false);
    eng::Material* material = eng::Material::Create(eng::Shader::Find("Standard"), "Wood");
    // Four renderers with three slots each give 12 material slots for one highlight to cover, all
    // sharing a single material.
    for (int i = 0; i < 4; ++i)
        eng::CreateGameObject("Part", &root->GetTransform())
            ->AddComponent<eng::MeshRenderer>()
            ->SetSharedMaterials({material, material, material});
    auto* item = root->AddComponent<InspectableItem>();
    item->ensureCollider = false;
    item->outlineShader = eng::Shader::Find("Outline");
    item->outlineMaskShader = eng::Shader::Find("Outline Mask");
    root->SetActive(true);
    {
        AllocationScope allocations(state);
        // An iteration is a pair of switches, on then off, so the reported time and allocations
        // cover both, and each round begins from the same plain look.
        for (auto _ : state) {
            item->SetHighlighted(true);
            item->SetHighlighted(false);
        }
    }
}
BENCHMARK(OutlineToggle);

// One frame with a focused, turning shop item glued to a moving camera.
void FocusedItemFrame(benchmark::State& state) {
    eng::Engine engine;
    eng::GameObject* eye = eng::CreateGameObject("Eye");
    eye->SetTag("MainCamera");
    eye->AddComponent<eng::Camera>();
    std::vector<UsableItem*> templates = UsableItemCatalog::CreateTemplates();
    eng::GameObject* item = eng::Instantiate(templates.front()->GetGameObject());
    auto* focus = item->GetComponent<FocusableObject>();
    focus->SetFocused(true);
    // Sixty steps of 1/60 s let one simulated second pass first, which keeps the frames right
    // after focusing out of the figures.
    engine.StepFrames(60, FrameDelta);
    float yaw = 0.0f;
    {
        AllocationScope allocations(state);
        for (auto _ : state) {
            // The camera turns a little before each step, so the item has a new pose to follow
            // instead of holding still.
            eye->GetTransform().SetRotation(eng::Euler(0.0f, yaw += 0.1f, 0.0f));
            engine.Step(FrameDelta);
        }
    }
}
BENCHMARK(FocusedItemFrame);

// Clearing three shop items and stocking three new ones from the catalogue.
void ShopRefresh(benchmark::State& state) {
    eng::Engine engine;
    eng::GameObject* go = eng::CreateGameObject("RunState");
    // Slots, anchors and catalogue must be in place before the object is switched on, hence the
    // inactive start.
    go->SetActive(false);
    auto* run = go->AddComponent<GameGlobalManager>();
    run->shopSlots.resize(3);
    for (auto& slot : run->shopSlots) slot.itemAnchor = &eng::CreateGameObject("Anchor")->GetTransform();
    UsableItemCatalog::ConfigureShop(*run, UsableItemCatalog::CreateTemplates());
    go->SetActive(true);
    engine.Step(FrameDelta);
    {
        AllocationScope allocations(state);
        for (auto _ : state) {
            run->RefreshShopItems();
            // This frame is timed and counted too: the result is the cost of a refresh plus one
            // engine step, not of the refresh alone.
            engine.Step(FrameDelta);
        }
    }
}
BENCHMARK(ShopRefresh);

}  // namespace
