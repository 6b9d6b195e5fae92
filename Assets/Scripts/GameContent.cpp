/*
 * Builds in code what the table scene needs before play: shell and enemy templates, the run
 * state's level settings, and the two canvases for notifications and for the focus buttons. The
 * Enemies table is the shared source. CreateEnemyTemplates turns its rows into templates and
 * ConfigureRunState walks the same rows again, pairing the two by index, so the templates must be
 * passed on in the order they were returned. The canvases are put together from the small Add
 * helpers, which hang named child rects under a parent. Shell sets and rewards are read through
 * LevelDataLoader instead.
 */
#include "GameContent.h"

#include <cstdint>
#include <memory>
#include <string>

#include "BulletSpawner.h"
#include "EnemyTraitController.h"
#include "GameGlobalManager.h"
#include "InteractionUIController.h"
#include "LevelDataLoader.h"
#include "NotificationScreenController.h"
#include "ShotGunShellKind.h"
#include "core/Engine.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/Image.h"
#include "ui/LayoutGroup.h"
#include "ui/Outline.h"
#include "ui/RectTransform.h"
#include "ui/Sprite.h"
#include "ui/Text.h"

namespace {

using Trait = EnemyTrait;

// One row of the enemy table. Its position decides the level, row 0 being level 1. The trait
// fields go to the template's EnemyTraitController, while the display name and health go to the
// run state's entry for that level.
struct EnemyContent {
    const char* templateName;
    const char* displayName;
    int maxHealth;
    int traitCount;
    std::vector<Trait> guaranteedTraits;
    std::vector<Trait> traitPool;
};

// Each enemy is tougher than the last and brings a harder trait set. The first has none, so the
// traits are met on the second level, where the tutorial introduces them.
const std::vector<EnemyContent>& Enemies() {
    // Built on the first call and shared from then on, so both users see the same rows and the
    // returned reference stays valid while the game runs.
    static const std::vector<EnemyContent> enemies{
        {"Enemy_Gatekeeper", "守门人", 2, 0, {}, {}},
        {"Enemy_Magician", "魔术师", 3, 1, {Trait::Magician}, {}},
        {"Enemy_Merchant", "贪婪商人", 4, 2, {Trait::Greedy}, {Trait::Thief, Trait::Regeneration}},
        {"Enemy_DemonPriest", "恶魔祭司", 5, 2, {Trait::Demon}, {Trait::Frenzy, Trait::Regeneration, Trait::Magician}},
        // Frenzy is in the pool but can never join DoubleFaced.
        {"Enemy_TwoFaced", "双面人", 6, 3, {Trait::DoubleFaced},
         {Trait::Frenzy, Trait::Thief, Trait::Regeneration, Trait::Demon, Trait::Magician}},
    };
    return enemies;
}

// Typed out one after another on the notification screen after a won level.
const char* const VictoryLines[] = {
    "对面的椅子空了。",
    "这一次，枪口放过了你。",
    "门外，又响起了脚步声……",
};

const eng::Vec4 ScreenBackground{0.04f, 0.06f, 0.05f, 1.0f};
const eng::Vec4 ScreenInk{0.85f, 0.95f, 0.85f, 1.0f};
const eng::Vec4 GoldInk{1.0f, 0.82f, 0.3f, 1.0f};
const eng::Vec4 PlayerHeart{0.9f, 0.15f, 0.2f, 1.0f};
const eng::Vec4 EnemyHeart{0.6f, 0.2f, 0.75f, 1.0f};

// Creates a named child and leaves its RectTransform at the defaults; callers set the anchors,
// pivot and size they need.
eng::RectTransform* AddRect(const char* name, eng::GameObject& parent) {
    eng::GameObject* object = eng::CreateGameObject(name, &parent.GetTransform());
    return object->AddComponent<eng::RectTransform>();
}

// A strip across the top of the parent, `top` units down from its upper edge.
eng::RectTransform* AddTopStrip(const char* name, eng::GameObject& parent, float top, float height) {
    // The anchors span the parent's width, so a width delta of 0 means exactly as wide as the
    // parent. Pivot and anchors sit on the top edge and y grows upwards, hence the negated offset:
    // a `top` of 140 becomes -140.
    eng::RectTransform* rect = AddRect(name, parent);
    rect->SetAnchors(eng::Vec2(0.0f, 1.0f), eng::Vec2(1.0f, 1.0f));
    rect->SetPivot(eng::Vec2(0.5f, 1.0f));
    rect->SetSizeDelta(eng::Vec2(0.0f, height));
    rect->SetAnchoredPosition(eng::Vec2(0.0f, -top));
    return rect;
}

// Puts the text on the rect's own object, not on a new child. To lay text over an Image, pass a
// child rect, as AddPanelButton does with its "Label".
eng::Text* AddText(eng::RectTransform& rect, const char* text, float fontSize, eng::TextAnchor alignment, eng::Vec4 colour) {
    eng::Text* label = rect.GetGameObject().AddComponent<eng::Text>();
    eng::TextStyle style;
    style.fontSize = fontSize;
    style.alignment = alignment;
    style.color = colour;
    label->SetStyle(style);
    label->SetText(text);
    return label;
}

// A filled heart, (x² + y² − 1)³ ≤ x²y³, white so that each panel tints its own.
eng::Sprite* HeartSprite() {
    constexpr int size = 32;
    // Four bytes per pixel, all zero at first, so the pixels skipped by the loop stay fully
    // transparent.
    std::vector<std::uint8_t> pixels(size * size * 4, 0);
    for (int row = 0; row < size; ++row) {
        for (int column = 0; column < size; ++column) {
            // Samples pixel centres, which run from about -1.26 to 1.26 and so leave a margin
            // around the curve's widest point near 1.14. Column 16 gives 16.5 / 32 * 2.6 - 1.3,
            // about 0.04.
            const float x = (static_cast<float>(column) + 0.5f) / size * 2.6f - 1.3f;
            const float y = 1.25f - (static_cast<float>(row) + 0.5f) / size * 2.6f;  // rows run top down
            const float r = x * x + y * y - 1.0f;
            // Outside the curve. In the top left corner r is about 2.05, and its cube 8.6 exceeds
            // the right side's 2.8, so the pixel is skipped. At row 16, column 16 the cube is
            // about -0.97 against nearly 0, so it is filled.
            if (r * r * r > x * x * y * y * y) continue;
            std::uint8_t* pixel = &pixels[static_cast<std::size_t>((row * size + column) * 4)];
            pixel[0] = pixel[1] = pixel[2] = pixel[3] = 255;
        }
    }
    return eng::Engine::Current().Adopt(eng::Sprite::Create("Heart", size, size, std::move(pixels)));
}

// Fills one half of the screen with a character's name, health text and heart row: anchorLeft 0
// takes the left half, 0.5 the right. The texts start empty, and the child names are the same in
// both panels, so a lookup has to start from the panel.
void AddHealthPanel(const char* name, eng::GameObject& screen, float anchorLeft, eng::Sprite* heart, eng::Vec4 heartColour) {
    eng::RectTransform* panel = AddRect(name, screen);
    panel->SetAnchors(eng::Vec2(anchorLeft, 0.0f), eng::Vec2(anchorLeft + 0.5f, 1.0f));
    // The delta is taken off the anchored area: on the 960 by 540 screen a half is 480 wide, which
    // leaves 440 by 500.
    panel->SetSizeDelta(eng::Vec2(-40.0f));
    eng::GameObject& root = panel->GetGameObject();
    // Measured from the panel's top, the strips cover 40 to 120, 140 to 204 and 240 to 312, so
    // they don't overlap. Keep that when changing a height.
    AddText(*AddTopStrip("Name", root, 40.0f, 80.0f), "", 56.0f, eng::TextAnchor::MiddleCenter, ScreenInk);
    AddText(*AddTopStrip("HealthText", root, 140.0f, 64.0f), "", 44.0f, eng::TextAnchor::MiddleCenter, ScreenInk);
    eng::RectTransform* icons = AddTopStrip("HpIcons", root, 240.0f, 72.0f);
    // The layout group places the hearts in a centred row, so the icon below gets a size but no
    // position.
    auto* row = icons->GetGameObject().AddComponent<eng::HorizontalLayoutGroup>();
    row->spacing = 12.0f;
    row->childAlignment = eng::TextAnchor::MiddleCenter;
    eng::RectTransform* icon = AddRect("HpIcon", icons->GetGameObject());
    icon->SetSizeDelta(eng::Vec2(64.0f));
    auto* image = icon->GetGameObject().AddComponent<eng::Image>();
    image->sprite = heart;
    image->preserveAspect = true;
    image->SetColor(heartColour);
    icon->GetGameObject().SetActive(false);  // the template; the screen shows copies
}

const eng::Vec4 PanelInk{0.95f, 0.92f, 0.85f, 1.0f};
const eng::Vec4 ButtonFace{0.12f, 0.1f, 0.09f, 0.85f};
const eng::Vec4 ButtonOutline{1.0f, 0.55f, 0.08f, 1.0f};

// A label that never takes the pointer, so the table stays pickable underneath.
eng::Text* AddPanelLabel(const char* name, eng::GameObject& parent, float top, float height, float fontSize) {
    // Both anchors share one point at the top centre, so the label keeps its width of 1200
    // whatever the parent's size.
    eng::RectTransform* rect = AddRect(name, parent);
    rect->SetAnchors(eng::Vec2(0.5f, 1.0f), eng::Vec2(0.5f, 1.0f));
    rect->SetPivot(eng::Vec2(0.5f, 1.0f));
    rect->SetSizeDelta(eng::Vec2(1200.0f, height));
    rect->SetAnchoredPosition(eng::Vec2(0.0f, -top));
    eng::Text* label = AddText(*rect, "", fontSize, eng::TextAnchor::UpperCenter, PanelInk);
    label->raycastTarget = false;
    return label;
}

// A button centred `x` from the middle of its parent's bottom edge and `y` above it.
eng::GameObject* AddPanelButton(const char* name, eng::GameObject& parent, float x, float y, const char* label) {
    // Anchored to a single point on the bottom edge, so the 320 by 96 size is absolute. Two
    // buttons side by side need centres more than 320 apart.
    eng::RectTransform* rect = AddRect(name, parent);
    rect->SetAnchors(eng::Vec2(0.5f, 0.0f), eng::Vec2(0.5f, 0.0f));
    rect->SetSizeDelta(eng::Vec2(320.0f, 96.0f));
    rect->SetAnchoredPosition(eng::Vec2(x, y));
    eng::GameObject& button = rect->GetGameObject();
    button.AddComponent<eng::Image>()->SetColor(ButtonFace);
    button.AddComponent<eng::Button>();
    auto* outline = button.AddComponent<eng::Outline>();
    outline->effectColor = ButtonOutline;
    outline->effectDistance = eng::Vec2(3.0f, -3.0f);
    // The caption gets its own child stretched over the button, and it ignores the pointer so that
    // it doesn't cover the button's face for clicks.
    eng::RectTransform* text = AddRect("Label", button);
    text->Stretch();
    AddText(*text, label, 40.0f, eng::TextAnchor::MiddleCenter, PanelInk)->raycastTarget = false;
    return &button;
}

}  // namespace

