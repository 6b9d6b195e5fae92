/*
 * Builds what shows the state of play once the rest of the scene exists. Small helpers make a
 * rectangle and add a text or a picture to it; the builders arrange these into rows, a panel and
 * labels, and store the resulting pointers in controller components. Some parts lie on two overlay
 * canvases, others hang on world-space canvases above props. The later steps look up components
 * built earlier, inactive ones included, and add labels, effects or Chinese wording to them.
 */
#include "TableSceneScreens.h"
#include "TableSceneParts.h"

#include <string>

#include "data/ScreenPictures.h"
#include "flow/GameFlowController.h"
#include "interaction/InspectableItem.h"
#include "interaction/InteractionUIController.h"
#include "items/ShopRefreshButton.h"
#include "items/Talisman.h"
#include "run/GameGlobalManager.h"
#include "screens/BulletInfoUIController.h"
#include "screens/EnemyTurnIntentUIController.h"
#include "screens/LevelProgressText.h"
#include "screens/MainPanelView.h"
#include "screens/NotificationScreenController.h"
#include "screens/RoguelikeRewardButton.h"
#include "screens/RoguelikeRewardChoiceUIController.h"
#include "screens/TextBackdrop.h"
#include "screens/UITextJitterAnimator.h"
#include "core/Engine.h"
#include "render/Material.h"
#include "render/Mesh.h"
#include "render/MeshRenderer.h"
#include "render/Primitives.h"
#include "render/Shader.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/Image.h"
#include "ui/Outline.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"

