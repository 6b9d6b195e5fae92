// shellgame in the browser: the table scene on the page's canvas, one engine frame per animation
// frame. The page (shell.html) gates the start on a tap so that sound may play.
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "PlayerHands.h"
#include "TableScene.h"
#include "backend/DesktopPlatform.h"
#include "bus/GameEventBus.h"
#include "core/Engine.h"
#include "core/GameObject.h"
#include "data/DataFiles.h"
#include "dialogue/DialogueUIController.h"
#include "dialogue/PhoneFocusDialogue.h"
#include "interaction/InspectableItemHoverInteractor.h"
#include "run/GameGlobalManager.h"
#include "text/TextSystem.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"

namespace {

// Phones fill many pixels with little GPU: the canvas gets the device's pixel ratio up to 2, and
// no more than about a 1080p frame in all.
constexpr double MaxPixelRatio = 2.0;
constexpr double MaxPixels = 1920.0 * 1080.0;

struct WebGame {
    eng::Engine engine;
    std::unique_ptr<eng::DesktopPlatform> platform;
    bool inputLocked = true;
    bool ended = false;
    EventSubscription inputLockSubscription;
    EventSubscription gameEndedSubscription;
};

WebGame* theGame = nullptr;

void FitCanvas() {
    double cssWidth = 0.0, cssHeight = 0.0;
    emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight);
    if (cssWidth <= 0.0 || cssHeight <= 0.0) return;
    double ratio = std::min(emscripten_get_device_pixel_ratio(), MaxPixelRatio);
    ratio = std::min(ratio, std::sqrt(MaxPixels / (cssWidth * cssHeight)));
    const int width = std::max(1, static_cast<int>(cssWidth * ratio));
    const int height = std::max(1, static_cast<int>(cssHeight * ratio));
    int current = 0, currentHeight = 0;
    emscripten_get_canvas_element_size("#canvas", &current, &currentHeight);
    if (current != width || currentHeight != height) emscripten_set_canvas_element_size("#canvas", width, height);
}

// A hidden page gets no frames, so its sound is stopped here and not in the next frame.
EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* game) {
    static_cast<WebGame*>(game)->platform->SetPaused(e->hidden != 0);
    return EM_FALSE;
}

void RenderSoundAhead(eng::DesktopPlatform& platform) {
    static int made = 0;
    static bool done = false;
    if (done) return;
    if (platform.RenderNextSoundAhead()) {
        ++made;
        return;
    }
    done = true;
    std::printf("shellgame: %d sounds were made before the first tap\n", made);
}

void Frame(void* game) {
    static bool first = true;
    FitCanvas();
    eng::DesktopPlatform& platform = *static_cast<WebGame*>(game)->platform;
    platform.RunFrame();
    if (first) EM_ASM({ if (Module.firstFrame) Module.firstFrame(); });
    // Behind the tap-to-start screen a long frame shows nothing, so the sounds are made there, one
    // a frame; whatever is left when the player taps is made when it first plays.
    else if (!EM_ASM_INT({ return Module.tapped ? 1 : 0; })) RenderSoundAhead(platform);
    first = false;
}

// Drawable pixels from the bottom-left as CSS pixels from the canvas's top-left, where a page
// script taps.
std::string CssPoint(eng::Vec2 point, bool shown) {
    double cssWidth = 0.0, cssHeight = 0.0;
    int width = 0, height = 0;
    emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight);
    emscripten_get_canvas_element_size("#canvas", &width, &height);
    const double x = width > 0 ? point.x * cssWidth / width : 0.0;
    const double y = height > 0 ? (height - point.y) * cssHeight / height : 0.0;
    return "{\"x\":" + std::to_string(x) + ",\"y\":" + std::to_string(y) + ",\"shown\":" + (shown ? "true" : "false") + "}";
}

// Where a scene object (by name) or an on-screen label (by its text) is, for a page script that
// plays through taps.
std::string PointOf(const std::string& name) {
    for (eng::Text* label : eng::FindAll<eng::Text>())
        if (label->GetText() == name)
            if (auto* rect = label->GetGameObject().GetComponent<eng::RectTransform>())
                return CssPoint(rect->WorldRect().Center(), label->GetGameObject().ActiveInHierarchy());
    const eng::GameObject* object = eng::Engine::Current().FindObject(name);
    if (!object) return "null";
    // Aimed as the scripted hands aim: the middle of what can be hit, or of a part when that misses.
    const std::optional<eng::Vec2> point = PlayerHands::ScreenPointOf(*object);
    return CssPoint(point.value_or(eng::Vec2(0.0f)), object->ActiveInHierarchy() && point.has_value());
}