// Walks the enum by value, so it relies on the kinds running from 0 without gaps and on Electric
// being the last. A kind added after Electric gets no template until this bound is moved.
void GameContent::CreateShellTemplates() {
    for (int value = 0; value <= static_cast<int>(ShotGunShellKind::Electric); ++value) {
        const auto kind = static_cast<ShotGunShellKind>(value);
        eng::GameObject* shell = eng::CreateTemplate(std::string(ToString(kind)) + "Shell");
        shell->AddComponent<ShotGunShellIdentity>()->shellKind = kind;
    }
}

// Returns one template per table row, in table order. ConfigureRunState depends on that order to
// give each level its enemy.
std::vector<eng::GameObject*> GameContent::CreateEnemyTemplates() {
    std::vector<eng::GameObject*> templates;
    for (const EnemyContent& content : Enemies()) {
        eng::GameObject* enemy = eng::CreateTemplate(content.templateName);
        auto* traits = enemy->AddComponent<EnemyTraitController>();
        traits->traitCount = content.traitCount;
        traits->guaranteedTraits = content.guaranteedTraits;
        traits->traitPool = content.traitPool;
        templates.push_back(enemy);
    }
    return templates;
}

// Writes the starting numbers and one entry per table row into the run state, then loads the
// victory rewards from their file.
void GameContent::ConfigureRunState(GameGlobalManager& runState, const std::vector<eng::GameObject*>& enemyTemplates) {
    runState.playerMaxHealth = 3;
    runState.initialPlayerGold = 3;
    runState.maxEnemyTurnIntentCount = GameGlobalManager::MaxEnemyTurnIntentCount;
    runState.defaultEnemyName = "敌人";
    // Emptied first, so configuring the same run state again replaces the entries and doesn't
    // double them.
    runState.levelEnemyTemplates.clear();
    const std::vector<EnemyContent>& enemies = Enemies();
    for (std::size_t i = 0; i < enemies.size(); ++i) {
        LevelEnemyTemplateEntry entry;
        // Levels count from 1 and rows from 0: row 4 is level 5.
        entry.level = static_cast<int>(i) + 1;
        // With fewer templates than rows, the later entries keep their default template but still
        // receive a name and health.
        if (i < enemyTemplates.size()) entry.enemyTemplate = enemyTemplates[i];
        entry.enemyName = enemies[i].displayName;
        entry.maxHealth = enemies[i].maxHealth;
        runState.levelEnemyTemplates.push_back(entry);
    }
    // The first enemy doubles as the fallback; an empty list gives null.
    runState.defaultEnemyTemplate = enemyTemplates.empty() ? nullptr : enemyTemplates.front();
    runState.levelRewardConfig = LevelDataLoader::LoadRewardConfig(LevelRewardConfigFile);
}