namespace {

using eng::Vec2;
using eng::Vec3;
using eng::Vec4;

using TableScene::TableTop;
// TableSceneTelephone.cpp repeats these coordinates as RewardButtonFallback, so moving the button
// means changing both.
const Vec3 RewardButtonSpot{-0.22f, TableTop, 0.12f};  // before the enemy, clear of the screens
constexpr int ShellSlotCount = 8;  // the largest load of the level data is seven
constexpr float ShellIconSize = 72.0f;
// A step is the icon plus its gap: 80 - 72 leaves 8 units between shells, and below, 96 - 84
// leaves 12 between intents.
constexpr float ShellIconStep = 80.0f;
constexpr float IntentIconSize = 84.0f;
constexpr float IntentIconStep = 96.0f;
// Shared by the shell row and the intent row, so their right edges line up.
constexpr float RightMargin = 48.0f;
const Vec4 Ink{0.95f, 0.92f, 0.85f, 1.0f};
const Vec4 Gold{1.0f, 0.82f, 0.3f, 1.0f};
const Vec4 Plate{0.05f, 0.04f, 0.04f, 0.78f};

// A rectangle placed by one anchor point of its parent, with its pivot there too.
eng::RectTransform* Place(const std::string& name, eng::Transform& parent, Vec2 anchor, Vec2 position, Vec2 size) {
    eng::GameObject* object = eng::CreateGameObject(name, &parent);
    auto* rect = object->AddComponent<eng::RectTransform>();
    // Both anchors are the same point, so the size delta is the real size and does not stretch
    // with the parent.
    rect->SetAnchors(anchor, anchor);
    rect->SetPivot(anchor);
    // With the pivot on the anchor, the offset runs from corner to corner: anchor (1, 0) with
    // position (-48, 214) puts the bottom right corner 48 units left of and 214 above the
    // parent's.
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(size);
    return rect;
}

eng::Text* Label(eng::RectTransform& rect, const std::string& content, float fontSize, eng::TextAnchor alignment, Vec4 colour) {
    auto* text = rect.GetGameObject().AddComponent<eng::Text>();
    eng::TextStyle style;
    style.fontSize = fontSize;
    style.alignment = alignment;
    style.color = colour;
    text->SetStyle(style);
    text->SetText(content);
    // Lets a press on the letters reach what lies behind, such as the reward button under its
    // description.
    text->raycastTarget = false;
    return text;
}

// The sprite may be null: the intent slots start that way and only the image is needed at first.
eng::Image* Picture(eng::RectTransform& rect, eng::Sprite* sprite) {
    auto* image = rect.GetGameObject().AddComponent<eng::Image>();
    image->sprite = sprite;
    image->preserveAspect = true;
    image->raycastTarget = false;
    return image;
}

// A root canvas that keeps its default render mode, unlike the labels in the scene. Higher orders
// draw over lower ones: the state canvas uses -5, the reward panel 20 and the dialogue box in
// TableSceneTelephone.cpp 50.
eng::Transform& OverlayCanvas(const std::string& name, int sortingOrder) {
    eng::GameObject* object = eng::CreateGameObject(name);
    object->AddComponent<eng::RectTransform>();
    object->AddComponent<eng::Canvas>()->sortingOrder = sortingOrder;
    return object->GetTransform();
}

// Bottom right, above the action buttons' height: the shells of the load in a row, the tag over
// the next one.
void BuildShellRow(eng::Transform& hud) {
    const float width = ShellSlotCount * ShellIconStep;
    // The row is 8 * 80 = 640 wide and 72 + 52 = 124 high: the icons fill the lowest 72 units, the
    // tag hangs 44 down from the top, and 8 stay free between them.
    eng::RectTransform* row = Place("ShellInfo", hud, {1.0f, 0.0f}, {-RightMargin, 214.0f}, {width, ShellIconSize + 52.0f});
    eng::GameObject& root = row->GetGameObject();
    auto* shells = root.AddComponent<BulletInfoUIController>();
    eng::RectTransform* icons = Place("Icons", row->GetTransform(), {0.0f, 0.0f}, {0.0f, 0.0f}, {width, ShellIconSize});
    eng::Sprite* unknown = ScreenPictures::UnknownShell();
    for (int i = 0; i < ShellSlotCount; ++i) {
        // Pivot in the middle: the tag lines up with the icon's own position.
        eng::RectTransform* slot = Place("Shell" + std::to_string(i + 1), icons->GetTransform(), {0.0f, 0.5f},
                                         {ShellIconStep * (static_cast<float>(i) + 0.5f), 0.0f}, Vec2(ShellIconSize));
        // Place left the pivot on the slot's left edge. Once it is centred, the icons sit at 40,
        // 120 and so on up to 600, all within the 640 units of the row.
        slot->SetPivot({0.5f, 0.5f});
        // Added from left to right, so an index in bulletIcons is also the place in the row.
        shells->bulletIcons.emplace_back(Picture(*slot, unknown));
    }
    // The tag belongs to the row and not to the icons, but both start at the same left edge, so
    // 0.5 * 80 = 40 is the x of the first icon.
    eng::RectTransform* tag = Place("Tag", row->GetTransform(), {0.0f, 1.0f}, {0.5f * ShellIconStep, 0.0f}, Vec2(44.0f));
    tag->SetPivot({0.5f, 1.0f});
    Picture(*tag, ScreenPictures::NextShellTag());
    shells->iconContainer = icons;
    shells->currentBulletTag = tag;
    shells->unknownBullet = unknown;
    shells->liveBullet = ScreenPictures::Shell(ShotGunShellKind::Live);
    shells->blankBullet = ScreenPictures::Shell(ShotGunShellKind::Blank);
    shells->empoweredLiveBullet = ScreenPictures::Shell(ShotGunShellKind::EmpoweredLive);
    shells->healingBullet = ScreenPictures::Shell(ShotGunShellKind::Healing);
    shells->electricBullet = ScreenPictures::Shell(ShotGunShellKind::Electric);
}

// Above the shell row: what the enemy means to do on its turn.
void BuildIntentRow(eng::Transform& hud) {
    const float width = EnemyTurnIntentUIController::SlotCount * IntentIconStep;
    // The shell row ends at 214 + 124 = 338, so starting at 356 leaves 18 units between the rows.
    // A taller shell row needs a higher start here.
    eng::RectTransform* row = Place("EnemyIntents", hud, {1.0f, 0.0f}, {-RightMargin, 356.0f}, {width, IntentIconSize});
    auto* intents = row->GetGameObject().AddComponent<EnemyTurnIntentUIController>();
    // Pointers to the controller's own fields, so the loop fills them directly. SlotCount must not
    // exceed the three entries listed here.
    eng::Ref<eng::Image>* slots[] = {&intents->firstIntentIcon, &intents->secondIntentIcon, &intents->thirdIntentIcon};
    // Has to run before the caption is made, which takes its parent from firstIntentIcon.
    for (int i = 0; i < EnemyTurnIntentUIController::SlotCount; ++i) {
        eng::RectTransform* slot = Place("Intent" + std::to_string(i + 1), row->GetTransform(), {0.0f, 0.5f},
                                         {IntentIconStep * static_cast<float>(i), 0.0f}, Vec2(IntentIconSize));
        *slots[i] = Picture(*slot, nullptr);
    }
    // The caption hangs off the first slot, so that it shows exactly while there is a plan.
    eng::RectTransform* caption = Place("Caption", intents->firstIntentIcon->GetTransform(), {0.0f, 0.5f}, {-16.0f, 0.0f}, {220.0f, 60.0f});
    // The right edge becomes the fixed point: the caption ends 16 units left of the first icon and
    // grows away from it.
    caption->SetPivot({1.0f, 0.5f});
    Label(*caption, "敌人意图", 36.0f, eng::TextAnchor::MiddleRight, Ink);
    intents->shootPlayerIntentIcon = ScreenPictures::ShootPlayerIntent();
    intents->shootSelfIntentIcon = ScreenPictures::ShootSelfIntent();
    intents->emptyIntentIcon = ScreenPictures::EmptyIntent();
}

// Under the gold, on the main panel, which the flow shows only while playing.
void BuildLevelLabel(eng::Transform& hud) {
    // Without a main panel the label goes on the state canvas at the same offset from the top
    // left, and then no longer hides with the panel.
    MainPanelView* main = eng::FindFirst<MainPanelView>(true);
    eng::Transform& parent = main ? main->GetTransform() : hud;
    eng::RectTransform* rect = Place("LevelProgress", parent, {0.0f, 1.0f}, {40.0f, -104.0f}, {240.0f, 60.0f});
    Label(*rect, "", 38.0f, eng::TextAnchor::MiddleLeft, Ink);
    rect->GetGameObject().AddComponent<LevelProgressText>()->format = "第 {0}/{1} 关";
}

// One wide button per offered reward, its description on it; the cancel button is made below
// the last one when the panel starts.
eng::Button* RewardRow(eng::Transform& box, int index, eng::Ref<eng::Text>& description) {
    eng::RectTransform* rect = Place("RewardButton" + std::to_string(index + 1), box, {0.5f, 1.0f},
                                     {0.0f, -170.0f - 128.0f * static_cast<float>(index)}, {860.0f, 112.0f});
    // With the pivot centred, the rows lie 170, 298 and 426 units below the top of the box, with
    // 128 - 112 = 16 between them. The last one ends at 426 + 56 = 482 of 660, which leaves 178
    // units for the cancel button.
    rect->SetPivot({0.5f, 0.5f});
    eng::GameObject& object = rect->GetGameObject();
    // Added directly and not through Picture, which turns raycastTarget off: this plate has to
    // take the presses for the button.
    object.AddComponent<eng::Image>()->SetColor({0.16f, 0.11f, 0.09f, 0.95f});
    auto* button = object.AddComponent<eng::Button>();
    auto* outline = object.AddComponent<eng::Outline>();
    outline->effectColor = {1.0f, 0.55f, 0.08f, 1.0f};
    outline->effectDistance = {4.0f, -4.0f};
    eng::RectTransform* text = Place("Description", rect->GetTransform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {820.0f, 100.0f});
    // Handed back through the reference because the caller needs two results, the button and the
    // text that describes it.
    description = Label(*text, "", 44.0f, eng::TextAnchor::MiddleCenter, Ink);
    return button;
}

// The panel is assembled in a fixed order: veil and box first, then the object is switched off,
// given its controller and the three rows, and switched on again.
void BuildRewardPanel() {
    eng::Transform& canvas = OverlayCanvas("RewardCanvas", 20);
    eng::RectTransform* panel = Place("RewardChoicePanel", canvas, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    // Place gave it no size; Stretch spreads it over the whole canvas, so the veil covers the full
    // view.
    panel->Stretch();
    // The dim veil catches the pointer while the panel is open: the table waits behind it.
    panel->GetGameObject().AddComponent<eng::Image>()->SetColor({0.0f, 0.0f, 0.0f, 0.55f});
    eng::RectTransform* box = Place("Box", panel->GetTransform(), {0.5f, 0.5f}, {0.0f, 10.0f}, {980.0f, 660.0f});
    box->GetGameObject().AddComponent<eng::Image>()->SetColor({0.09f, 0.07f, 0.06f, 0.96f});
    Label(*Place("Title", box->GetTransform(), {0.5f, 1.0f}, {0.0f, -24.0f}, {900.0f, 72.0f}), "选择一项奖励", 54.0f,
          eng::TextAnchor::MiddleCenter, Gold);
    // Every component of the panel object is created before it wakes, so the controller finds
    // its buttons on creation.
    panel->GetGameObject().SetActive(false);
    auto* choice = panel->GetGameObject().AddComponent<RoguelikeRewardChoiceUIController>();
    // One call fills two fields: the description through the reference and the button through the
    // return value. The indices 0 to 2 set the order from top to bottom.
    choice->firstRewardButton = RewardRow(box->GetTransform(), 0, choice->firstRewardDescriptionText);
    choice->secondRewardButton = RewardRow(box->GetTransform(), 1, choice->secondRewardDescriptionText);
    choice->thirdRewardButton = RewardRow(box->GetTransform(), 2, choice->thirdRewardDescriptionText);
    panel->GetGameObject().SetActive(true);
}

// Each call creates a new material, so changing the colour of one part later leaves the others as
// they are.
eng::Material* Lit(const std::string& name, Vec4 colour) {
    eng::Material* material = eng::Material::Create(eng::Shader::Find("Standard"), name);
    material->SetColor("_Color", colour);
    return material;
}

// The position is local to the parent, so the parts follow the prop when it moves. Each part gets
// a mesh of its own, made from the given shape.
void AddPart(eng::Transform& parent, const std::string& name, const eng::MeshData& shape, eng::Material* material, Vec3 position) {
    eng::GameObject* part = eng::CreateGameObject(name, &parent);
    part->GetTransform().SetLocalPosition(position);
    auto* renderer = part->AddComponent<eng::MeshRenderer>();
    renderer->SetMesh(eng::Mesh::Create(name, shape));
    renderer->SetSharedMaterial(material);
}

// A small label on a canvas in the scene, upright above a prop.
eng::Text* WorldLabel(eng::Transform& parent, const std::string& name, float height, Vec2 size) {
    eng::GameObject* root = eng::CreateGameObject(name, &parent);
    root->AddComponent<eng::RectTransform>()->SetSizeDelta(size);
    root->AddComponent<eng::Canvas>()->renderMode = eng::CanvasRenderMode::WorldSpace;
    root->GetTransform().SetLocalPosition({0.0f, height, 0.0f});
    // One canvas unit becomes a millimetre under an unscaled parent: a label of 160 by 60 units is
    // 0.16 by 0.06 metres.
    root->GetTransform().SetLocalScale(Vec3(0.001f));
    eng::RectTransform* text = Place("Text", root->GetTransform(), {0.5f, 0.5f}, {0.0f, 0.0f}, size);
    return Label(*text, "", 44.0f, eng::TextAnchor::MiddleCenter, Gold);
}

// A red push button on an iron base, a star floating over it.
void BuildRewardButton() {
    // The tutorial in TableSceneTelephone.cpp looks this object up by this exact name to aim a
    // camera pose. Under another name it would use its fallback spot.
    eng::GameObject* object = eng::CreateGameObject("RoguelikeRewardButton");
    object->GetTransform().SetPosition(RewardButtonSpot);
    // Kept inactive while the parts and both components are set up, so that they wake with their
    // names, description and shaders in place.
    object->SetActive(false);
    eng::Transform& t = object->GetTransform();
    AddPart(t, "Base", eng::Primitives::Cylinder(0.055f, 0.022f), Lit("Reward Button Base", {0.2f, 0.2f, 0.22f, 1.0f}), {0.0f, 0.011f, 0.0f});
    // The centres are chosen so that the parts stack: the base reaches from 0 to 0.022, and the
    // cap, 0.026 high around 0.035, from 0.022 to 0.048.
    AddPart(t, "Cap", eng::Primitives::Cylinder(0.038f, 0.026f), Lit("Reward Button Cap", {0.78f, 0.1f, 0.08f, 1.0f}), {0.0f, 0.035f, 0.0f});
    auto* button = object->AddComponent<RoguelikeRewardButton>();
    button->displayName = "选择奖励";
    auto* highlight = object->AddComponent<InspectableItem>();
    highlight->displayName = button->displayName;
    highlight->itemDescription = "生命值不高于2时可以按下，每关一次。";
    highlight->outlineShader = eng::Shader::Find("Outline");
    highlight->outlineMaskShader = eng::Shader::Find("Outline Mask");
    object->SetActive(true);

    // The star has its own world-space canvas: 64 units at a scale of 0.001 make it 6.4
    // centimetres wide, and it is centred 12 centimetres above the table top.
    eng::GameObject* mark = eng::CreateGameObject("RewardMark", &t);
    mark->AddComponent<eng::RectTransform>()->SetSizeDelta(Vec2(64.0f));
    mark->AddComponent<eng::Canvas>()->renderMode = eng::CanvasRenderMode::WorldSpace;
    mark->GetTransform().SetLocalPosition({0.0f, 0.12f, 0.0f});
    mark->GetTransform().SetLocalScale(Vec3(0.001f));
    Picture(*Place("Star", mark->GetTransform(), {0.5f, 0.5f}, {0.0f, 0.0f}, Vec2(64.0f)), ScreenPictures::RewardMark());
}

// Gives the shop's refresh button its two labels; a scene without that button gets neither.
void BuildRefreshPrice() {
    ShopRefreshButton* refresh = eng::FindFirst<ShopRefreshButton>(true);
    if (!refresh) return;
    refresh->priceText = WorldLabel(refresh->GetTransform(), "PriceLabel", 0.1f, {160.0f, 60.0f});
    // The labels meet without overlapping: the centres are 0.055 apart, which is half of the
    // price's 0.06 plus half of the caption's 0.05.
    eng::Text* caption = WorldLabel(refresh->GetTransform(), "PriceCaption", 0.155f, {160.0f, 50.0f});
    caption->SetText("刷新");
    caption->SetFontSize(36.0f);
    // WorldLabel starts empty, so the price is written once here, now that priceText is set.
    refresh->RefreshPriceText();
}

// The enemy's name and the screen's warnings tremble; the player's panel stays calm.
void AddNervousTexts() {
    NotificationScreenController* screen = eng::FindFirst<NotificationScreenController>(true);
    if (!screen) return;
    screen->playerHealthUi.displayNameOverride = "你";
    eng::GameObject& root = screen->GetGameObject();
    // Names to look up under the screen's object; one that is not found is skipped.
    for (const char* name : {"Message"})
        if (eng::GameObject* found = root.FindChild(name)) found->AddComponent<UITextJitterAnimator>();
    // Searched inside the enemy's panel, so that a "Name" elsewhere on the screen is not picked up
    // by mistake.
    if (eng::GameObject* enemy = root.FindChild("EnemyHpInfo"))
        if (eng::GameObject* name = enemy->FindChild("Name")) name->AddComponent<UITextJitterAnimator>();
}

// A dark plate under the hovered item's description so that it reads over the lit table.
void AddDescriptionPlate() {
    InteractionUIController* panel = eng::FindFirst<InteractionUIController>(true);
    eng::GameObject* description = panel ? panel->GetGameObject().FindChild("ItemDescription") : nullptr;
    // The plate is useless without a text to follow, so a missing panel, description or text
    // component ends the work before anything is created.
    if (!description || !description->GetComponent<eng::Text>()) return;
    eng::Transform& label = description->GetTransform();
    eng::GameObject* plate = eng::CreateGameObject("ItemDescriptionPlate", label.GetParent());
    plate->AddComponent<eng::RectTransform>();
    // Siblings draw in order. Taking the label's index puts the plate directly before it and moves
    // the label up by one: a label at 2 goes to 3 with the plate at 2. Left as the last child, the
    // plate would cover the words.
    plate->GetTransform().SetSiblingIndex(label.GetSiblingIndex());
    auto* image = plate->AddComponent<eng::Image>();
    image->SetColor(Plate);
    image->raycastTarget = false;
    plate->AddComponent<TextBackdrop>()->target = description->GetComponent<eng::Text>();
}

// What the player reads is Chinese; the components keep their own defaults.
void AuthorChineseTexts() {
    // Overwrites fields on the components found in the scene; where one is missing, its texts are
    // skipped.
    if (GameFlowController* flow = eng::FindFirst<GameFlowController>(true)) {
        flow->ammoDepletedNotificationMessage = "子弹打光了";
        flow->turnChangedNotificationMessage = "敌人的回合";
        flow->playerTurnChangedNotificationMessage = "你的回合";
        flow->liveShellRevealMessage = "当前子弹：实弹";
        flow->blankShellRevealMessage = "当前子弹：空包弹";
    }
    // Keep the {0} when changing the wording: it is the place the panel's value is put into.
    if (InteractionUIController* panel = eng::FindFirst<InteractionUIController>(true)) panel->purchaseButtonLabelFormat = "购买 {0}";
    // Reaches just the talismans listed in levelTalismans, so that list has to be filled before
    // this runs. Empty entries are passed over.
    if (GameGlobalManager* run = eng::FindFirst<GameGlobalManager>(true))
        for (const eng::Ref<Talisman>& talisman : run->levelTalismans)
            if (talisman) talisman->noNonBlankShellDescription = "没有哪一发能确定不是空包弹。";
}

}  // namespace

namespace TableScene {

// The scene is still being built: nothing is active yet, so lookups include inactive objects.
void BuildScreens() {
    // Under the start screen, the end panel's mask and the hover texts; the reward panel over all.
    eng::Transform& hud = OverlayCanvas("StateCanvas", -5);
    BuildShellRow(hud);
    BuildIntentRow(hud);
    BuildLevelLabel(hud);
    BuildRewardPanel();
    BuildRewardButton();
    // This step and those after it extend components built earlier. Run before those exist, they
    // would find nothing and quietly leave out the labels, the trembling, the plate and the
    // Chinese texts.
    BuildRefreshPrice();
    AddNervousTexts();
    AddDescriptionPlate();
    AuthorChineseTexts();
}

}  // namespace TableScene
