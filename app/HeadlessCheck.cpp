/*
 * Boots a scene that holds one shotgun object, steps it for 60 fixed frames without a window, and
 * prints the published records and the shells fired. The startup hooks, the scene and the observer
 * are all set up before the boot, so records published while the scene is built are printed too.
 * The observer is a local object and the bus holds a pointer to it, so it has to be taken off the
 * bus before the function returns.
 */
#include "HeadlessCheck.h"

#include <cstdio>
#include <string>
#include <vector>

#include "GameEventBus.h"
#include "GameEvents.h"
#include "GameGlobalManager.h"
#include "RecordJson.h"
#include "ShotGunState.h"
#include "core/Engine.h"

namespace {

// Prints every record published on the bus.
class PrintingObserver : public PublishObserver {
public:
    void OnPublished(const char* typeName, const void* record, void (*visit)(const void*, RecordVisitor&)) override {
        std::string fields = RecordFieldsToJson(record, visit);
        std::printf("  [frame %llu] %s {%s}\n", static_cast<unsigned long long>(eng::Time::FrameCount()), typeName,
                    fields.c_str());
    }
};

}  // namespace

int RunHeadlessCheck() {
    eng::Engine engine;
    engine.AddStartupHook(eng::StartupPhase::BeforeFirstSceneLoad, [] { GameEventBus::ResetForPlayMode(); });
    engine.AddStartupHook(eng::StartupPhase::AfterFirstSceneLoad, &GameGlobalManager::EnsureExists);
    engine.RegisterScene("Table", [] { eng::CreateGameObject("ShotGun")->AddComponent<ShotGunState>(); });

    std::puts("shellgame: headless engine check (no window, no game flow yet)");
    PrintingObserver printer;
    GameEventBus::SetPublishObserver(&printer);
    engine.Boot("Table");

    ShotGunState* gun = eng::FindFirst<ShotGunState>();
    const std::vector<ShotGunShellKind> shells{ShotGunShellKind::Live, ShotGunShellKind::Blank, ShotGunShellKind::Electric};
    gun->LoadShells(shells);
    for (int frame = 0; frame < 60; ++frame) {
        engine.Step(1.0f / 60.0f);
        // True at frames 19, 39 and 59, so exactly the three shells loaded above are consumed, a
        // third of a second apart.
        if (frame % 20 == 19) {
            ShotGunShellKind kind = gun->ConsumeNextShell();
            std::printf("  fired %s; %s\n", ToString(kind), gun->GetLoadedShellSummary().c_str());
        }
    }
    GameEventBus::SetPublishObserver(nullptr);
    std::printf("shellgame: simulated %llu frames (%.2f game seconds); the duel comes next.\n",
                static_cast<unsigned long long>(eng::Time::FrameCount()), eng::Time::Now());
    return 0;
}