// Replaces the spawner's whole level configuration with the one read from the file.
void GameContent::ConfigureBulletSpawner(BulletSpawner& spawner) {
    spawner.levelConfig = LevelDataLoader::LoadBulletSpawnConfig(LevelBulletSpawnConfigFile);
}

// Assembles the background first, then "Info" with message, gold and victory lines, and last the
// two health panels. The controller is handed the gold text and the victory lines directly.
eng::GameObject* GameContent::CreateNotificationScreenTemplate() {
    eng::GameObject* screen = eng::CreateTemplate("NotificationScreen");
    screen->GetTransform().SetLocalScale(eng::Vec3(0.001f));
    screen->AddComponent<eng::RectTransform>()->SetSizeDelta(eng::Vec2(960.0f, 540.0f));
    screen->AddComponent<eng::Canvas>()->renderMode = eng::CanvasRenderMode::WorldSpace;

    eng::RectTransform* background = AddRect("Background", *screen);
    background->Stretch();
    background->GetGameObject().AddComponent<eng::Image>()->SetColor(ScreenBackground);

    eng::RectTransform* info = AddRect("Info", *screen);
    info->Stretch();
    eng::GameObject& infoRoot = info->GetGameObject();
    // The first text under "Info" carries the messages.
    eng::RectTransform* message = AddRect("Message", infoRoot);
    // Stretching and then insetting by 40 on every side leaves 880 by 460 for the message.
    message->Stretch();
    message->SetOffsetMin(eng::Vec2(40.0f));
    message->SetOffsetMax(eng::Vec2(-40.0f));
    AddText(*message, "", 72.0f, eng::TextAnchor::MiddleCenter, ScreenInk);

    // The caption is a child of the number so that the two hide together.
    eng::RectTransform* gold = AddRect("VictoryGold", infoRoot);
    gold->SetAnchors(eng::Vec2(0.5f, 1.0f), eng::Vec2(0.5f, 1.0f));
    // With its left edge on the screen's middle, the number covers x from 480 to 720.
    gold->SetPivot(eng::Vec2(0.0f, 1.0f));
    gold->SetSizeDelta(eng::Vec2(240.0f, 90.0f));
    gold->SetAnchoredPosition(eng::Vec2(0.0f, -40.0f));
    eng::Text* goldText = AddText(*gold, "0", 64.0f, eng::TextAnchor::MiddleLeft, GoldInk);
    eng::RectTransform* caption = AddRect("Caption", gold->GetGameObject());
    caption->SetAnchors(eng::Vec2(0.0f, 0.5f), eng::Vec2(0.0f, 0.5f));
    // The caption's right edge is pinned to the number's left edge, so it covers 180 to 480 and
    // the two read as one line.
    caption->SetPivot(eng::Vec2(1.0f, 0.5f));
    caption->SetSizeDelta(eng::Vec2(300.0f, 90.0f));
    AddText(*caption, "获得金币：", 48.0f, eng::TextAnchor::MiddleRight, GoldInk);

    eng::RectTransform* lines = AddRect("VictoryMessages", infoRoot);
    lines->Stretch();
    lines->SetOffsetMin(eng::Vec2(60.0f, 40.0f));
    // Starts 160 below the top, clear of the gold, which ends at 130. The remaining height of 340
    // holds three lines of 64 with two gaps of 16, 224 in all.
    lines->SetOffsetMax(eng::Vec2(-60.0f, -160.0f));
    auto* column = lines->GetGameObject().AddComponent<eng::VerticalLayoutGroup>();
    column->spacing = 16.0f;
    column->childAlignment = eng::TextAnchor::UpperCenter;
    // The lines below are created with a width of 0; the group has to supply the width.
    column->childControlWidth = true;

    auto* controller = screen->AddComponent<NotificationScreenController>();
    controller->victoryGoldText = goldText;
    int lineNumber = 0;
    for (const char* line : VictoryLines) {
        // Counts from 1, giving "VictoryLine1" to "VictoryLine3". The temporary string lives until
        // AddRect has returned.
        eng::RectTransform* rect = AddRect(("VictoryLine" + std::to_string(++lineNumber)).c_str(), lines->GetGameObject());
        rect->SetSizeDelta(eng::Vec2(0.0f, 64.0f));
        controller->victoryMessageTexts.emplace_back(AddText(*rect, line, 44.0f, eng::TextAnchor::MiddleCenter, ScreenInk));
    }

    // One sprite serves both panels; only the tint differs.
    eng::Sprite* heart = HeartSprite();
    AddHealthPanel("PlayerHpInfo", *screen, 0.0f, heart, PlayerHeart);
    AddHealthPanel("EnemyHpInfo", *screen, 0.5f, heart, EnemyHeart);
    return screen;
}

