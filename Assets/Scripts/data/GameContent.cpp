/*
 * Builds the game's content in code: templates for shells, enemies, trait props, the notification
 * screen and the interaction panel, plus the settings of the run state and the spawners. Small
 * helpers assemble UI elements, meshes and animation clips, and the public methods combine them.
 * Two pairs of methods are tied by list order: enemy templates go from CreateEnemyTemplates to
 * ConfigureRunState, where position means level, and trait props go from
 * CreateTraitVisualTemplates to ConfigureTraitVisualSpawner, where position means trait. Level
 * rewards and bullet spawns are loaded through LevelDataLoader instead.
 */
#include "data/GameContent.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>

#include "shotgun/BulletSpawner.h"
#include "enemy/EnemyAnimationController.h"
#include "enemy/EnemyTraitController.h"
#include "enemy/EnemyTraitVisualSpawner.h"
#include "run/GameGlobalManager.h"
#include "sound/GameSoundContent.h"
#include "interaction/InspectableItem.h"
#include "interaction/InteractionUIController.h"
#include "data/LevelDataLoader.h"
#include "screens/NotificationScreenController.h"
#include "screens/PlayerHitScreenEffectController.h"
#include "shotgun/ShotGunShellKind.h"
#include "anim/AnimationClip.h"
#include "anim/Animator.h"
#include "anim/AnimatorController.h"
#include "core/Engine.h"
#include "render/Material.h"
#include "render/Mesh.h"
#include "render/MeshRenderer.h"
#include "render/Primitives.h"
#include "render/Shader.h"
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

// One enemy of the run. The template name and the trait fields go into the enemy's template, while
// the display name and the health go into the run state's level entries.
struct EnemyContent {
    const char* templateName;
    const char* displayName;
    int maxHealth;
    // Counts the guaranteed traits too: the last enemy has 1, which its one guaranteed trait
    // already fills.
    int traitCount;
    std::vector<Trait> guaranteedTraits;
    std::vector<Trait> traitPool;
};

