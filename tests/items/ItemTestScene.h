#pragma once
// A table for item tests: a main camera, a run state whose shop and inventory slots have anchors,
// and builders for item templates and for items already on the table.
#include <string>

#include "props/DissolveAnimator.h"
#include "EngineTest.h"
#include "interaction/FocusableObject.h"
#include "run/GameGlobalManager.h"
#include "items/UsableItem.h"
#include "core/Engine.h"
#include "render/Camera.h"
#include "render/Material.h"
#include "render/MeshRenderer.h"
#include "render/Shader.h"

class ItemTest : public EngineTest {
protected:
    static constexpr float Dt = 0.125f;  // every time below is exact; a focus travel takes 4 frames

    ItemTest() {
        eng::GameObject* eye = eng::CreateGameObject("Eye");
        eye->SetTag("MainCamera");
        camera = eye->AddComponent<eng::Camera>();
    }

    void Frame(int frames = 1) { engine.StepFrames(frames, Dt); }

    // The run state with three shop anchors along x at z = 1 and five inventory anchors at z = 0.
    template <class Configure>
    GameGlobalManager* CreateTable(Configure configure) {
        eng::GameObject* go = eng::CreateGameObject("RunState");
        go->SetActive(false);
        auto* runState = go->AddComponent<GameGlobalManager>();
        runState->shopSlots.resize(3);
        for (int i = 0; i < 3; ++i) runState->shopSlots[i].itemAnchor = Anchor("Shop" + std::to_string(i), {i * 0.3f, 0.0f, 1.0f});
        runState->playerItemSlots.resize(5);
        for (int i = 0; i < 5; ++i)
            runState->playerItemSlots[i].itemAnchor = Anchor("Slot" + std::to_string(i), {i * 0.3f, 0.0f, 0.0f});
        configure(*runState);
        go->SetActive(true);
        return runState;
    }
    GameGlobalManager* CreateTable() {
        return CreateTable([](GameGlobalManager&) {});
    }

    static eng::Transform* Anchor(const std::string& name, eng::Vec3 position) {
        eng::Transform& anchor = eng::CreateGameObject(name)->GetTransform();
        anchor.SetPosition(position);
        return &anchor;
    }

    // An item whose model dissolves: UsableItem and FocusableObject on the root, the model below.
    static UsableItem* BuildItem(eng::GameObject* root, UsableItem::ItemEffect effects, int price) {
        eng::GameObject* model = eng::CreateGameObject("Model", &root->GetTransform());
        auto* renderer = model->AddComponent<eng::MeshRenderer>();
        renderer->SetSharedMaterial(eng::Material::Create(eng::Shader::Find("Dissolve"), root->GetName()));
        model->AddComponent<DissolveAnimator>();
        root->AddComponent<FocusableObject>();
        auto* item = root->AddComponent<UsableItem>();
        item->effects = effects;
        item->price = price;
        return item;
    }
    static UsableItem* MakeTemplate(const std::string& name, UsableItem::ItemEffect effects = UsableItem::ItemEffect::HealPlayer,
                                    int price = 1) {
        return BuildItem(eng::CreateTemplate(name), effects, price);
    }
    static UsableItem* MakeOwnedItem(const std::string& name, UsableItem::ItemEffect effects) {
        eng::GameObject* root = eng::CreateGameObject(name);
        root->SetActive(false);
        UsableItem* item = BuildItem(root, effects, 1);
        item->purchased = true;
        root->SetActive(true);
        return item;
    }

    // Focused and arrived in front of the camera.
    void FocusAndSettle(UsableItem* item) {
        item->GetFocusableObject()->SetFocused(true);
        Frame(4);
    }

    eng::Camera* camera = nullptr;
};