// Lays out the hover labels at the top and the buttons at the bottom of one canvas. Several
// buttons share the same place, so which of them are active together matters.
eng::GameObject* GameContent::CreateInteractionPanelTemplate() {
    eng::GameObject* panel = eng::CreateTemplate("InteractionPanel");
    panel->AddComponent<eng::RectTransform>();
    panel->AddComponent<eng::Canvas>()->sortingOrder = 10;

    // The name covers 48 to 112 from the top and the description 120 to 280, so they don't touch.
    AddPanelLabel("ItemName", *panel, 48.0f, 64.0f, 48.0f);
    AddPanelLabel("ItemDescription", *panel, 120.0f, 160.0f, 32.0f)->SetLineSpacing(1.2f);

    // Load never shows with the item buttons, which may show together; the shoot pair sits apart.
    eng::GameObject* load = AddPanelButton("LoadBtn", *panel, 0.0f, 140.0f, "装弹");
    // Centres at -180 and 180 leave 40 units between the two buttons. Both overlap the load
    // button, which covers -160 to 160.
    AddPanelButton("UseBtn", *panel, -180.0f, 140.0f, "使用");
    AddPanelButton("PurchaseBtn", *panel, 180.0f, 140.0f, "Buy 0");
    // A stretched group has the panel's own bottom edge, so its buttons line up with the others,
    // and the pair can be switched through one object.
    eng::RectTransform* shoot = AddRect("ShootSelection", *panel);
    shoot->Stretch();
    AddPanelButton("ShootPlayerBtn", shoot->GetGameObject(), -200.0f, 140.0f, "朝自己开枪");
    AddPanelButton("ShootEnemyBtn", shoot->GetGameObject(), 200.0f, 140.0f, "朝敌人开枪");

    panel->AddComponent<InteractionUIController>()->loadButton = load;
    return panel;
}
