/*
 * Builds the talisman templates from a fixed table and places copies of them in the scene for a
 * run. CreateTemplates turns the table rows into objects in row order; PlaceLevelTalismans then
 * walks that list beside the list of spots and records the copies in the run state. One index ties
 * these steps together: row, template, spot and entry in levelTalismans share it, so reordering
 * the table changes which level a talisman belongs to.
 */
#include "items/TalismanCatalog.h"

#include <string>

#include "run/GameGlobalManager.h"
#include "interaction/InspectableItem.h"
#include "items/Talisman.h"
#include "core/Engine.h"
#include "render/Material.h"
#include "render/Mesh.h"
#include "render/MeshRenderer.h"
#include "render/Primitives.h"
#include "render/Shader.h"

namespace {

using TalismanEffect = Talisman::TalismanEffect;

struct TalismanContent {
    const char* templateName;
    const char* displayName;
    const char* description;
    TalismanEffect effect;
    // The two rows that share RevealRandomFutureShellOnReload differ here: with 1 the description
    // promises a later shell, with 0 it says the current one may come up. Change the number and
    // the text together.
    int minimumFutureShellOffset;
    eng::Vec4 color;
};

// Won on level 1 and helpful from level 2 on; the charm of the last level is only ever seen locked.
const std::vector<TalismanContent>& Talismans() {
    static const std::vector<TalismanContent> talismans{
        {"Talisman_WatchingEye", "窥视之眼", "每次装弹后，随机揭示一发之后的子弹。", TalismanEffect::RevealRandomFutureShellOnReload, 1,
         {0.3f, 0.6f, 0.95f, 1.0f}},
        {"Talisman_LifeCharm", "生命护符", "每次恢复生命值时，有50%的几率额外恢复1点。", TalismanEffect::FiftyPercentExtraHealing, 1,
         {0.9f, 0.3f, 0.35f, 1.0f}},
        {"Talisman_Bible", "圣经", "受到致命伤害时，以1点生命值存活，仅限一次。", TalismanEffect::RevivePlayerOnce, 1,
         {0.85f, 0.75f, 0.45f, 1.0f}},
        {"Talisman_FortuneDice", "占卜骰子", "每次装弹后，告诉你哪一发子弹不是空包弹。", TalismanEffect::DescribeRandomNonBlankShell, 1,
         {0.6f, 0.4f, 0.85f, 1.0f}},
        {"Talisman_WheelOfFate", "命运之轮", "每次装弹后，随机揭示一发子弹，可能正是当前这一发。", TalismanEffect::RevealRandomFutureShellOnReload,
         0, {0.95f, 0.8f, 0.2f, 1.0f}},
    };
    return talismans;
}

}  // namespace

std::vector<eng::GameObject*> TalismanCatalog::CreateTemplates() {
    const eng::Shader* lit = eng::Shader::Find("Standard");
    // One locked material and one mesh serve all the templates, while the unlocked material is
    // made per row because its colour differs.
    eng::Material* locked = eng::Material::Create(lit, "Talisman Locked");
    locked->SetColor("_Color", {0.25f, 0.25f, 0.27f, 1.0f});
    eng::Mesh* mesh = eng::Mesh::Create("Talisman Mesh", eng::Primitives::Cylinder(0.05f, 0.015f));

    std::vector<eng::GameObject*> templates;
    for (const TalismanContent& content : Talismans()) {
        eng::GameObject* root = eng::CreateTemplate(content.templateName);
        eng::GameObject* model = eng::CreateGameObject("Model", &root->GetTransform());
        auto* renderer = model->AddComponent<eng::MeshRenderer>();
        renderer->SetMesh(mesh);
        eng::Material* unlocked = eng::Material::Create(lit, content.templateName);
        unlocked->SetColor("_Color", content.color);
        renderer->SetSharedMaterial(unlocked);

        auto* inspectable = root->AddComponent<InspectableItem>();
        inspectable->SetItemInfo(content.displayName, content.description);
        inspectable->outlineShader = eng::Shader::Find("Outline");
        inspectable->outlineMaskShader = eng::Shader::Find("Outline Mask");

        auto* talisman = root->AddComponent<Talisman>();
        talisman->effect = content.effect;
        talisman->minimumFutureShellOffset = content.minimumFutureShellOffset;
        talisman->lockedMaterial = locked;
        talisman->unlockedMaterial = unlocked;
        // {0} stands for the shell's position. Both texts are set whatever the effect of the row
        // is.
        talisman->nonBlankShellDescriptionFormat = "第{0}发子弹不是空包弹。";
        talisman->noNonBlankShellDescription = "无法确认任何一发子弹不是空包弹。";
        templates.push_back(root);
    }
    return templates;
}

void TalismanCatalog::PlaceLevelTalismans(GameGlobalManager& runState, const std::vector<eng::GameObject*>& templates,
                                          const std::vector<eng::Transform*>& spots) {
    // Starting from an empty list makes a second call replace the entries instead of appending
    // after them, which would shift the levels.
    runState.levelTalismans.clear();
    for (std::size_t i = 0; i < templates.size(); ++i) {
        Talisman* placed = nullptr;
        if (i < spots.size() && spots[i] && templates[i]) {
            eng::GameObject* copy = eng::Instantiate(*templates[i], spots[i]);
            // Zero offset and identity rotation put the copy exactly in the pose of its parent,
            // the spot.
            copy->GetTransform().SetLocalPosition(eng::Vec3(0.0f));
            copy->GetTransform().SetLocalRotation(eng::QuatIdentity);
            placed = copy->GetComponent<Talisman>();
        }
        // A talisman without a spot still adds a null entry, so the later ones keep their index.
        // With 5 templates and 4 spots of which spot 2 is null, the list becomes copy, copy, null,
        // copy, null.
        runState.levelTalismans.emplace_back(placed);
    }
}
