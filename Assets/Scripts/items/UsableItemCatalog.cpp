/*
 * Turns a fixed table of items into templates for the shop. For each row CreateTemplates builds a
 * root with the item's components, a coloured model whose mesh comes from ShapeData, and a price
 * label from AddPriceLabel. ConfigureShop then hands the finished list to the run state, so
 * CreateTemplates has to run first. The table holds texts, effect, price and looks; the strength
 * of an effect comes from the defaults in UsableItem.
 */
#include "items/UsableItemCatalog.h"

#include <string>

#include "props/DissolveAnimator.h"
#include "interaction/FocusableObject.h"
#include "run/GameGlobalManager.h"
#include "interaction/InspectableItem.h"
#include "items/UsableItem.h"
#include "core/Engine.h"
#include "render/Material.h"
#include "render/Mesh.h"
#include "render/MeshRenderer.h"
#include "render/Primitives.h"
#include "render/Shader.h"
#include "ui/Canvas.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"

namespace {

using Effect = UsableItem::ItemEffect;

// Selects the generated mesh in ShapeData; a new value needs a case there, or it falls through to
// the plain box.
enum class Shape { Vial, Box, Orb, Ring };

struct ItemContent {
    const char* templateName;
    const char* displayName;
    const char* description;
    // Replaces the default of UsableItem, which is HealPlayer, so a row has to name the heal
    // itself if it wants it.
    Effect effects;
    int price;
    Shape shape;
    eng::Vec4 color;
};

// Stronger effects cost more; the plain heal and the shared damage bonus are the cheap staples.
const std::vector<ItemContent>& Items() {
    // The numbers in the descriptions repeat defaults of UsableItem: heal 1, damage bonus 1, burst
    // 3. Changing a default there, or setting an amount per row, means changing the Chinese text
    // as well. The list is built on the first call and lives until the program ends, so the
    // returned reference stays valid.
    static const std::vector<ItemContent> items{
        {"Item_HealingTonic", "疗伤药剂", "立即恢复1点生命值。", Effect::HealPlayer, 2, Shape::Vial, {0.85f, 0.2f, 0.25f, 1.0f}},
        {"Item_SharpenedSlug", "磨尖弹头", "你的下一发造成伤害的子弹伤害+1。", Effect::AddNextPlayerShotDamage, 2, Shape::Box,
         {0.75f, 0.75f, 0.8f, 1.0f}},
        {"Item_PowderPouch", "火药包", "下一发造成伤害的子弹伤害+1，无论是谁开枪。", Effect::AddNextShotDamage, 1, Shape::Box,
         {0.3f, 0.25f, 0.2f, 1.0f}},
        {"Item_Magnifier", "透视镜", "查看枪膛中当前的子弹。", Effect::RevealCurrentShotGunShell, 2, Shape::Ring,
         {0.4f, 0.75f, 0.95f, 1.0f}},
        {"Item_SleightGlove", "换弹手套", "交换当前子弹与下一发子弹的顺序。", Effect::SwapCurrentAndNextShotGunShell, 2,
         Shape::Box, {0.55f, 0.35f, 0.7f, 1.0f}},
        {"Item_Handcuffs", "手铐", "你下次向敌人开枪后，敌人跳过接下来的回合。", Effect::SkipNextEnemyTurnAfterPlayerShootsEnemy, 3,
         Shape::Ring, {0.6f, 0.6f, 0.62f, 1.0f}},
        {"Item_ReversalDraught", "逆转药水", "反转当前子弹：实弹变为空包弹，空包弹变为实弹。", Effect::InvertCurrentShotGunShell, 3,
         Shape::Vial, {0.35f, 0.85f, 0.45f, 1.0f}},
        {"Item_ShellPicker", "退弹钩", "不开火，直接退出当前子弹。", Effect::EjectCurrentShotGunShell, 1, Shape::Box,
         {0.85f, 0.6f, 0.2f, 1.0f}},
        {"Item_HairTrigger", "连发扳机", "你的下一次射击连续发射3发子弹。", Effect::NextPlayerShotBurst, 4, Shape::Orb,
         {0.95f, 0.85f, 0.3f, 1.0f}},
    };
    return items;
}

eng::MeshData ShapeData(Shape shape) {
    switch (shape) {
        case Shape::Vial: return eng::Primitives::Capsule(0.035f, 0.14f);
        case Shape::Box: return eng::Primitives::RoundedBox({0.1f, 0.06f, 0.08f}, 0.01f);
        case Shape::Orb: return eng::Primitives::Sphere(0.05f);
        case Shape::Ring: return eng::Primitives::Torus(0.05f, 0.015f);
    }
    // Reached only for a value outside the enumerators, since all four return above; it keeps the
    // function from ending without a result.
    return eng::Primitives::Box(eng::Vec3(0.1f));
}

// A small label above the item on a canvas in the scene: 100 canvas units make 0.1 world units.
eng::Text* AddPriceLabel(eng::GameObject& item) {
    // The label hangs on the item root rather than on the model, so it is not part of what the
    // DissolveAnimator on the model works on.
    eng::GameObject* labelRoot = eng::CreateGameObject("PriceLabel", &item.GetTransform());
    // Templates never wake, so the rectangles a live canvas would add are made here.
    labelRoot->AddComponent<eng::RectTransform>()->SetSizeDelta({120.0f, 60.0f});
    labelRoot->AddComponent<eng::Canvas>()->renderMode = eng::CanvasRenderMode::WorldSpace;
    labelRoot->GetTransform().SetLocalPosition({0.0f, 0.13f, 0.0f});
    // Scales canvas units to world units: the 120 by 60 rectangle becomes 0.12 by 0.06, and the
    // font size of 44 about 0.044, for a parent of scale 1.
    labelRoot->GetTransform().SetLocalScale(eng::Vec3(0.001f));

    eng::GameObject* textObject = eng::CreateGameObject("PriceText", &labelRoot->GetTransform());
    // Fills the canvas rectangle, so the centred text sits in the middle of the label.
    textObject->AddComponent<eng::RectTransform>()->Stretch();
    auto* label = textObject->AddComponent<eng::Text>();
    label->SetFontSize(44.0f);
    label->SetAlignment(eng::TextAnchor::MiddleCenter);
    label->SetColor({1.0f, 0.85f, 0.3f, 1.0f});
    // No text is set yet: UsableItem writes the price when it wakes and refreshes the label.
    return label;
}

}  // namespace

