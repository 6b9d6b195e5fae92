/*
 * Builds the playable table in code: room, camera, shotgun, panels, shop, enemy seat and the flow
 * controller that drives them. Build runs the small builders in turn; they share no globals except
 * the layout constants, and hand objects on through return values and arguments. The order
 * matters: templates are made, dressed and posed before a component is given them, and BuildFlow
 * comes after the gun, camera, panels and seat it points to. Register ties Build to the scene's
 * name and adds the start-up hooks around the first load. Distances are in metres and angles in
 * degrees, with +z running from the player to the enemy.
 */
#include "TableScene.h"
#include "TableSceneParts.h"
#include "TableSceneLevelDataGate.h"
#include "TableSceneTelephone.h"
#include "TableSceneScreens.h"

#include "TableSceneArt.h"

#include <string>

#include "props/AmmoBoxAnimator.h"
#include "sound/BackgroundMusicPlayer.h"
#include "shotgun/BulletSpawner.h"
#include "props/DissolveAnimator.h"
#include "enemy/EnemyTraitVisualSpawner.h"
#include "screens/EndPanelUIController.h"
#include "interaction/FocusableObject.h"
#include "data/GameContent.h"
#include "bus/GameEventBus.h"
#include "flow/GameFlowController.h"
#include "run/GameGlobalManager.h"
#include "sound/GameSoundContent.h"
#include "interaction/InspectableItemHoverInteractor.h"
#include "interaction/InteractionUIController.h"
#include "camera/LimitedCameraLook.h"
#include "screens/MainPanelView.h"
#include "screens/MobileLandscapeOrientationLock.h"
#include "shotgun/ShotGunReloadAnimator.h"
#include "shotgun/ShotGunShellEjectEffectSpawner.h"
#include "shotgun/ShotGunShootEnemyAnimator.h"
#include "shotgun/ShotGunShootPlayerAnimator.h"
#include "items/ShopRefreshButton.h"
#include "shotgun/ShotGunFocusInteraction.h"
#include "shotgun/ShotGunState.h"
#include "sound/SoundEffectManager.h"
#include "items/TalismanCatalog.h"
#include "items/UsableItemCatalog.h"
#include "camera/WASDCameraMovement.h"
#include "audio/AudioListener.h"
#include "core/Engine.h"
#include "input/Input.h"
#include "physics/BoxCollider.h"
#include "physics/Rigidbody.h"
#include "render/Camera.h"
#include "render/Light.h"
#include "render/Material.h"
#include "render/MeshRenderer.h"
#include "render/ParticleSystem.h"
#include "render/Primitives.h"
#include "render/Shader.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/EventSystem.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"

