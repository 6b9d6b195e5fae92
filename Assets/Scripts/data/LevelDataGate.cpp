/*
 * Runs the level data check at most once per gate, on the first question from either the start
 * screen or the run start, and gives both the same stored answer.
 */
#include "data/LevelDataGate.h"

#include "core/Engine.h"
#include "core/Log.h"
#include "shotgun/BulletSpawner.h"
#include "ui/Text.h"

const LevelDataCheck::Problem* LevelDataGate::Problem() {
    if (!checked) {
        // Set before the check, so later calls reuse `problem` even when it is empty.
        checked = true;
        const BulletSpawner* spawner = bulletSpawner.Get();
        problem = LevelDataCheck::FindUnplayableLevel(spawner ? spawner->levelConfig.Get() : nullptr, levelCount);
        if (problem) eng::Log::Error(problem->message);
    }
    return problem ? &*problem : nullptr;
}

bool LevelDataGate::AllowsRunStart() {
    LevelDataGate* gate = eng::FindFirst<LevelDataGate>(true);
    return !gate || !gate->Problem();
}

void LevelDataGate::Start() {
    eng::Text* notice = noticeText.Get();
    if (!notice) return;
    const LevelDataCheck::Problem* found = Problem();
    notice->SetText(found ? found->playerMessage : "");
    notice->GetGameObject().SetActive(found != nullptr);
}