std::vector<UsableItem*> UsableItemCatalog::CreateTemplates() {
    const eng::Shader* dissolve = eng::Shader::Find("Dissolve");
    const eng::Shader* outline = eng::Shader::Find("Outline");
    const eng::Shader* outlineMask = eng::Shader::Find("Outline Mask");
    // Holds the UsableItem components rather than their root objects, in table order.
    std::vector<UsableItem*> templates;
    for (const ItemContent& content : Items()) {
        eng::GameObject* root = eng::CreateTemplate(content.templateName);

        eng::GameObject* model = eng::CreateGameObject("Model", &root->GetTransform());
        auto* renderer = model->AddComponent<eng::MeshRenderer>();
        // The mesh is made per row, even for rows of the same shape, and is named after its
        // template, such as "Item_Magnifier Mesh".
        renderer->SetMesh(eng::Mesh::Create(std::string(content.templateName) + " Mesh", ShapeData(content.shape)));
        // Each row has its own material for its colour. DissolveAnimator skips materials that have
        // neither of its two properties, so the shader chosen here decides whether the model can
        // dissolve.
        eng::Material* material = eng::Material::Create(dissolve, content.templateName);
        material->SetColor("_Color", content.color);
        renderer->SetSharedMaterial(material);
        // Dissolves the model only: the item root stays to finish its consumption, then hides.
        model->AddComponent<DissolveAnimator>();

        root->AddComponent<FocusableObject>();
        auto* inspectable = root->AddComponent<InspectableItem>();
        inspectable->SetItemInfo(content.displayName, content.description);
        inspectable->outlineShader = outline;
        inspectable->outlineMaskShader = outlineMask;

        // dissolveAnimator and rootToDisableOnConsume stay empty on purpose of the defaults:
        // UsableItem::Awake finds the animator on the model below and takes the item's own object
        // as the one to hide.
        auto* item = root->AddComponent<UsableItem>();
        item->effects = content.effects;
        item->price = content.price;
        item->priceText = AddPriceLabel(*root);
        templates.push_back(item);
    }
    return templates;
}

void UsableItemCatalog::ConfigureShop(GameGlobalManager& runState, const std::vector<UsableItem*>& templates) {
    // Replaces the whole previous offer, so calling it again adds no duplicates, and an empty list
    // leaves the shop with no templates.
    runState.shopItemTemplates.assign(templates.begin(), templates.end());
}