namespace {

using eng::Euler;
using eng::Vec2;
using eng::Vec3;
using eng::Vec4;

// The layout of the table, in metres: the table top at y 0.76, the player on the -z side, the enemy
// across on the +z side.
using TableScene::TableTop;
// The eye is 0.52 above the table top and 0.47 behind its near edge at z -0.65. BuildFlow also
// uses this pose to work out the player's aim, so moving the seat moves the aim with it.
const Vec3 CameraSeat{0.0f, 1.28f, -1.12f};
const Vec3 CameraSeatEuler{20.0f, 0.0f, 0.0f};
// Shared by the enemy templates, the spawn parent and the aim points in BuildFlow, which are
// heights above this seat: 0.78 for the chest, 1.05 for the face.
const Vec3 EnemySeat{0.0f, 0.32f, 1.05f};  // the chair's seat
const Vec3 ShotGunRest{0.18f, TableTop + 0.05f, -0.32f};
const Vec3 ShotGunRestEuler{0.0f, 0.0f, 90.0f};  // lying on its side, barrel towards the enemy
// The drop point and the row of shells are both offsets from this point, so moving the box carries
// them along.
const Vec3 AmmoBoxLanding{-0.45f, TableTop, -0.3f};  // the box's bottom
// The hinge on the far side: the open lid leans away and the seat looks into the box.
const Vec3 AmmoBoxLandingEuler{0.0f, 195.0f, 0.0f};
const Vec3 ScreenPosition{-0.55f, TableTop + 0.26f, 0.5f};
const Vec3 ScreenEuler{0.0f, -25.0f, 0.0f};
// The scale turns canvas units into metres, so a change in the canvas size changes the screen's
// size on the table too.
constexpr float ScreenScale = 0.0006f;  // 960 by 540 canvas units: 0.58 by 0.32 metres

eng::Material* MakeMaterial(const char* shader, const std::string& name, Vec4 color) {
    eng::Material* material = eng::Material::Create(eng::Shader::Find(shader), name);
    material->SetColor("_Color", color);
    return material;
}

// A visible part made of one primitive shape.
eng::GameObject* MakeProp(const std::string& name, eng::Transform* parent, const eng::MeshData& shape, eng::Material* material,
                          Vec3 localPosition, Vec3 localEuler = Vec3(0.0f)) {
    // With a null parent the local pose is the world pose, which is how the refresh button is
    // placed in table coordinates. No collider is added here.
    eng::GameObject* prop = eng::CreateGameObject(name, parent);
    prop->GetTransform().SetLocalPosition(localPosition);
    prop->GetTransform().SetLocalEulerAngles(localEuler);
    auto* renderer = prop->AddComponent<eng::MeshRenderer>();
    renderer->SetMesh(eng::Mesh::Create(name, shape));
    renderer->SetSharedMaterial(material);
    return prop;
}

void BuildRoom() {
    TableSceneArt::BuildLights();
    eng::GameObject* table = TableSceneArt::BuildRoom();
    // The origin lies half the collider's thickness below the surface: 0.76 - 0.03 = 0.73, and
    // 0.73 + 0.06 / 2 brings the collider's top back to 0.76. Change the thickness and this offset
    // together, or bodies will rest above or below the visible top.
    table->GetTransform().SetPosition({0.0f, TableTop - 0.03f, 0.0f});
    // Reaches 0.95 to either side and 0.65 to front and back. The outermost item slots, at x 0.84,
    // and the charms, at x -0.82, stay inside it.
    table->AddComponent<eng::BoxCollider>()->size = {1.9f, 0.06f, 1.3f};
}

// The picker leaves here without its interaction panel, which Build makes later and then connects.
// BuildFlow fetches the look and movement components from this object, so both have to be added
// here.
eng::GameObject* BuildCamera() {
    eng::GameObject* camera = eng::CreateGameObject("Main Camera");
    camera->SetTag("MainCamera");
    camera->GetTransform().SetPosition(CameraSeat);
    camera->GetTransform().SetEulerAngles(CameraSeatEuler);
    auto* lens = camera->AddComponent<eng::Camera>();
    lens->fieldOfView = 55.0f;
    // The gun is held 0.42 to 0.72 in front of the camera and its barrel can come nearer still;
    // whatever is closer than this plane is cut away.
    lens->nearClipPlane = 0.05f;
    lens->farClipPlane = 50.0f;
    camera->AddComponent<eng::AudioListener>();
    camera->AddComponent<LimitedCameraLook>();
    camera->AddComponent<WASDCameraMovement>();
    // Pointing at the table: hover, click and focus, outlining what is hovered.
    auto* picker = camera->AddComponent<InspectableItemHoverInteractor>();
    picker->defaultOutlineShader = eng::Shader::Find("Outline");
    picker->defaultOutlineMaskShader = eng::Shader::Find("Outline Mask");
    return camera;
}

// The screen panels hear the pointer through the UI event system.
void BuildEventSystem() {
    eng::GameObject* object = eng::CreateGameObject("EventSystem");
    // The source captures nothing, so it can outlive this function, and it reads the mouse afresh
    // at each call. Button 0 is the left one.
    object->AddComponent<eng::EventSystem>()->pointerSource = [] {
        eng::PointerInput pointer;
        pointer.position = eng::Input::MousePosition();
        pointer.pressedThisFrame = eng::Input::GetMouseButtonDown(0);
        pointer.releasedThisFrame = eng::Input::GetMouseButtonUp(0);
        return pointer;
    };
}

eng::GameObject* BuildShotGun() {
    eng::GameObject* gun = eng::CreateGameObject("ShotGun");
    gun->GetTransform().SetPosition(ShotGunRest);
    gun->GetTransform().SetEulerAngles(ShotGunRestEuler);
    // Both points are non-null even if the model lacks them, since the gun's own transform stands
    // in, so they can be dereferenced below.
    const TableSceneArt::ShotGunPoints points = TableSceneArt::DressShotGun(*gun);
    auto* focus = gun->AddComponent<ShotGunFocusInteraction>();  // focus, hover outline, click collider, shotgun state
    focus->itemDisplayName = "霰弹枪";
    focus->outlineShader = eng::Shader::Find("Outline");
    focus->outlineMaskShader = eng::Shader::Find("Outline Mask");
    auto* reload = gun->AddComponent<ShotGunReloadAnimator>();
    reload->shellSeatedSoundId = GameSoundContent::ShellLoadSoundId;
    reload->boltSoundId = GameSoundContent::BoltPullSoundId;
    auto* shootEnemy = gun->AddComponent<ShotGunShootEnemyAnimator>();
    gun->AddComponent<ShotGunShootPlayerAnimator>();
    // One effect serves all four combinations of shooter and target. It is a child of the muzzle,
    // so it follows the gun, and it comes back inactive. Restyling it for one case changes the
    // other three.
    eng::Transform& flash = TableSceneArt::MakeMuzzleEffect("MuzzleFlash", *points.muzzle)->GetTransform();
    shootEnemy->playerShootsPlayerFireEffect = &flash;
    shootEnemy->playerShootsEnemyFireEffect = &flash;
    shootEnemy->enemyShootsPlayerFireEffect = &flash;
    shootEnemy->enemyShootsEnemyFireEffect = &flash;
    // The smoke burst starts at 0.02 s and its particles live up to 0.9 s, so the last one is gone
    // at 0.92 s. Longer smoke needs a longer duration here, or it is cut off.
    shootEnemy->fireEffectActiveDuration = 1.0f;  // long enough for the smoke
    auto* eject = gun->AddComponent<ShotGunShellEjectEffectSpawner>();
    const std::vector<eng::GameObject*> casings = TableSceneArt::CreateCasingTemplates();
    eject->ejectPoint = points.ejectPort;
    // The casings come in the order of the shell kinds, so a template's index is its kind's
    // numeric value. Reordering the list would eject the wrong casing.
    eject->casingTemplatesByKind.assign(casings.begin(), casings.end());
    // The casing of kind 0 is also set as the single template. The list holds at least one entry,
    // so front() is valid.
    eject->shellCasingTemplate = casings.front();
    // Up out of the port and a little along the barrel, so from either side's eject pose the
    // casing lands on the table (not over its edge) where it is seen and heard.
    eject->localEjectVelocity = {1.45f, 0.95f, 0.75f};
    eject->landingSoundId = GameSoundContent::CasingTickSoundId;
    return gun;
}

// The anchors decide what the size means. With equal anchors it is the rectangle's own size; with
// anchors from 0,0 to 1,1 it is added to the parent's size, so the zero sizes passed for the
// full-screen panels fill the canvas.
eng::RectTransform* MakeRect(const std::string& name, eng::Transform* parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 position,
                             Vec2 size) {
    eng::GameObject* object = eng::CreateGameObject(name, parent);
    auto* rect = object->AddComponent<eng::RectTransform>();
    rect->SetAnchors(anchorMin, anchorMax);
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(size);
    return rect;
}

eng::Text* MakeLabel(const std::string& name, eng::Transform* parent, const std::string& text, float size, Vec2 anchor,
                     Vec2 position, Vec2 box) {
    // One anchor serves as both minimum and maximum, so the box keeps its size whatever the
    // parent's size is.
    eng::RectTransform* rect = MakeRect(name, parent, anchor, anchor, position, box);
    auto* label = rect->GetGameObject().AddComponent<eng::Text>();
    label->SetText(text);
    label->SetFontSize(size);
    label->SetAlignment(eng::TextAnchor::MiddleCenter);
    return label;
}

eng::Button* MakeButton(const std::string& name, eng::Transform* parent, const std::string& text, Vec2 anchor, Vec2 position) {
    // The size is fixed at 320 by 86 and repeated for the label below, so change both. Buttons
    // stacked 120 apart, as on the start screen, leave a gap of 34.
    eng::RectTransform* rect = MakeRect(name, parent, anchor, anchor, position, {320.0f, 86.0f});
    rect->GetGameObject().AddComponent<eng::Image>()->SetColor({0.25f, 0.17f, 0.14f, 0.92f});
    auto* button = rect->GetGameObject().AddComponent<eng::Button>();
    // A dark button shows the pointer by lighting up: at rest it is tinted down, under the
    // pointer it has its full colour.
    button->colors.normalColor = {0.64f, 0.64f, 0.64f, 1.0f};
    // These tints multiply the image's colour: its red of 0.25 shows as 0.16 at rest, 0.25 under
    // the pointer and 0.125 when pressed, so a press is darker than rest.
    button->colors.highlightedColor = {1.0f, 1.0f, 1.0f, 1.0f};
    button->colors.pressedColor = {0.5f, 0.5f, 0.5f, 1.0f};
    MakeLabel("Label", &rect->GetTransform(), text, 40.0f, {0.5f, 0.5f}, {0.0f, 0.0f}, {320.0f, 86.0f});
    return button;
}

// Borrowed pointers to the parts that Build passes on to the level data gate and the flow. The
// gold and end panels are wired inside BuildScreenPanels and need no entry.
struct ScreenPanels {
    eng::GameObject* startScreen = nullptr;
    eng::Button* startButton = nullptr;
    eng::Button* quitButton = nullptr;
};

ScreenPanels BuildScreenPanels() {
    eng::GameObject* canvasObject = eng::CreateGameObject("Canvas");
    canvasObject->AddComponent<eng::RectTransform>();
    canvasObject->AddComponent<eng::Canvas>();
    eng::Transform* canvas = &canvasObject->GetTransform();

    // The gold at the top left while playing.
    eng::RectTransform* main = MakeRect("MainPanel", canvas, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    // Anchored to the top left corner with y pointing up, so -60 lies below the screen's upper
    // edge.
    MakeLabel("GoldText", &main->GetTransform(), "0", 44.0f, {0.0f, 1.0f}, {150.0f, -60.0f}, {260.0f, 70.0f});
    auto* mainPanel = main->GetGameObject().AddComponent<MainPanelView>();
    mainPanel->goldTextFormat = "金币 {0}";

    ScreenPanels panels;
    eng::RectTransform* start = MakeRect("StartScreen", canvas, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    // At 0.72 opacity a little over a quarter of the table's light still shows through behind the
    // title.
    start->GetGameObject().AddComponent<eng::Image>()->SetColor({0.02f, 0.02f, 0.03f, 0.72f});
    MakeLabel("Title", &start->GetTransform(), "最后一局", 120.0f, {0.5f, 0.5f}, {0.0f, 200.0f}, {1200.0f, 180.0f});
    panels.startScreen = &start->GetGameObject();
    panels.startButton = MakeButton("Start", &start->GetTransform(), "开始游戏", {0.5f, 0.5f}, {0.0f, -40.0f});
    panels.quitButton = MakeButton("Quit", &start->GetTransform(), "退出", {0.5f, 0.5f}, {0.0f, -160.0f});

    // The end of the run: a mask that fades in, then the lost or the win panel.
    eng::RectTransform* end = MakeRect("EndPanel", canvas, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    // The mask starts fully transparent, and its image is the one handed to the controller as
    // maskImage below.
    end->GetGameObject().AddComponent<eng::Image>()->SetColor({0.0f, 0.0f, 0.0f, 0.0f});
    eng::RectTransform* lost = MakeRect("LostPanel", &end->GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 80.0f}, {1200.0f, 200.0f});
    MakeLabel("LostText", &lost->GetTransform(), "你死了", 110.0f, {0.5f, 0.5f}, {0.0f, 0.0f}, {1200.0f, 200.0f});
    eng::RectTransform* win = MakeRect("WinPanel", &end->GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 80.0f}, {1200.0f, 260.0f});
    MakeLabel("WinText", &win->GetTransform(), "你活下来了", 110.0f, {0.5f, 0.5f}, {0.0f, 60.0f}, {1200.0f, 150.0f});
    eng::Text* family = MakeLabel("RescuedFamily", &win->GetTransform(), "", 52.0f, {0.5f, 0.5f}, {0.0f, -80.0f}, {1200.0f, 90.0f});
    // A child of the end panel and not of the lost or win panel, so the same button serves both
    // outcomes.
    eng::Button* menu = MakeButton("MainMenu", &end->GetTransform(), "再来一局", {0.5f, 0.5f}, {0.0f, -180.0f});
    // The controller stays active to hear the end of the run; the panel root it shows starts hidden.
    auto* endPanel = MakeRect("EndPanelController", canvas, {0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f})
                         ->GetGameObject()
                         .AddComponent<EndPanelUIController>();
    endPanel->endPanelRoot = &end->GetGameObject();
    endPanel->lostPanel = &lost->GetGameObject();
    endPanel->winPanel = &win->GetGameObject();
    endPanel->rescuedFamilyText = family;
    endPanel->mainMenuButton = menu;
    // The mask sits on the panel root itself, so hiding the root hides the mask with it.
    endPanel->maskImage = end->GetGameObject().GetComponent<eng::Image>();
    return panels;
}

// The shop's three places on the right of the table, the player's five before the seat, the
// charms of the five levels along the left edge, and the shop's refresh button.
void BuildShopAndTalismans(GameGlobalManager& run) {
    auto anchor = [](const std::string& name, Vec3 position) {
        eng::GameObject* spot = eng::CreateGameObject(name);
        spot->GetTransform().SetPosition(position);
        return &spot->GetTransform();
    };
    // Emptied first so that the list holds exactly the slots made here, whatever the component
    // started with. The same goes for the player's slots below.
    run.shopSlots.clear();
    for (int i = 0; i < GameGlobalManager::DefaultShopSlotCount; ++i) {
        ShopItemSlot slot;
        // The steps of 0.17 put the three places at x 0.5, 0.67 and 0.84. The names count from 1
        // while the list counts from 0.
        slot.itemAnchor = anchor("ShopSlot" + std::to_string(i + 1), {0.5f + 0.17f * static_cast<float>(i), TableTop, 0.22f});
        run.shopSlots.push_back(slot);
    }
    run.playerItemSlots.clear();
    for (int i = 0; i < GameGlobalManager::DefaultInventorySlotCount; ++i) {
        PlayerItemSlot slot;
        // Five places at x 0.32, 0.45, 0.58, 0.71 and 0.84, the last in line with the last shop
        // place but nearer the player.
        slot.itemAnchor = anchor("InventorySlot" + std::to_string(i + 1), {0.32f + 0.13f * static_cast<float>(i), TableTop, -0.5f});
        run.playerItemSlots.push_back(slot);
    }
    // Reads from the inside out: templates are created, dressed, then given to the shop. Dressing
    // picks the model node by the template's own name and skips an item without a "Model" child,
    // so renaming a template loses its look.
    UsableItemCatalog::ConfigureShop(run, TableSceneArt::DressItems(UsableItemCatalog::CreateTemplates()));

    // Filled in level order, z running from -0.32 to 0.32 in steps of 0.16 for five levels, which
    // centres the row on the table. The index in this list is the level's index.
    std::vector<eng::Transform*> spots;
    for (int i = 0; i < GameContent::LevelCount; ++i)
        spots.push_back(anchor("TalismanSpot" + std::to_string(i + 1), {-0.82f, TableTop, -0.32f + 0.16f * static_cast<float>(i)}));
    TalismanCatalog::PlaceLevelTalismans(run, TableSceneArt::DressTalismans(TalismanCatalog::CreateTemplates()), spots);

    eng::Material* brass = MakeMaterial("Standard", "Refresh Button", {0.75f, 0.58f, 0.22f, 1.0f});
    // Beside the shop's first slot, not behind it: an item there would hide it from the seat.
    eng::GameObject* refresh = MakeProp("ShopRefreshButton", nullptr, eng::Primitives::Cylinder(0.045f, 0.03f), brass,
                                        {0.36f, TableTop, 0.3f});
    TableSceneArt::DressProp("ShopRefreshButton", *refresh);
    auto* button = refresh->AddComponent<ShopRefreshButton>();
    button->displayName = "刷新商店";
}

// The enemy's traits stand as props on its side of the table.
void BuildTraitVisuals() {
    eng::GameObject* object = eng::CreateGameObject("EnemyTraitVisuals");
    auto* spawner = object->AddComponent<EnemyTraitVisualSpawner>();
    spawner->listenForEnemySpawned = true;  // every enemy arrives after the scene has started
    GameContent::ConfigureTraitVisualSpawner(*spawner, TableSceneArt::DressTraitVisuals(GameContent::CreateTraitVisualTemplates()));
    for (int i = 0; i < 3; ++i) {
        eng::GameObject* point = eng::CreateGameObject("TraitVisualPoint" + std::to_string(i + 1), &object->GetTransform());
        // Set in world space after parenting, so these are table coordinates whatever the parent's
        // pose: x -0.3, 0 and 0.3.
        point->GetTransform().SetPosition({-0.3f + 0.3f * static_cast<float>(i), TableTop, 0.48f});
        spawner->spawnPoints.push_back(&point->GetTransform());
    }
}

void BuildSound() {
    eng::GameObject* sounds = eng::CreateGameObject("SoundEffectManager");
    // The ids given to the gun and the flow come from GameSoundContent too, so a new sound belongs
    // there and not as a literal in a builder.
    GameSoundContent::ConfigureSoundEffects(*sounds->AddComponent<SoundEffectManager>());
    eng::GameObject* music = eng::CreateGameObject("BackgroundMusic");
    GameSoundContent::ConfigureBackgroundMusic(*music->AddComponent<BackgroundMusicPlayer>());
}

// The camera's pose looking at a point from a position.
Vec3 LookEuler(Vec3 from, Vec3 at) { return eng::EulerAngles(eng::LookRotation(at - from)); }

// Hands the flow controller its objects and poses. Three frames are mixed: most poses are in the
// world, those ending in Camera for the gun are local to the camera, and the two screen views are
// poses of the camera itself.
void BuildFlow(eng::GameObject& shotGun, eng::GameObject& camera, const ScreenPanels& panels, eng::Transform& enemySeat) {
    eng::GameObject* object = eng::CreateGameObject("GameFlow");
    auto* flow = object->AddComponent<GameFlowController>();
    flow->shotGun = &shotGun.GetTransform();
    flow->cameraLook = camera.GetComponent<LimitedCameraLook>();
    flow->cameraMovement = camera.GetComponent<WASDCameraMovement>();
    flow->enemySpawnParent = &enemySeat;

    flow->ammoBoxTemplate = TableSceneArt::CreateAmmoBoxTemplate();
    // 1.4 above the landing point, at y 2.16 and tilted, so the box has height to fall and a turn
    // to make before it lies flat.
    flow->ammoBoxSpawnPosition = AmmoBoxLanding + Vec3(0.0f, 1.4f, 0.0f);
    flow->ammoBoxSpawnRotation = {20.0f, 60.0f, 10.0f};
    flow->ammoBoxLandingPosition = AmmoBoxLanding;
    flow->ammoBoxLandingRotation = AmmoBoxLandingEuler;

    // Looking at the notification screen from in front of it, over the ammo box.
    const Vec3 screenFront = eng::Euler(ScreenEuler) * Vec3(0.0f, 0.0f, -1.0f);
    const Vec3 notificationCamera = ScreenPosition + 0.7f * screenFront + Vec3(0.0f, 0.18f, 0.0f);
    // The screen is turned -25 degrees, so its front points to about (0.42, 0, -0.91). The camera
    // stands 0.7 along that and 0.18 higher, near (-0.25, 1.2, -0.13), looking down about 14
    // degrees.
    flow->notificationCamera.position = notificationCamera;
    flow->notificationCamera.eulerAngles = LookEuler(notificationCamera, ScreenPosition);
    // The reveal of the current shell uses the same view as the notification; a change to one has
    // to be repeated for the other if they are to stay alike.
    flow->revealCurrentShellCamera.position = notificationCamera;
    flow->revealCurrentShellCamera.eulerAngles = LookEuler(notificationCamera, ScreenPosition);

    // The shotgun raised before the camera to be loaded, the box beside it.
    flow->shotGunReload.position = {0.08f, 1.02f, -0.66f};
    // From the seat the gun is about 0.52 deep and 10 degrees below the centre of the view, the
    // box 16 degrees below it, both inside the 27.5 degrees that half the field of view allows.
    flow->shotGunReload.eulerAngles = {-10.0f, -70.0f, 0.0f};
    flow->ammoBoxReload.position = {-0.26f, 0.9f, -0.6f};
    flow->ammoBoxReload.eulerAngles = {30.0f, 180.0f, 0.0f};  // tipped towards the camera, the lid beyond

    // Camera-local poses of the player's shots and ejects.
    flow->shotGunShootEnemyCamera.position = {0.12f, -0.16f, 0.42f};
    // The barrel at the enemy's chest, whatever the camera's tilt.
    const eng::Quat seatTurn = eng::Euler(CameraSeatEuler);
    // Takes the gun's camera-local position into the world, near (0.12, 0.99, -0.78), so the
    // position has to be set before this line.
    const Vec3 aimFrom = CameraSeat + seatTurn * flow->shotGunShootEnemyCamera.position;
    // The aim is found in the world and then turned back into the camera's frame by the inverse of
    // the seat's turn. The chest is at y 1.1, so the barrel rises under 4 degrees in the world but
    // about 24 relative to a camera tilted 20 down. To adjust the aim, move the target or the
    // position, not the angles.
    flow->shotGunShootEnemyCamera.eulerAngles =
        eng::EulerAngles(glm::inverse(seatTurn) * eng::LookRotation(EnemySeat + Vec3(0.0f, 0.78f, 0.0f) - aimFrom));
    // The barrel runs along the gun's +z, so half a turn points it back at the camera from 0.72
    // away.
    flow->shotGunShootPlayerCamera.position = {0.0f, -0.06f, 0.72f};
    flow->shotGunShootPlayerCamera.eulerAngles = {0.0f, 180.0f, 0.0f};
    flow->shotGunEjectCamera.position = {-0.08f, -0.2f, 0.52f};
    flow->shotGunEjectCamera.eulerAngles = {0.0f, 35.0f, 20.0f};  // the eject port towards the seat

    // The enemy's shots, in the world.
    const Vec3 enemyFace = EnemySeat + Vec3(0.0f, 1.05f, 0.0f);
    flow->enemyShootPlayerShotGunWorld.position = {0.0f, 1.12f, 0.62f};
    flow->enemyShootPlayerShotGunWorld.eulerAngles = {0.0f, 180.0f, 0.0f};
    // Puts the gun at (0, 1.32, 0.5) with the barrel towards the enemy. The face is 0.05 higher
    // and 0.55 farther, a rise of about 5 degrees, which is the -5 below: a negative pitch tilts
    // up.
    flow->enemyShootEnemyShotGunWorld.position = enemyFace - Vec3(0.0f, 0.05f, 0.55f);
    flow->enemyShootEnemyShotGunWorld.eulerAngles = {-5.0f, 0.0f, 0.0f};
    flow->enemyShotGunEjectWorld.position = {0.18f, 1.0f, 0.62f};
    flow->enemyShotGunEjectWorld.eulerAngles = {0.0f, 150.0f, 25.0f};

    flow->startGameUIRoot = panels.startScreen;
    flow->startGameButton = panels.startButton;
    flow->quitGameButton = panels.quitButton;
    // An empty object that only carries a pose: 0.47 above the seat and 0.78 behind it, looking
    // down more steeply.
    eng::GameObject* startPose = eng::CreateGameObject("StartCameraPose");
    startPose->GetTransform().SetPosition({0.0f, 1.75f, -1.9f});
    startPose->GetTransform().SetEulerAngles({32.0f, 0.0f, 0.0f});
    flow->startGameCameraPose = &startPose->GetTransform();

    flow->knockDoorSoundId = GameSoundContent::KnockDoorSoundId;
    flow->walkSoundId = GameSoundContent::WalkSoundId;
    flow->sitDownSoundId = GameSoundContent::SitDownSoundId;
}

}  // namespace

namespace TableScene {

void Register(eng::Engine& engine) {
    // The bus is emptied before the load because doing it afterwards would also drop whatever the
    // new scene had subscribed.
    engine.AddStartupHook(eng::StartupPhase::BeforeFirstSceneLoad, [] {
        GameEventBus::ResetForPlayMode();
        MobileLandscapeOrientationLock::Apply();
    });
    // Runs after the load, when Build has already added its own run state, so the configured one
    // is there first.
    engine.AddStartupHook(eng::StartupPhase::AfterFirstSceneLoad, [] { GameGlobalManager::EnsureExists(); });
    engine.RegisterScene(Name, Build);
}

void Build() {
    BuildRoom();
    eng::GameObject* camera = BuildCamera();
    ConfigureCameraControls(*camera);

    // Nothing is returned: there is one template per shell kind, named after the kind and carrying
    // it in its identity component.
    TableSceneArt::CreateShellTemplates();
    const std::vector<eng::GameObject*> enemies = GameContent::CreateEnemyTemplates();
    // Model parts are looked up by the enemy's name, as name_Body, name_Head and name_Props, so a
    // template has to keep the name its model uses.
    TableSceneArt::DressEnemies(enemies);
    // Enemies are spawned at their template's own pose: the chair across the table, facing the player.
    for (eng::GameObject* enemy : enemies) {
        enemy->GetTransform().SetPosition(EnemySeat);
        enemy->GetTransform().SetEulerAngles({0.0f, 180.0f, 0.0f});
    }
    eng::GameObject* run = eng::CreateGameObject("GameGlobalManager");
    auto* runState = run->AddComponent<GameGlobalManager>();
    GameContent::ConfigureRunState(*runState, enemies);
    BuildShopAndTalismans(*runState);
    eng::GameObject* spawner = eng::CreateGameObject("BulletSpawner");
    auto* bullets = spawner->AddComponent<BulletSpawner>();
    GameContent::ConfigureBulletSpawner(*bullets);
    // A row standing along the landed box, from its end on the player's right.
    bullets->initialSpawnPosition = AmmoBoxLanding + eng::Euler(AmmoBoxLandingEuler) * Vec3(-0.18f, 0.01f, 0.0f);
    // Shells are 0.027 wide, which leaves 0.009 between neighbours. Ten steps make 0.36, from 0.18
    // on one side of the box's middle to 0.18 on the other, so eleven shells fit along it.
    bullets->xSpacing = 0.036f;
    bullets->spawnedBulletsRootWorldYRotation = AmmoBoxLandingEuler.y;

    // The parent for spawned enemies, with the same pose as their templates; change the two
    // together.
    eng::GameObject* seat = eng::CreateGameObject("EnemySeat");
    seat->GetTransform().SetPosition(EnemySeat);
    seat->GetTransform().SetEulerAngles({0.0f, 180.0f, 0.0f});

    eng::GameObject* shotGun = BuildShotGun();
    eng::GameObject* screen = eng::Instantiate(*GameContent::CreateNotificationScreenTemplate());
    screen->GetTransform().SetPosition(ScreenPosition);
    screen->GetTransform().SetEulerAngles(ScreenEuler);
    screen->GetTransform().SetLocalScale(Vec3(ScreenScale));
    // The board copies the screen's position and rotation but not its scale, so it has to be
    // placed after the screen is posed.
    TableSceneArt::PlaceHealthBoard(screen->GetTransform());

    BuildTraitVisuals();
    BuildEventSystem();
    eng::GameObject* panel = eng::Instantiate(*GameContent::CreateInteractionPanelTemplate());
    // The search includes inactive children, so the controller is found even when the panel is
    // hidden.
    camera->GetComponent<InspectableItemHoverInteractor>()->interactionUI = panel->GetComponentInChildren<InteractionUIController>(true);
    const ScreenPanels panels = BuildScreenPanels();
    BuildLevelDataGate(*panels.startScreen, *bullets);
    GameContent::CreatePlayerHitScreenEffect();
    BuildSound();
    // Follows the builders whose results it takes, since it stores pointers to those very objects;
    // the look and movement components are read from the camera at this moment.
    BuildFlow(*shotGun, *camera, panels, seat->GetTransform());
    BuildScreens();
    TableScene::BuildTelephoneAndTutorial();
}

}  // namespace TableScene
