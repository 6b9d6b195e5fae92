// The picker's frame: the pointer ray, the assist sphere, the UI test and the hover rules over a
// table of props, with an overlay panel of the interaction buttons above it; and a held frame.
#include <benchmark/benchmark.h>

#include <string>

#include "AllocationScope.h"
#include "bus/GameEventBus.h"
#include "bus/GameEvents.h"
#include "data/GameContent.h"
#include "interaction/InspectableItem.h"
#include "interaction/InspectableItemHoverInteractor.h"
#include "interaction/InteractionUIController.h"
#include "core/Engine.h"
#include "input/Input.h"
#include "input/ScriptedInput.h"
#include "physics/BoxCollider.h"
#include "render/Camera.h"
#include "ui/EventSystem.h"
#include "BenchFrame.h"

namespace {


// Five rows of eight inspectable props in front of the camera, the panel and the picker.
struct PickingTable {
    eng::Engine engine;
    eng::ScriptedInput& input = eng::Input::UseScriptedInput();
    eng::Camera* camera = nullptr;
    std::vector<eng::GameObject*> props;

    explicit PickingTable(float graceDuration) {
        eng::GameObject* eye = eng::CreateGameObject("Eye");
        eye->SetTag("MainCamera");
        camera = eye->AddComponent<eng::Camera>();
        for (int row = 0; row < 5; ++row) {
            for (int column = 0; column < 8; ++column) {
                eng::GameObject* prop = eng::CreateGameObject("Prop" + std::to_string(props.size()));
                prop->GetTransform().SetPosition({-1.4f + 0.4f * column, -0.8f + 0.4f * row, 4.0f});
                prop->AddComponent<eng::BoxCollider>()->size = eng::Vec3(0.3f);
                prop->AddComponent<InspectableItem>();
                props.push_back(prop);
            }
        }
        eng::CreateGameObject("EventSystem")->AddComponent<eng::EventSystem>();
        auto* ui = eng::Instantiate(*GameContent::CreateInteractionPanelTemplate())->GetComponent<InteractionUIController>();
        eng::GameObject* go = eng::CreateGameObject("Picker");
        go->SetActive(false);
        auto* picker = go->AddComponent<InspectableItemHoverInteractor>();
        picker->interactionUI = ui;
        picker->hoverExitGraceDuration = graceDuration;
        go->SetActive(true);
        engine.StepFrames(2, FrameDelta);
    }
    void PointAt(const eng::GameObject* prop) {
        input.SetPointerPosition(eng::Vec2(camera->WorldToScreenPoint(prop->GetTransform().Position())));
    }
};

// The pointer rests on one prop: the hover holds.
void PickingFrameSteadyHover(benchmark::State& state) {
    PickingTable table(0.25f);
    table.PointAt(table.props[12]);
    table.engine.StepFrames(2, FrameDelta);
    {
        AllocationScope allocations(state);
        for (auto _ : state) table.engine.Step(FrameDelta);
    }
}
BENCHMARK(PickingFrameSteadyHover);

// The pointer jumps between two props every frame and, without grace, the hover follows: the
// clear and hover events, the outline swap and the panel labels every frame.
void PickingFrameMovingHover(benchmark::State& state) {
    PickingTable table(0.0f);
    bool left = false;
    {
        AllocationScope allocations(state);
        for (auto _ : state) {
            table.PointAt(table.props[(left = !left) ? 12 : 13]);
            table.engine.Step(FrameDelta);
        }
    }
}
BENCHMARK(PickingFrameMovingHover);

// The pointer over empty space beside the props: the ray and the assist sphere both find nothing.
void PickingFrameOverNothing(benchmark::State& state) {
    PickingTable table(0.25f);
    table.input.SetPointerPosition(eng::Vec2(20.0f, 1060.0f));
    table.engine.StepFrames(2, FrameDelta);
    {
        AllocationScope allocations(state);
        for (auto _ : state) table.engine.Step(FrameDelta);
    }
}
BENCHMARK(PickingFrameOverNothing);

// The flow holds the table (an enemy turn, a shot, a reload: most of a game) with the pointer on a
// prop: nothing is picked, so nothing is cast.
void PickingFrameHeldTable(benchmark::State& state) {
    PickingTable table(0.25f);
    table.PointAt(table.props[12]);
    GameEventBus::Publish(EnemyTurnIntentSequenceExecutionChangedEvent(true));
    table.engine.StepFrames(2, FrameDelta);
    {
        AllocationScope allocations(state);
        for (auto _ : state) table.engine.Step(FrameDelta);
    }
}
BENCHMARK(PickingFrameHeldTable);

}  // namespace
