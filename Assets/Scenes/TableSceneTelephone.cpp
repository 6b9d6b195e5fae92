// The telephone on the table, the dialogue box and the tutorial with its ten camera poses. The
// poses are framed from what is already on the table, so they follow the layout when it moves.
#include "TableSceneTelephone.h"
#include "TableSceneArt.h"
#include "TableSceneParts.h"

#include <string>
#include <vector>

#include "audio/AudioClip.h"
#include "core/Engine.h"
#include "dialogue/DialogueUIController.h"
#include "dialogue/PhoneFocusDialogue.h"
#include "enemy/EnemyTraitVisualSpawner.h"
#include "interaction/FocusableObject.h"
#include "interaction/InspectableItem.h"
#include "items/Talisman.h"
#include "render/Camera.h"
#include "render/Material.h"
#include "render/Mesh.h"
#include "render/MeshRenderer.h"
#include "render/Primitives.h"
#include "render/Shader.h"
#include "run/GameGlobalManager.h"
#include "shotgun/BulletSpawner.h"
#include "shotgun/ShotGunState.h"
#include "sound/GameSoundContent.h"
#include "tutorial/TutorialFlowController.h"
#include "ui/Canvas.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"

namespace {

using eng::Vec2;
using eng::Vec3;
using eng::Vec4;

bool tutorialEnabled = true;

using TableScene::TableTop;
// Near the player's left hand, between the ammo box and the gun: in view from the seat, and too
// low to hide anything behind it.
const Vec3 TelephonePosition{-0.15f, TableTop, -0.5f};
const Vec3 TelephoneEuler{0.0f, 15.0f, 0.0f};  // turned a little towards the seat
// Where the reward button stands, when the scene has none to look at when this is built.
const Vec3 RewardButtonFallback{-0.22f, TableTop, 0.12f};
constexpr int DialogueSortingOrder = 50;  // over the interaction panel, under the hit blackout

// --- the telephone ---

constexpr const char* PhoneSpeaker = "电话";

PhoneFocusDialogue* BuildTelephone() {
    eng::GameObject* phone = eng::CreateGameObject("Telephone");
    phone->SetActive(false);  // configured before it wakes, as an authored object would be
    phone->GetTransform().SetPosition(TelephonePosition);
    phone->GetTransform().SetEulerAngles(TelephoneEuler);
    eng::GameObject* look = eng::CreateGameObject("TelephoneModel", &phone->GetTransform());
    TableSceneArt::DressProp("Telephone", *look);
    look->GetTransform().SetLocalEulerAngles({0.0f, 180.0f, 0.0f});  // the dial towards the seat

    auto* item = phone->AddComponent<InspectableItem>();  // hover name, outline and click collider
    item->SetItemInfo("电话", "它响的时候，拿起它。");
    item->outlineShader = eng::Shader::Find("Outline");
    item->outlineMaskShader = eng::Shader::Find("Outline Mask");

    // Held up at the right of the view, above the dialogue box, facing the player: small and near,
    // so that it stays in front of the table wherever the tutorial turns the camera.
    auto* focus = phone->AddComponent<FocusableObject>();
    focus->focusDistance = 0.4f;
    focus->focusPosition = {0.21f, 0.06f, 0.0f};
    focus->focusRotation = {-20.0f, 20.0f, 0.0f};
    focus->focusScale = Vec3(0.45f);

    auto* dialogue = phone->AddComponent<PhoneFocusDialogue>();
    dialogue->ringClip = GameSoundContent::Clip(eng::SynthSound::PhoneRing);
    dialogue->ringVolume = 0.9f;
    // The shaking rests while the bell does, so both keep one cycle.
    const float burst = static_cast<float>(dialogue->ShakesPerBurst()) * 4.0f * dialogue->ringHalfCycleDuration;
    dialogue->ringAnimationRestDuration = dialogue->ringClip->Length() - burst;
    dialogue->hangUpSoundId = GameSoundContent::HangUpSoundId;
    dialogue->firstSelectedRewardCompletionSoundId = GameSoundContent::RewardCompletionSoundId;
    // The dialogue box names who speaks: in the scene, in the player's language.
    for (std::vector<DialogueLine>* lines :
         {&dialogue->defaultDialogueLines, &dialogue->healthTooHighDialogueLines, &dialogue->alreadyUsedThisLevelDialogueLines,
          &dialogue->firstReachedOneHealthDialogueLines, &dialogue->firstSelectedRoguelikeRewardDialogueLines})
        for (DialogueLine& line : *lines) line.speakerName = PhoneSpeaker;
    phone->SetActive(true);
    return dialogue;
}

// --- the dialogue box ---

eng::RectTransform* AddRect(const std::string& name, eng::Transform& parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 position,
                            Vec2 size) {
    eng::GameObject* object = eng::CreateGameObject(name, &parent);
    auto* rect = object->AddComponent<eng::RectTransform>();
    rect->SetAnchors(anchorMin, anchorMax);
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(size);
    return rect;
}

eng::Text* AddText(const std::string& name, eng::Transform& parent, Vec2 anchor, Vec2 position, Vec2 size, float fontSize,
                   eng::TextAnchor alignment, Vec4 colour) {
    eng::RectTransform* rect = AddRect(name, parent, anchor, anchor, position, size);
    auto* text = rect->GetGameObject().AddComponent<eng::Text>();
    text->SetFontSize(fontSize);
    text->SetAlignment(alignment);
    text->SetColor(colour);
    return text;
}

// A box at the bottom of the screen: the speaker, the typed line and a marker that says a press
// goes on; behind it an invisible sheet that takes the presses while it talks.
void BuildDialogueBox() {
    eng::GameObject* canvasObject = eng::CreateGameObject("DialogueCanvas");
    canvasObject->AddComponent<eng::RectTransform>();
    canvasObject->AddComponent<eng::Canvas>()->sortingOrder = DialogueSortingOrder;

    eng::RectTransform* root = AddRect("Dialogue", canvasObject->GetTransform(), {0.0f, 0.0f}, {1.0f, 1.0f}, {}, {});
    eng::GameObject& owner = root->GetGameObject();
    owner.SetActive(false);

    eng::RectTransform* blocker = AddRect("DialogueBlocker", root->GetTransform(), {0.0f, 0.0f}, {1.0f, 1.0f}, {}, {});
    blocker->GetGameObject().AddComponent<eng::Image>()->SetColor({0.0f, 0.0f, 0.0f, 0.0f});

    // Bottom left: the bottom right keeps the shell row and the enemy's intents in view.
    eng::RectTransform* box = AddRect("DialogueBox", root->GetTransform(), {0.0f, 0.0f}, {0.0f, 0.0f}, {660.0f, 150.0f}, {1160.0f, 230.0f});
    box->GetGameObject().AddComponent<eng::Image>()->SetColor({0.04f, 0.03f, 0.03f, 0.88f});
    eng::Transform& t = box->GetTransform();
    eng::Text* speaker = AddText("Speaker", t, {0.0f, 1.0f}, {170.0f, -34.0f}, {300.0f, 56.0f}, 38.0f, eng::TextAnchor::MiddleLeft,
                                 {0.95f, 0.72f, 0.35f, 1.0f});
    eng::Text* body = AddText("Body", t, {0.5f, 0.5f}, {0.0f, -18.0f}, {1060.0f, 140.0f}, 50.0f, eng::TextAnchor::UpperLeft,
                              {0.96f, 0.94f, 0.9f, 1.0f});
    body->SetWordWrap(true);
    eng::Text* indicator = AddText("ContinueIndicator", t, {1.0f, 0.0f}, {-60.0f, 36.0f}, {320.0f, 48.0f}, 30.0f,
                                   eng::TextAnchor::MiddleRight, {0.95f, 0.72f, 0.35f, 1.0f});
    indicator->SetText("点击继续 ▼");

    auto* controller = owner.AddComponent<DialogueUIController>();
    controller->dialogueRoot = &box->GetGameObject();
    controller->speakerText = speaker;
    controller->bodyText = body;
    controller->continueIndicator = &indicator->GetGameObject();
    controller->pointerBlocker = &blocker->GetGameObject();
    controller->characterSoundId = GameSoundContent::DialogueCharacterSoundId;
    owner.SetActive(true);
}

// --- the tutorial's camera poses ---

// The dialogue box covers the bottom of the view: a framed object sits above it, in the middle of
// what stays visible.
constexpr float DialogueBoxLift = 7.0f;  // degrees

// A pose looking at `at` from `distance` away, pitched down and turned by the given degrees.
eng::Transform* Framing(const std::string& name, eng::Transform& parent, Vec3 at, float distance, float pitch, float yaw) {
    eng::GameObject* pose = eng::CreateGameObject(name, &parent);
    const eng::Quat look = eng::Euler(pitch, yaw, 0.0f);
    pose->GetTransform().SetPositionAndRotation(at - distance * (look * Vec3(0.0f, 0.0f, 1.0f)),
                                                eng::Euler(pitch + DialogueBoxLift, yaw, 0.0f));
    return &pose->GetTransform();
}

Vec3 Average(const std::vector<Vec3>& points, Vec3 fallback) {
    if (points.empty()) return fallback;
    Vec3 sum(0.0f);
    for (const Vec3& p : points) sum += p;
    return sum / static_cast<float>(points.size());
}

Vec3 ShellRowCentre() {
    const BulletSpawner* spawner = eng::FindFirst<BulletSpawner>(true);
    if (!spawner) return {-0.6f, TableTop, -0.1f};
    // The first shells of the row along +x; a level lays out at least three.
    return spawner->initialSpawnPosition + Vec3(spawner->xSpacing, 0.02f, 0.0f);
}

Vec3 ShopCentre() {
    std::vector<Vec3> points;
    if (const GameGlobalManager* run = eng::FindFirst<GameGlobalManager>(true))
        for (const ShopItemSlot& slot : run->shopSlots)
            if (slot.ItemAnchor()) points.push_back(slot.ItemAnchor()->Position());
    return Average(points, {0.67f, TableTop, 0.22f}) + Vec3(0.0f, 0.03f, 0.05f);
}

Vec3 TalismanRowCentre() {
    std::vector<Vec3> points;
    for (const Talisman* talisman : eng::Engine::Current().FindAll<Talisman>(true)) points.push_back(talisman->GetTransform().Position());
    return Average(points, {-0.82f, TableTop, 0.0f}) + Vec3(0.0f, 0.03f, 0.0f);
}

Vec3 TraitRowCentre() {
    std::vector<Vec3> points;
    if (const EnemyTraitVisualSpawner* spawner = eng::FindFirst<EnemyTraitVisualSpawner>(true))
        for (const eng::Ref<eng::Transform>& point : spawner->spawnPoints)
            if (point) points.push_back(point->Position());
    return Average(points, {0.0f, TableTop, 0.48f}) + Vec3(0.0f, 0.04f, 0.0f);
}

Vec3 ObjectPosition(const char* name, Vec3 fallback) {
    const eng::GameObject* object = eng::Engine::Current().FindObject(name);
    return object ? object->GetTransform().Position() : fallback;
}

void BuildTutorial(PhoneFocusDialogue& phone, eng::Transform& camera) {
    eng::GameObject* object = eng::CreateGameObject("Tutorial");
    object->SetActive(false);
    auto* tutorial = object->AddComponent<TutorialFlowController>();
    tutorial->phone = &phone;
    tutorial->speakerName = PhoneSpeaker;
    eng::Transform& poses = object->GetTransform();

    // Home is the seat the flow returns the camera to.
    eng::GameObject* home = eng::CreateGameObject("DefaultCameraPose", &poses);
    home->GetTransform().SetPositionAndRotation(camera.Position(), camera.Rotation());
    tutorial->defaultCameraPose = &home->GetTransform();

    const Vec3 enemyChest = ObjectPosition("EnemySeat", {0.0f, 0.32f, 1.05f}) + Vec3(0.0f, 0.82f, 0.0f);
    const Vec3 enemyShoulders = enemyChest + Vec3(0.0f, 0.18f, 0.0f);
    const ShotGunState* gun = eng::FindFirst<ShotGunState>(true);
    // The gun lies with its barrel towards the enemy; its middle is a little ahead of its pivot.
    const Vec3 gunMiddle = (gun ? gun->GetTransform().Position() : Vec3(0.18f, TableTop + 0.05f, -0.32f)) + Vec3(0.0f, 0.0f, 0.1f);
    const Vec3 button = ObjectPosition("RoguelikeRewardButton", RewardButtonFallback);

    tutorial->enemyCameraPose = Framing("EnemyCameraPose", poses, enemyShoulders, 1.6f, 6.0f, 0.0f);
    tutorial->shotGunCameraPose = Framing("ShotGunCameraPose", poses, gunMiddle, 0.85f, 50.0f, -8.0f);
    tutorial->bulletInfoCameraPose = Framing("BulletInfoCameraPose", poses, ShellRowCentre(), 0.55f, 50.0f, 80.0f);
    // The shell row is drawn on the screen itself: the camera comes home to show it undisturbed.
    eng::GameObject* shellRowView = eng::CreateGameObject("BulletDisplayCameraPose", &poses);
    shellRowView->GetTransform().SetPositionAndRotation(camera.Position(), camera.Rotation());
    tutorial->bulletDisplayCameraPose = &shellRowView->GetTransform();
    tutorial->enemyActionCameraPose = Framing("EnemyActionCameraPose", poses, enemyChest - Vec3(0.0f, 0.25f, 0.3f), 1.2f, 16.0f, 0.0f);
    tutorial->shopCameraPose = Framing("ShopCameraPose", poses, ShopCentre(), 0.75f, 42.0f, 25.0f);
    tutorial->buttonCameraPose = Framing("ButtonCameraPose", poses, button, 0.6f, 50.0f, 0.0f);
    tutorial->enemyTraitItemCameraPose = Framing("EnemyTraitItemCameraPose", poses, TraitRowCentre(), 0.8f, 35.0f, 0.0f);
    tutorial->talismanItemCameraPose = Framing("TalismanItemCameraPose", poses, TalismanRowCentre(), 0.8f, 45.0f, -35.0f);

    if (!tutorialEnabled) {
        tutorial->playStartGameTutorial = false;
        tutorial->playFirstPickUpShotGunTutorial = false;
        tutorial->playFirstReloadTutorial = false;
        tutorial->playFirstShotTutorial = false;
        tutorial->playEnterSecondLevelTutorial = false;
    }
    object->SetActive(true);
}

}  // namespace

namespace TableScene {

void SetTutorialEnabled(bool enabled) { tutorialEnabled = enabled; }

bool IsTutorialEnabled() { return tutorialEnabled; }

void BuildTelephoneAndTutorial() {
    BuildDialogueBox();
    PhoneFocusDialogue* phone = BuildTelephone();
    // The scene is still being built: its camera is found by its tag, not yet as the main one.
    for (eng::Camera* camera : eng::Engine::Current().FindAll<eng::Camera>(true))
        if (camera->GetGameObject().CompareTag("MainCamera")) return BuildTutorial(*phone, camera->GetTransform());
}

}  // namespace TableScene