// Each enemy asks more of the player than the last, by health, traits and the shells of its
// level; the numbers come from balance runs of the smart autoplay (README, "Balance"). The first
// has no traits, so they are met on the second level, where the tutorial introduces them.
const std::vector<EnemyContent>& Enemies() {
    // The position in this list is the level, the first entry being level 1. CreateEnemyTemplates
    // and ConfigureRunState both walk it, so moving an entry moves its template, name and health
    // together.
    static const std::vector<EnemyContent> enemies{
        {"Enemy_Gatekeeper", "守门人", 4, 0, {}, {}},
        {"Enemy_Magician", "魔术师", 5, 1, {Trait::Magician}, {}},
        {"Enemy_Merchant", "贪婪商人", 5, 2, {Trait::Greedy}, {Trait::Thief, Trait::Regeneration}},
        {"Enemy_DemonPriest", "恶魔祭司", 8, 3, {Trait::Demon}, {Trait::Frenzy, Trait::Regeneration, Trait::Magician}},
        // Double damage to the player is enough on its own: no other trait is drawn. Frenzy is in
        // the pool but can never join DoubleFaced.
        {"Enemy_TwoFaced", "双面人", 8, 1, {Trait::DoubleFaced},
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

eng::RectTransform* AddRect(const char* name, eng::GameObject& parent) {
    eng::GameObject* object = eng::CreateGameObject(name, &parent.GetTransform());
    return object->AddComponent<eng::RectTransform>();
}

// A strip across the top of the parent, `top` units down from its upper edge.
eng::RectTransform* AddTopStrip(const char* name, eng::GameObject& parent, float top, float height) {
    eng::RectTransform* rect = AddRect(name, parent);
    // Anchored to both upper corners, so the width follows the parent and a size delta of 0 means
    // exactly as wide. With the pivot on the upper edge, top 40 and height 80 cover the band from
    // 40 to 120 units below the parent's edge.
    rect->SetAnchors(eng::Vec2(0.0f, 1.0f), eng::Vec2(1.0f, 1.0f));
    rect->SetPivot(eng::Vec2(0.5f, 1.0f));
    rect->SetSizeDelta(eng::Vec2(0.0f, height));
    rect->SetAnchoredPosition(eng::Vec2(0.0f, -top));
    return rect;
}

eng::Text* AddText(eng::RectTransform& rect, const char* text, float fontSize, eng::TextAnchor alignment, eng::Vec4 colour) {
    eng::Text* label = rect.GetGameObject().AddComponent<eng::Text>();
    eng::TextStyle style;
    style.fontSize = fontSize;
    style.alignment = alignment;
    style.color = colour;
    label->SetStyle(style);
    label->SetText(text);
    // Returned so that callers can adjust the label further or hand it to a controller.
    return label;
}

// A filled heart, (x² + y² − 1)³ ≤ x²y³, white so that each panel tints its own.
eng::Sprite* HeartSprite() {
    constexpr int size = 32;
    // Four bytes per pixel, all 0 to begin with, so pixels the loop skips stay fully transparent.
    std::vector<std::uint8_t> pixels(size * size * 4, 0);
    for (int row = 0; row < size; ++row) {
        for (int column = 0; column < size; ++column) {
            // Samples the middle of the pixel and maps the 32 columns onto -1.3 to 1.3: column 0
            // gives about -1.26 and column 31 about 1.26.
            const float x = (static_cast<float>(column) + 0.5f) / size * 2.6f - 1.3f;
            const float y = 1.25f - (static_cast<float>(row) + 0.5f) / size * 2.6f;  // rows run top down
            const float r = x * x + y * y - 1.0f;
            // The curve's inequality decides each pixel. At the point (0, 0) r is -1, and -1 is
            // not above 0, so the pixel is filled; at (1.2, 1.2) r is 1.88, its cube of about 6.6
            // exceeds 2.5, and the pixel is left out.
            if (r * r * r > x * x * y * y * y) continue;
            std::uint8_t* pixel = &pixels[static_cast<std::size_t>((row * size + column) * 4)];
            pixel[0] = pixel[1] = pixel[2] = pixel[3] = 255;
        }
    }
    return eng::Engine::Current().Adopt(eng::Sprite::Create("Heart", size, size, std::move(pixels)));
}

void AddHealthPanel(const char* name, eng::GameObject& screen, float anchorLeft, eng::Sprite* heart, eng::Vec4 heartColour) {
    eng::RectTransform* panel = AddRect(name, screen);
    // Takes half of the screen's width, from anchorLeft to anchorLeft + 0.5, at full height. The
    // negative size delta then trims 40 units from both dimensions: on a screen of 960 by 540 a
    // panel measures 440 by 500.
    panel->SetAnchors(eng::Vec2(anchorLeft, 0.0f), eng::Vec2(anchorLeft + 0.5f, 1.0f));
    panel->SetSizeDelta(eng::Vec2(-40.0f));
    eng::GameObject& root = panel->GetGameObject();
    // The three strips cover 40 to 120, 140 to 204 and 240 to 312 units from the top, so they do
    // not overlap. A change to one height has to keep the next strip clear.
    AddText(*AddTopStrip("Name", root, 40.0f, 80.0f), "", 56.0f, eng::TextAnchor::MiddleCenter, ScreenInk);
    AddText(*AddTopStrip("HealthText", root, 140.0f, 64.0f), "", 44.0f, eng::TextAnchor::MiddleCenter, ScreenInk);
    eng::RectTransform* icons = AddTopStrip("HpIcons", root, 240.0f, 72.0f);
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
    eng::RectTransform* rect = AddRect(name, parent);
    rect->SetAnchors(eng::Vec2(0.5f, 1.0f), eng::Vec2(0.5f, 1.0f));
    rect->SetPivot(eng::Vec2(0.5f, 1.0f));
    // A fixed width, centred at the top, unlike AddTopStrip, which follows its parent's width.
    rect->SetSizeDelta(eng::Vec2(1200.0f, height));
    rect->SetAnchoredPosition(eng::Vec2(0.0f, -top));
    eng::Text* label = AddText(*rect, "", fontSize, eng::TextAnchor::UpperCenter, PanelInk);
    label->raycastTarget = false;
    return label;
}

// A button centred `x` from the middle of its parent's bottom edge and `y` above it.
eng::GameObject* AddPanelButton(const char* name, eng::GameObject& parent, float x, float y, const char* label) {
    eng::RectTransform* rect = AddRect(name, parent);
    rect->SetAnchors(eng::Vec2(0.5f, 0.0f), eng::Vec2(0.5f, 0.0f));
    rect->SetSizeDelta(eng::Vec2(320.0f, 96.0f));
    rect->SetAnchoredPosition(eng::Vec2(x, y));
    eng::GameObject& button = rect->GetGameObject();
    // The image gives the button its visible face; the outline added below draws its border.
    button.AddComponent<eng::Image>()->SetColor(ButtonFace);
    button.AddComponent<eng::Button>();
    auto* outline = button.AddComponent<eng::Outline>();
    outline->effectColor = ButtonOutline;
    outline->effectDistance = eng::Vec2(3.0f, -3.0f);
    eng::RectTransform* text = AddRect("Label", button);
    text->Stretch();
    // The label covers the whole button, so it must let the pointer through for the press to reach
    // the button beneath.
    AddText(*text, label, 40.0f, eng::TextAnchor::MiddleCenter, PanelInk)->raycastTarget = false;
    return &button;
}

// A hoverable prop template drawn by one renderer: each colour is one sub-mesh with its own lit
// material, made of primitive pieces placed in the prop's space (y up, standing on the origin).
class PropBuilder {
public:
    explicit PropBuilder(std::string name) : name_(std::move(name)) {}

    // Opens a new part. Pieces added from here on belong to it until the next Colour. The default
    // emission is black, which means no glow of its own.
    PropBuilder& Colour(eng::Vec4 colour, eng::Vec4 emission = {0.0f, 0.0f, 0.0f, 1.0f}) {
        parts_.push_back({colour, emission, {}});
        return *this;
    }
    PropBuilder& Add(const eng::MeshData& piece, eng::Vec3 position, eng::Vec3 euler = eng::Vec3(0.0f),
                     eng::Vec3 scale = eng::Vec3(1.0f)) {
        // Needs an earlier Colour call, as back() on an empty list is undefined. The piece is
        // scaled, turned and placed, then merged into the part's mesh, so a part stays one
        // sub-mesh however many pieces it has.
        parts_.back().mesh.Append(piece, eng::TRS(position, eng::Euler(euler), scale));
        return *this;
    }
    // Leaves the builder unchanged: the part meshes are copied, not moved out.
    eng::GameObject* Build(const char* displayName, const char* description) const {
        eng::GameObject* prop = eng::CreateTemplate(name_);
        std::vector<eng::MeshData> subMeshes;
        std::vector<eng::Ref<eng::Material>> materials;
        const eng::Shader* lit = eng::Shader::Find("Standard");
        // Meshes and materials are pushed in the same pass because the renderer pairs them by
        // position: sub-mesh 0 is drawn with material 0, and so on.
        for (const Part& part : parts_) {
            subMeshes.push_back(part.mesh);
            // The list's size before the push numbers the materials from 1, as in
            // "TraitVisual_Thief 1" for the cloth and "TraitVisual_Thief 2" for the gold.
            eng::Material* material = eng::Material::Create(lit, name_ + " " + std::to_string(materials.size() + 1));
            material->SetColor("_Color", part.colour);
            material->SetColor("_EmissionColor", part.emission);
            materials.emplace_back(material);
        }
        auto* renderer = prop->AddComponent<eng::MeshRenderer>();
        renderer->SetMesh(eng::Mesh::Create(name_, subMeshes));
        renderer->SetSharedMaterials(std::move(materials));
        auto* inspectable = prop->AddComponent<InspectableItem>();
        inspectable->SetItemInfo(displayName, description);
        // Both outline shaders are looked up here and handed to the item, which makes the prop
        // hoverable.
        inspectable->outlineShader = eng::Shader::Find("Outline");
        inspectable->outlineMaskShader = eng::Shader::Find("Outline Mask");
        return prop;
    }

private:
    // One colour of the prop, which becomes one sub-mesh and one material in Build.
    struct Part {
        eng::Vec4 colour;
        eng::Vec4 emission;
        eng::MeshData mesh;
    };
    std::string name_;
    std::vector<Part> parts_;
};

const eng::Vec4 Gold{0.95f, 0.75f, 0.25f, 1.0f};
const eng::Vec4 Iron{0.35f, 0.36f, 0.38f, 1.0f};
const eng::Vec4 Soot{0.07f, 0.07f, 0.08f, 1.0f};
const eng::Vec4 Bone{0.92f, 0.9f, 0.84f, 1.0f};
// The enemy's rest pose in its own frame, facing +z: the hips on the chair, the head above.
const eng::Vec3 BodyRest{0.0f, 0.45f, 0.0f};
// Measured from the torso, since the head is its child: at rest it sits 0.45 + 0.6 = 1.05 above
// the enemy's origin.
const eng::Vec3 HeadRest{0.0f, 0.6f, 0.0f};

// Keys of the three animated properties at one time: torso position, torso and head rotation.
struct EnemyPoseKey {
    // The time is in seconds from the start of the clip. The body offset is added to BodyRest,
    // while the two rotations are used as given, in degrees.
    float time;
    eng::Vec3 bodyOffset;
    eng::Vec3 bodyEuler;
    eng::Vec3 headEuler;
};

// Every state moves the same three properties, so any state fully replaces the pose of another.
eng::AnimationClip* EnemyClip(const char* name, std::initializer_list<EnemyPoseKey> keys, bool looping) {
    eng::AnimationClip* clip = eng::AnimationClip::Create(name);
    for (const EnemyPoseKey& key : keys) {
        // The idle key with an offset of 0.012 puts the torso at a height of 0.462. Adding the
        // rest position here keeps the keys readable as movements and lets BodyRest change without
        // touching them.
        clip->AddPositionKey(GameContent::EnemyBodyName, key.time, BodyRest + key.bodyOffset);
        // The curves find their objects by name. AddEnemyAnimation names the torso and head with
        // the same constants, so the two must stay in step.
        clip->AddEulerKey(GameContent::EnemyBodyName, key.time, key.bodyEuler);
        clip->AddEulerKey(GameContent::EnemyHeadName, key.time, key.headEuler);
    }
    clip->SetLooping(looping);
    return clip;
}

}  // namespace

void GameContent::CreateShellTemplates() {
    // A shell lying on the table: the hull in the kind's colour on a brass head.
    const eng::Vec4 hulls[] = {{0.72f, 0.1f, 0.08f, 1.0f}, {0.2f, 0.28f, 0.55f, 1.0f}, {0.95f, 0.62f, 0.12f, 1.0f},
                               {0.2f, 0.7f, 0.32f, 1.0f}, {0.25f, 0.85f, 0.95f, 1.0f}};
    // The brass and both meshes are made once and shared by all the shells; the hull's colour is
    // what differs between kinds.
    eng::Material* brass = eng::Material::Create(eng::Shader::Find("Standard"), "Shell Brass");
    brass->SetColor("_Color", {0.8f, 0.62f, 0.28f, 1.0f});
    eng::Mesh* hull = eng::Mesh::Create("Shell Hull", eng::Primitives::Cylinder(0.011f, 0.05f, 12));
    eng::Mesh* head = eng::Mesh::Create("Shell Head", eng::Primitives::Cylinder(0.012f, 0.012f, 12));
    // The kind's number is also the index into hulls, which holds five colours. A kind added to
    // the enum needs its colour at the matching place, and if it comes after Electric, a new end
    // for this loop.
    for (int value = 0; value <= static_cast<int>(ShotGunShellKind::Electric); ++value) {
        const auto kind = static_cast<ShotGunShellKind>(value);
        // The template is named after its kind, with "Shell" appended to the kind's text.
        eng::GameObject* shell = eng::CreateTemplate(std::string(ToString(kind)) + "Shell");
        // Lets other code tell the kind from the object itself rather than from its name or
        // colour.
        shell->AddComponent<ShotGunShellIdentity>()->shellKind = kind;
        eng::Material* colour = eng::Material::Create(eng::Shader::Find("Standard"), std::string(ToString(kind)) + " Shell");
        colour->SetColor("_Color", hulls[value]);
        auto part = [&](const char* name, eng::Mesh* mesh, eng::Material* material, float along) {
            eng::GameObject* piece = eng::CreateGameObject(name, &shell->GetTransform());
            // The height of 0.012 is the radius of the head, the wider piece, so the shell rests
            // on the table instead of sinking in. The quarter turn around x lays the upright
            // cylinders down along z.
            piece->GetTransform().SetLocalPosition({0.0f, 0.012f, along});
            piece->GetTransform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
            auto* renderer = piece->AddComponent<eng::MeshRenderer>();
            renderer->SetMesh(mesh);
            renderer->SetSharedMaterial(material);
        };
        // The pieces meet without a gap: the hull, 0.05 long, runs from -0.019 to 0.031, and the
        // head, 0.012 long, from -0.031 to -0.019. Together they are centred on the shell's
        // origin.
        part("Hull", hull, colour, 0.006f);
        part("Head", head, brass, -0.025f);
    }
}

std::vector<eng::GameObject*> GameContent::CreateEnemyTemplates() {
    std::vector<eng::GameObject*> templates;
    // One controller serves all the enemies, as they share their clips and the names of their
    // moving parts.
    eng::AnimatorController* animation = CreateEnemyAnimatorController();
    for (const EnemyContent& content : Enemies()) {
        eng::GameObject* enemy = eng::CreateTemplate(content.templateName);
        auto* traits = enemy->AddComponent<EnemyTraitController>();
        traits->traitCount = content.traitCount;
        traits->guaranteedTraits = content.guaranteedTraits;
        traits->traitPool = content.traitPool;
        AddEnemyAnimation(*enemy, *animation);
        // Kept in the order of Enemies(), because ConfigureRunState matches templates to levels by
        // position.
        templates.push_back(enemy);
    }
    return templates;
}

eng::AnimatorController* GameContent::CreateEnemyAnimatorController() {
    // Stands for no offset as well as no rotation, so a key made of it is the plain rest pose.
    const eng::Vec3 rest(0.0f);
    // Breathing: the torso rises a little and the head nods with it.
    eng::AnimationClip* idle = EnemyClip("Idle",
                                         {{0.0f, rest, rest, rest},
                                          {1.5f, {0.0f, 0.012f, 0.0f}, {-1.5f, 0.0f, 0.0f}, {3.0f, 0.0f, 0.0f}},
                                          {3.0f, rest, rest, rest}},
                                         true);
    // Thrown back by the shot, the head snapping after the torso, then upright again.
    eng::AnimationClip* hit = EnemyClip("Hit",
                                        {{0.0f, rest, rest, rest},
                                         {0.08f, {0.0f, 0.0f, -0.06f}, {-14.0f, 0.0f, 3.0f}, {-8.0f, 0.0f, 0.0f}},
                                         {0.14f, {0.0f, 0.0f, -0.05f}, {-11.0f, 0.0f, 2.0f}, {-22.0f, 0.0f, 4.0f}},
                                         {0.4f, rest, rest, rest}},
                                        false);
    // Thrown back, then slumping forward and sideways onto the table, where it stays.
    eng::AnimationClip* die = EnemyClip("Die",
                                        {{0.0f, rest, rest, rest},
                                         {0.15f, {0.0f, 0.0f, -0.08f}, {-18.0f, 0.0f, 0.0f}, {-30.0f, 0.0f, 0.0f}},
                                         {0.6f, {0.0f, -0.03f, 0.0f}, {20.0f, 0.0f, 6.0f}, {25.0f, 8.0f, 0.0f}},
                                         {1.0f, {0.0f, -0.07f, 0.05f}, {38.0f, 0.0f, 10.0f}, {50.0f, 15.0f, 0.0f}}},
                                        false);
    eng::AnimatorController* controller = eng::AnimatorController::Create("EnemyAnimator");
    controller->AddState(0, "Idle", idle);  // the first state: where every enemy starts
    // Hit ends at the rest pose, where Idle also begins, so one can follow the other without a
    // jump. Die ends in the slumped pose and does not loop.
    controller->AddState(0, "Hit", hit);
    controller->AddState(0, "Die", die);
    return controller;
}

void GameContent::AddEnemyAnimation(eng::GameObject& enemy, eng::AnimatorController& controller) {
    // The torso hangs from the enemy and the head from the torso, so a lean of the torso carries
    // the head along and the head's own keys come on top of it.
    eng::GameObject* body = eng::CreateGameObject(EnemyBodyName, &enemy.GetTransform());
    body->GetTransform().SetLocalPosition(BodyRest);
    eng::GameObject* head = eng::CreateGameObject(EnemyHeadName, &body->GetTransform());
    head->GetTransform().SetLocalPosition(HeadRest);
    // A hooded figure: the torso and the head are the parts the animation moves.
    eng::Material* cloth = eng::Material::Create(eng::Shader::Find("Standard"), enemy.GetName() + " Cloth");
    // The materials are made anew for each enemy and carry its name, so one enemy can be
    // recoloured without touching the others.
    cloth->SetColor("_Color", {0.16f, 0.14f, 0.17f, 1.0f});
    eng::Material* skin = eng::Material::Create(eng::Shader::Find("Standard"), enemy.GetName() + " Skin");
    skin->SetColor("_Color", {0.62f, 0.55f, 0.5f, 1.0f});
    auto look = [](eng::GameObject& part, eng::Mesh* mesh, eng::Material* material) {
        auto* renderer = part.AddComponent<eng::MeshRenderer>();
        renderer->SetMesh(mesh);
        renderer->SetSharedMaterial(material);
    };
    look(*body, eng::Mesh::Create("Enemy Torso", eng::Primitives::Capsule(0.17f, 0.94f)), cloth);
    look(*head, eng::Mesh::Create("Enemy Head", eng::Primitives::Sphere(0.13f)), skin);
    enemy.AddComponent<eng::Animator>()->SetController(&controller);
    auto* reactions = enemy.AddComponent<EnemyAnimationController>();
    // The sound is named by its id from the sound content, which keeps the two places in
    // agreement.
    reactions->deathDragSoundId = GameSoundContent::DeathDragSoundId;
    // The drag sound outlasts the drag; the knock at the door waits for it to end.
    reactions->waitForDeathDragSound = true;
}

void GameContent::ConfigureRunState(GameGlobalManager& runState, const std::vector<eng::GameObject*>& enemyTemplates) {
    runState.playerMaxHealth = 6;
    runState.initialPlayerGold = 5;
    runState.maxEnemyTurnIntentCount = GameGlobalManager::MaxEnemyTurnIntentCount;
    runState.defaultEnemyName = "敌人";
    // Emptied first, so that configuring the same run state again replaces the levels instead of
    // doubling them.
    runState.levelEnemyTemplates.clear();
    const std::vector<EnemyContent>& enemies = Enemies();
    for (std::size_t i = 0; i < enemies.size(); ++i) {
        LevelEnemyTemplateEntry entry;
        // Levels count from 1 and the list from 0, so the entry at index 0 is level 1 and the
        // fifth, at index 4, is level 5.
        entry.level = static_cast<int>(i) + 1;
        // A list shorter than the enemies is allowed: the later levels still get their name and
        // health, but their template field is not set here.
        if (i < enemyTemplates.size()) entry.enemyTemplate = enemyTemplates[i];
        entry.enemyName = enemies[i].displayName;
        entry.maxHealth = enemies[i].maxHealth;
        runState.levelEnemyTemplates.push_back(entry);
    }
    // The first enemy's template doubles as the default. An empty list gives null, as front() must
    // not be called on it.
    runState.defaultEnemyTemplate = enemyTemplates.empty() ? nullptr : enemyTemplates.front();
    // The rewards come from a data file and not from the tables above, so they can be changed
    // without a rebuild.
    runState.levelRewardConfig = LevelDataLoader::LoadRewardConfig(LevelRewardConfigFile);
}

void GameContent::ConfigureBulletSpawner(BulletSpawner& spawner) {
    // Which shells a level gets is likewise read from a data file; the method replaces just this
    // one setting of the spawner.
    spawner.levelConfig = LevelDataLoader::LoadBulletSpawnConfig(LevelBulletSpawnConfigFile);
}

eng::GameObject* GameContent::CreateNotificationScreenTemplate() {
    eng::GameObject* screen = eng::CreateTemplate("NotificationScreen");
    // The layout is done in units of a 960 by 540 screen; this scale turns that into 0.96 by 0.54
    // units in the world. Sizes and font sizes below are all in layout units.
    screen->GetTransform().SetLocalScale(eng::Vec3(0.001f));
    screen->AddComponent<eng::RectTransform>()->SetSizeDelta(eng::Vec2(960.0f, 540.0f));
    screen->AddComponent<eng::Canvas>()->renderMode = eng::CanvasRenderMode::WorldSpace;

    eng::RectTransform* background = AddRect("Background", *screen);
    background->Stretch();
    background->GetGameObject().AddComponent<eng::Image>()->SetColor(ScreenBackground);

    // Groups the message, the gold and the victory lines under one object, apart from the health
    // panels, which hang directly from the screen.
    eng::RectTransform* info = AddRect("Info", *screen);
    info->Stretch();
    eng::GameObject& infoRoot = info->GetGameObject();
    // The first text under "Info" carries the messages.
    eng::RectTransform* message = AddRect("Message", infoRoot);
    message->Stretch();
    // Leaves a margin of 40 units on all four sides, so the message has 880 by 460 to itself.
    message->SetOffsetMin(eng::Vec2(40.0f));
    message->SetOffsetMax(eng::Vec2(-40.0f));
    AddText(*message, "", 72.0f, eng::TextAnchor::MiddleCenter, ScreenInk);

    // The caption is a child of the number so that the two hide together.
    eng::RectTransform* gold = AddRect("VictoryGold", infoRoot);
    gold->SetAnchors(eng::Vec2(0.5f, 1.0f), eng::Vec2(0.5f, 1.0f));
    // The left pivot at the screen's middle makes the number begin there and run 240 units to the
    // right, so longer amounts do not move its start.
    gold->SetPivot(eng::Vec2(0.0f, 1.0f));
    gold->SetSizeDelta(eng::Vec2(240.0f, 90.0f));
    gold->SetAnchoredPosition(eng::Vec2(0.0f, -40.0f));
    eng::Text* goldText = AddText(*gold, "0", 64.0f, eng::TextAnchor::MiddleLeft, GoldInk);
    eng::RectTransform* caption = AddRect("Caption", gold->GetGameObject());
    caption->SetAnchors(eng::Vec2(0.0f, 0.5f), eng::Vec2(0.0f, 0.5f));
    // The mirror image of the number: the caption's right edge sits on the number's left edge and
    // its text is aligned right, so the two read as one line.
    caption->SetPivot(eng::Vec2(1.0f, 0.5f));
    caption->SetSizeDelta(eng::Vec2(300.0f, 90.0f));
    AddText(*caption, "获得金币：", 48.0f, eng::TextAnchor::MiddleRight, GoldInk);

    eng::RectTransform* lines = AddRect("VictoryMessages", infoRoot);
    lines->Stretch();
    lines->SetOffsetMin(eng::Vec2(60.0f, 40.0f));
    // The top margin of 160 clears the gold row, which starts 40 units down, is 90 high and so
    // ends at 130.
    lines->SetOffsetMax(eng::Vec2(-60.0f, -160.0f));
    auto* column = lines->GetGameObject().AddComponent<eng::VerticalLayoutGroup>();
    column->spacing = 16.0f;
    column->childAlignment = eng::TextAnchor::UpperCenter;
    // The column sets the width of its lines, which is why they can be created with a width of 0.
    column->childControlWidth = true;

    auto* controller = screen->AddComponent<NotificationScreenController>();
    // The controller gets the gold text and the victory lines by reference, so both must exist
    // before they are handed over here and in the loop.
    controller->victoryGoldText = goldText;
    int lineNumber = 0;
    for (const char* line : VictoryLines) {
        eng::RectTransform* rect = AddRect(("VictoryLine" + std::to_string(++lineNumber)).c_str(), lines->GetGameObject());
        // Three lines of 64 with two gaps of 16 take 224 units, and the column is 540 - 40 - 160 =
        // 340 high. A longer list must stay within that.
        rect->SetSizeDelta(eng::Vec2(0.0f, 64.0f));
        controller->victoryMessageTexts.emplace_back(AddText(*rect, line, 44.0f, eng::TextAnchor::MiddleCenter, ScreenInk));
    }

    // One white sprite is shared by both panels, whose images tint it in their own colour.
    eng::Sprite* heart = HeartSprite();
    // The player's health fills the left half of the screen and the enemy's the right half.
    AddHealthPanel("PlayerHpInfo", *screen, 0.0f, heart, PlayerHeart);
    AddHealthPanel("EnemyHpInfo", *screen, 0.5f, heart, EnemyHeart);
    return screen;
}

eng::GameObject* GameContent::CreateInteractionPanelTemplate() {
    eng::GameObject* panel = eng::CreateTemplate("InteractionPanel");
    panel->AddComponent<eng::RectTransform>();
    panel->AddComponent<eng::Canvas>()->sortingOrder = 10;

    // The name covers 48 to 112 units from the top and the description 120 to 280, so a name that
    // wraps onto a second line would run into the description.
    AddPanelLabel("ItemName", *panel, 48.0f, 64.0f, 48.0f);
    AddPanelLabel("ItemDescription", *panel, 120.0f, 160.0f, 32.0f)->SetLineSpacing(1.2f);

    // Load never shows with the item buttons, which may show together; the shoot pair sits apart.
    eng::GameObject* load = AddPanelButton("LoadBtn", *panel, 0.0f, 140.0f, "装弹");
    // At 320 wide, the use button covers -340 to -20 and the purchase button 20 to 340, which
    // leaves a gap of 40 when both are shown.
    AddPanelButton("UseBtn", *panel, -180.0f, 140.0f, "使用");
    AddPanelButton("PurchaseBtn", *panel, 180.0f, 140.0f, "Buy 0");
    // A common parent lets the two shoot buttons be shown and hidden as one. It is stretched over
    // the panel, so its buttons are placed from the same bottom edge as the others.
    eng::RectTransform* shoot = AddRect("ShootSelection", *panel);
    shoot->Stretch();
    AddPanelButton("ShootPlayerBtn", shoot->GetGameObject(), -200.0f, 140.0f, "朝自己开枪");
    // The shoot pair leaves a gap of 80 units, twice that of the item buttons.
    AddPanelButton("ShootEnemyBtn", shoot->GetGameObject(), 200.0f, 140.0f, "朝敌人开枪");

    panel->AddComponent<InteractionUIController>()->loadButton = load;
    return panel;
}

std::vector<eng::GameObject*> GameContent::CreateTraitVisualTemplates() {
    namespace P = eng::Primitives;
    const eng::Vec3 standUp{90.0f, 0.0f, 0.0f};  // a disc or ring around y stood up to face along z
    // The order is that of the EnemyTrait values, from Regeneration at 1 to Magician at 7, and
    // ConfigureTraitVisualSpawner relies on it. A prop put in the wrong place would stand for
    // another trait. Cylinders and spheres are placed by their middle, so the tonic's bottle, 0.05
    // high, sits at 0.025 to stand on the table.
    return {
        // Regeneration: a green tonic with a cork.
        PropBuilder("TraitVisual_Regeneration")
            .Colour({0.25f, 0.85f, 0.4f, 1.0f}, {0.04f, 0.2f, 0.08f, 1.0f})
            .Add(P::Cylinder(0.022f, 0.05f), {0.0f, 0.025f, 0.0f})
            .Add(P::Sphere(0.022f), {0.0f, 0.05f, 0.0f})
            .Colour({0.6f, 0.42f, 0.25f, 1.0f})
            .Add(P::Cylinder(0.009f, 0.02f), {0.0f, 0.078f, 0.0f})
            .Build("再生", "每次装弹完成后，敌人恢复1点生命值。"),
        // Thief: a cloth purse tied with gold cord, one coin already gone astray.
        PropBuilder("TraitVisual_Thief")
            .Colour({0.42f, 0.3f, 0.2f, 1.0f})
            .Add(P::Sphere(0.035f), {0.0f, 0.03f, 0.0f}, {}, {1.0f, 0.85f, 1.0f})
            .Add(P::Cone(0.014f, 0.025f), {0.0f, 0.068f, 0.0f}, {180.0f, 0.0f, 0.0f})
            .Colour(Gold)
            .Add(P::Torus(0.011f, 0.003f), {0.0f, 0.058f, 0.0f})
            .Add(P::Cylinder(0.016f, 0.004f), {0.05f, 0.002f, 0.01f})
            .Build("窃贼", "敌人的射击每次伤到你，你就失去1枚金币。"),
        // Greedy: a gold padlock on the player's hands.
        PropBuilder("TraitVisual_Greedy")
            .Colour(Gold)
            .Add(P::RoundedBox({0.06f, 0.048f, 0.024f}, 0.006f), {0.0f, 0.024f, 0.0f})
            .Colour(Iron)
            .Add(P::Torus(0.019f, 0.0045f), {0.0f, 0.05f, 0.0f}, standUp)
            .Build("贪婪", "面对这个敌人时，你最多只能使用3个道具。"),
        // Demon: a horned red skull with burning eyes.
        PropBuilder("TraitVisual_Demon")
            .Colour({0.55f, 0.08f, 0.06f, 1.0f})
            .Add(P::Sphere(0.034f), {0.0f, 0.034f, 0.0f}, {}, {1.0f, 1.0f, 0.9f})
            .Colour(Soot)
            .Add(P::Cone(0.009f, 0.034f), {-0.024f, 0.068f, 0.0f}, {0.0f, 0.0f, 30.0f})
            .Add(P::Cone(0.009f, 0.034f), {0.024f, 0.068f, 0.0f}, {0.0f, 0.0f, -30.0f})
            .Colour({1.0f, 0.75f, 0.1f, 1.0f}, {1.0f, 0.6f, 0.05f, 1.0f})
            .Add(P::Sphere(0.006f), {-0.012f, 0.04f, -0.029f})
            .Add(P::Sphere(0.006f), {0.012f, 0.04f, -0.029f})
            .Build("恶魔", "每次装弹开始时，随机封印你的一个护符，直到下次装弹。"),
        // Frenzy: a glowing drop of fire.
        PropBuilder("TraitVisual_Frenzy")
            .Colour({1.0f, 0.35f, 0.08f, 1.0f}, {0.9f, 0.25f, 0.02f, 1.0f})
            .Add(P::Sphere(0.028f), {0.0f, 0.028f, 0.0f})
            .Add(P::Cone(0.026f, 0.06f), {0.0f, 0.062f, 0.0f})
            .Build("狂暴", "敌人射中你时多造成1点伤害，随后敌人自己也承受你受到的伤害。"),
        // DoubleFaced: a coin on a stand, white on one face and black on the other.
        PropBuilder("TraitVisual_DoubleFaced")
            .Colour(Bone)
            .Add(P::Cylinder(0.036f, 0.004f), {0.0f, 0.046f, -0.002f}, standUp)
            .Colour(Soot)
            .Add(P::Cylinder(0.036f, 0.004f), {0.0f, 0.046f, 0.002f}, standUp)
            .Colour(Iron)
            .Add(P::Box({0.03f, 0.008f, 0.02f}), {0.0f, 0.004f, 0.0f})
            .Build("双面", "你受到的每次伤害都翻倍；每次奖励你至少可以选择2项。"),
        // Magician: a top hat with a red band.
        PropBuilder("TraitVisual_Magician")
            .Colour(Soot)
            .Add(P::Cylinder(0.025f, 0.05f), {0.0f, 0.029f, 0.0f})
            .Add(P::Cylinder(0.042f, 0.004f), {0.0f, 0.002f, 0.0f})
            .Colour({0.75f, 0.1f, 0.12f, 1.0f})
            .Add(P::CappedTube(0.0255f, 0.0245f, 0.01f), {0.0f, 0.012f, 0.0f})
            .Build("魔术", "敌人射出的空包弹有一半的几率变成实弹。"),
    };
}

void GameContent::ConfigureTraitVisualSpawner(EnemyTraitVisualSpawner& spawner,
                                              const std::vector<eng::GameObject*>& traitVisualTemplates) {
    // Starts from an empty list, so a second call does not add the props twice.
    spawner.traitVisuals.clear();
    for (std::size_t i = 0; i < traitVisualTemplates.size(); ++i) {
        EnemyTraitVisualSpawner::TraitVisualEntry entry;
        // The first value of the enum is 1, hence the added 1: index 0 is Regeneration and index 6
        // is Magician.
        entry.trait = static_cast<Trait>(i + 1);  // the templates come in trait order
        entry.visualTemplate = traitVisualTemplates[i];
        spawner.traitVisuals.push_back(entry);
    }
}

eng::GameObject* GameContent::CreatePlayerHitScreenEffect() {
    // A live object rather than a template, unlike the notification screen and the interaction
    // panel: it is used as it is and not copied first.
    eng::GameObject* screen = eng::CreateGameObject("PlayerHitScreenEffect");
    auto* canvas = screen->AddComponent<eng::Canvas>();
    canvas->renderMode = eng::CanvasRenderMode::ScreenSpaceOverlay;
    // The sorting order decides which overlay lies on top. It is a shared constant of GameContent,
    // so other canvases can be ordered against it.
    canvas->sortingOrder = PlayerHitScreenSortingOrder;
    screen->AddComponent<PlayerHitScreenEffectController>();
    return screen;
}