std::string Status() {
    const GameGlobalManager* run = eng::FindFirst<GameGlobalManager>(true);
    const PhoneFocusDialogue* phone = eng::FindFirst<PhoneFocusDialogue>();
    const DialogueUIController* dialogue = eng::FindFirst<DialogueUIController>();
    const InspectableItemHoverInteractor* picker = eng::FindFirst<InspectableItemHoverInteractor>();
    return std::string("{\"inputLocked\":") + (theGame->inputLocked ? "true" : "false") +
           ",\"ended\":" + (theGame->ended ? "true" : "false") +
           ",\"level\":" + std::to_string(run ? run->CurrentLevel() : 0) +
           ",\"completedLevels\":" + std::to_string(run ? run->CompletedLevelCount() : 0) +
           ",\"playerHealth\":" + std::to_string(run ? run->PlayerCurrentHealth() : 0) +
           ",\"enemyHealth\":" + std::to_string(run ? run->EnemyCurrentHealth() : 0) +
           ",\"frames\":" + std::to_string(eng::Engine::Current().GetTime().frameCount) +
           ",\"time\":" + std::to_string(eng::Engine::Current().GetTime().time) +
           ",\"paused\":" + (theGame->platform->IsPaused() ? "true" : "false") +
           ",\"phoneRinging\":" + (phone && phone->IncomingCallActive() ? "true" : "false") +
           ",\"dialogue\":" + (dialogue && dialogue->IsPlaying() ? "true" : "false") +
           ",\"focused\":" + (picker && picker->CurrentFocus() ? "true" : "false") + "}";
}

}  // namespace

// The page's window into the game, as JSON: "status", or "point NAME".
extern "C" EMSCRIPTEN_KEEPALIVE const char* shellgame_probe(const char* query) {
    static std::string answer;
    const std::string q = query ? query : "";
    if (!theGame) answer = "null";
    else if (q == "status") answer = Status();
    else if (q.rfind("point ", 0) == 0) answer = PointOf(q.substr(6));
    else answer = "null";
    return answer.c_str();
}

int main() {
    // The page lives as long as the game: nothing here is ever torn down.
    auto* game = theGame = new WebGame();
    DataFiles::SetDirectory("/Assets/Data");
    DataFiles::SetAssetsDirectory("/Assets");
    eng::TextSystem::Get().fontPath = "/fonts/game.ttf";
    // A phone's finger taps to point and drags to look; the scene sets its controls by this.
    eng::Screen::State().touch = EM_ASM_INT({ return matchMedia("(pointer: coarse)").matches ? 1 : 0; }) != 0;
    TableScene::Register(game->engine);
    FitCanvas();
    std::string error;
    eng::WindowSettings settings;
    game->platform = eng::DesktopPlatform::Open(settings, error);
    if (!game->platform) {
        std::fprintf(stderr, "shellgame: cannot start: %s\n", error.c_str());
        EM_ASM({ if (Module.showFailure) Module.showFailure(UTF8ToString($0)); }, error.c_str());
        return 1;
    }
    game->platform->pauseWhenUnfocused = true;
    const double bootStart = emscripten_get_now();
    game->engine.Boot(TableScene::Name);
    std::printf("shellgame: the scene was built in %.0f ms\n", emscripten_get_now() - bootStart);
    // After the boot, which empties the bus.
    game->inputLockSubscription = GameEventBus::Subscribe<PlayerInputLockChangedEvent>(
        [game](const PlayerInputLockChangedEvent& e) { game->inputLocked = e.Locked; });
    game->gameEndedSubscription = GameEventBus::Subscribe<GameEndedEvent>([game](const GameEndedEvent&) { game->ended = true; });
    EM_ASM({ if (Module.gameStarted) Module.gameStarted(); });
    emscripten_set_visibilitychange_callback(game, EM_FALSE, OnVisibility);
    emscripten_set_main_loop_arg(Frame, game, 0, false);
    return 0;
}
