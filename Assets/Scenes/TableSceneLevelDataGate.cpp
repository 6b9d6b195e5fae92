/*
 * Puts a hidden warning line on the start screen and creates a separate gate object that holds the
 * spawner, the level count and that text.
 */
#include "TableSceneLevelDataGate.h"

#include "core/Engine.h"
#include "data/GameContent.h"
#include "data/LevelDataGate.h"
#include "shotgun/BulletSpawner.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"

void TableScene::BuildLevelDataGate(eng::GameObject& startScreen, BulletSpawner& spawner) {
    eng::GameObject* notice = eng::CreateGameObject("LevelDataProblem", &startScreen.GetTransform());
    auto* rect = notice->AddComponent<eng::RectTransform>();
    rect->SetAnchors(eng::Vec2(0.5f, 0.5f), eng::Vec2(0.5f, 0.5f));
    // Anchored to the middle of the start screen, so this is an offset: 290 units below the
    // centre.
    rect->SetAnchoredPosition(eng::Vec2(0.0f, -290.0f));
    rect->SetSizeDelta(eng::Vec2(1600.0f, 80.0f));
    auto* text = notice->AddComponent<eng::Text>();
    text->SetFontSize(40.0f);
    text->SetAlignment(eng::TextAnchor::MiddleCenter);
    text->SetColor(eng::Vec4(1.0f, 0.45f, 0.35f, 1.0f));
    // The wide strip lets the pointer through, so it cannot block a button it overlaps.
    text->raycastTarget = false;
    notice->SetActive(false);

    // On its own object: the start screen is hidden once a run starts, the gate is asked later too.
    auto* gate = eng::CreateGameObject("LevelDataGate")->AddComponent<LevelDataGate>();
    gate->bulletSpawner = &spawner;
    gate->levelCount = GameContent::LevelCount;
    gate->noticeText = text;
}
