// The UI pass and text layout: what a frame costs when nothing changes or one small canvas does,
// and laying out a paragraph of Chinese.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "AllocationScope.h"
#include "core/Engine.h"
#include "text/TextSystem.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/CanvasGroup.h"
#include "ui/EventSystem.h"
#include "ui/Image.h"
#include "ui/LayoutGroup.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"

namespace {

using namespace eng;

const char* const Paragraph =
    "你来了。。。很好，让我们来玩一场游戏吧。只要你活着，你就有可能救出你的家人。先让我来给你介绍游戏规则：你需要击败对面的敌人，"
    "而你的武器是这把枪。这是即将上膛的子弹，装弹会以随机的顺序装弹。接下来你可以选择朝自己开枪还是朝敌人开枪，朝自己开枪后还是你的回合，"
    "朝敌人开枪后则交换回合。这里显示的是已知的子弹信息，这是敌人的行动序列，这是道具商店，你可以买道具使用。幸运不错。。。但接下来就不一定"
    "这么好运了！";

RectTransform* AddRect(const std::string& name, GameObject* parent, Vec2 position, Vec2 size) {
    GameObject* go = CreateGameObject(name, &parent->GetTransform());
    auto* rect = go->AddComponent<RectTransform>();
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(size);
    return rect;
}

// 100 buttons in ten rows: each a button image with a label and an icon: 300 elements.
void BuildCanvas() {
    CreateGameObject("EventSystem")->AddComponent<EventSystem>()->pointerSource = [] {
        return PointerInput{Vec2(700.0f, 500.0f)};
    };
    Canvas* canvas = CreateGameObject("Canvas")->AddComponent<Canvas>();
    GameObject* panel = &AddRect("Panel", &canvas->GetGameObject(), Vec2(0.0f), Vec2(1600.0f, 1000.0f))->GetGameObject();
    panel->AddComponent<CanvasGroup>()->alpha = 0.9f;
    for (int row = 0; row < 10; ++row) {
        GameObject* line = &AddRect("Row", panel, Vec2(0.0f, 450.0f - 100.0f * static_cast<float>(row)), Vec2(1600.0f, 90.0f))
                                ->GetGameObject();
        line->AddComponent<HorizontalLayoutGroup>()->spacing = 10.0f;
        for (int col = 0; col < 10; ++col) {
            GameObject* button = &AddRect("Button", line, Vec2(0.0f), Vec2(150.0f, 80.0f))->GetGameObject();
            button->AddComponent<Image>();
            button->AddComponent<Button>();
            Text* label = AddRect("Label", button, Vec2(0.0f, -15.0f), Vec2(140.0f, 40.0f))->GetGameObject().AddComponent<Text>();
            label->SetFontSize(24.0f);
            label->SetText("道具" + std::to_string(row * 10 + col));
            AddRect("Icon", button, Vec2(0.0f, 20.0f), Vec2(30.0f))->GetGameObject().AddComponent<Image>();
        }
    }
}

void CanvasFrameWith300Elements(benchmark::State& state) {
    Engine engine;
    BuildCanvas();
    engine.StepFrames(3, 1.0f / 60.0f);  // starts, first layouts, glyphs
    {
        AllocationScope allocations(state);
        for (auto _ : state) engine.Step(1.0f / 60.0f);
    }
    state.SetItemsProcessed(state.iterations() * 300);
}
BENCHMARK(CanvasFrameWith300Elements);

// The pointer tested against the 300 elements as drawn, as picking and the event system do every
// frame: most rectangles are upright and far from the pointer. A still pointer over an unchanged
// draw list finds the same items without testing them again; a pointer moving a pixel every test
// has what lies under it found afresh.
void HitTestsOver300Elements(benchmark::State& state, bool moving) {
    Engine engine;
    BuildCanvas();
    engine.StepFrames(3, 1.0f / 60.0f);
    const EventSystem* events = EventSystem::Current();
    std::vector<UiRaycastResult> results;
    events->RaycastAll(Vec2(700.0f, 500.0f), results);
    float x = 700.0f;
    {
        AllocationScope allocations(state);
        for (auto _ : state) {
            if (moving) x = x == 700.0f ? 701.0f : 700.0f;
            events->RaycastAll(Vec2(x, 500.0f), results);
            benchmark::DoNotOptimize(results.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * 300);
}
void HitTestOver300Elements(benchmark::State& state) { HitTestsOver300Elements(state, false); }
void HitTestOver300ElementsMovingPointer(benchmark::State& state) { HitTestsOver300Elements(state, true); }
BENCHMARK(HitTestOver300Elements);
BENCHMARK(HitTestOver300ElementsMovingPointer);

void ChineseParagraphLayout(benchmark::State& state) {
    Engine engine;
    Font& font = TextSystem::Get().DefaultFont();
    TextLayout layout;
    TextGeometry geometry;
    TextStyle style;
    style.fontSize = 32.0f;
    layout.Build(Paragraph, style, font, Vec2(-600.0f, -200.0f), Vec2(1200.0f, 400.0f), geometry);  // rasterizes the glyphs
    {
        AllocationScope allocations(state);
        for (auto _ : state) {
            layout.Build(Paragraph, style, font, Vec2(-600.0f, -200.0f), Vec2(1200.0f, 400.0f), geometry);
            benchmark::DoNotOptimize(geometry.meshes[0].vertices.data());
        }
    }
    state.counters["characters"] = static_cast<double>(geometry.CharacterCount());
}
BENCHMARK(ChineseParagraphLayout);

// Beside the 300 elements, a counter on its own canvas changes every frame, as the game's timers
// and health readouts do: the pass walks the counter's canvas only.
void CounterFrameBeside300Elements(benchmark::State& state) {
    Engine engine;
    BuildCanvas();
    Canvas* hud = CreateGameObject("Hud")->AddComponent<Canvas>();
    Text* counter = AddRect("Counter", &hud->GetGameObject(), Vec2(0.0f, 500.0f), Vec2(200.0f, 40.0f))->GetGameObject().AddComponent<Text>();
    counter->SetText("0");
    engine.StepFrames(3, 1.0f / 60.0f);
    int count = 0;
    {
        AllocationScope allocations(state);
        for (auto _ : state) {
            counter->SetText((++count & 1) ? "1" : "0");
            engine.Step(1.0f / 60.0f);
        }
    }
}
BENCHMARK(CounterFrameBeside300Elements);

// A label whose text changes every frame, as typed dialogue does.
void TypedLabelRelayout(benchmark::State& state) {
    Engine engine;
    Canvas* canvas = CreateGameObject("Canvas")->AddComponent<Canvas>();
    Text* label = AddRect("Body", &canvas->GetGameObject(), Vec2(0.0f), Vec2(1200.0f, 400.0f))->GetGameObject().AddComponent<Text>();
    const std::string full = Paragraph;
    const std::string shorter = full.substr(0, full.size() - 3);
    label->SetText(full);
    label->TextInfo();
    label->SetText(shorter);
    label->TextInfo();
    bool flip = false;
    {
        AllocationScope allocations(state);
        for (auto _ : state) {
            label->SetText((flip = !flip) ? full : shorter);
            benchmark::DoNotOptimize(label->TextInfo().characters.data());
        }
    }
}
BENCHMARK(TypedLabelRelayout);

}  // namespace
