#include "screens/LevelProgressText.h"

#include <algorithm>

#include "run/GameGlobalManager.h"
#include "core/Engine.h"
#include "core/Format.h"
#include "ui/Text.h"

void LevelProgressText::Awake() {
    if (!text) text = GetComponent<eng::Text>();
}

void LevelProgressText::OnEnable() {
    levelProgressChangedSubscription = GameEventBus::Subscribe(this, &LevelProgressText::HandleLevelProgressChanged);
    const GameGlobalManager* run = eng::FindFirst<GameGlobalManager>();
    SetLevel(run ? run->CurrentLevel() : 1);
}

// After the last level the run state moves one past it; the label stays on the last.
void LevelProgressText::SetLevel(int level) {
    const int count = std::max(1, levelCount);
    if (eng::Text* label = text.Get()) label->SetText(eng::Format(format, std::clamp(level, 1, count), count));
}
