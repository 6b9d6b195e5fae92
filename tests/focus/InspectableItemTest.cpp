/*
 * Exercises how an item lights up by appending outline materials to its renderer's shared list,
 * how it gets itself a click collider, and how an interaction target defers to an item on the same
 * object. The fixture assembles a prop while its root is inactive, because the component reads its
 * shaders and flags on activation. The outline tests then compare the renderer's list with the
 * fixture's base list, which the renderer was given at the start. Tests that destroy something
 * call Step() before they look at the result.
 */
#include <gtest/gtest.h>

#include "EngineTest.h"
#include "ExpectVec.h"
#include "interaction/InspectableItem.h"
#include "interaction/InteractionTarget.h"
#include "physics/BoxCollider.h"
#include "render/Material.h"
#include "render/Mesh.h"
#include "render/MeshRenderer.h"
#include "render/Primitives.h"
#include "render/Shader.h"

namespace {

using Materials = std::vector<eng::Ref<eng::Material>>;

class InspectableItemTest : public EngineTest {
protected:
    InspectableItemTest() {
        // The order matters: the outline test compares the first three shown materials with these
        // by index and expects the mask right after them, at index 3.
        for (const char* name : {"Wood", "Metal", "Paint"})
            base.emplace_back(eng::Material::Create(eng::Shader::Find("Standard"), name));
    }

    // A prop with one renderer (a unit box, three materials) on a child one unit up.
    InspectableItem* MakeItem(const std::string& name, bool withShaders = true) {
        eng::GameObject* root = eng::CreateGameObject(name);
        // Kept inactive while it is put together, so that the item finds mesh, materials and
        // shaders in place when SetActive(true) below wakes it. On an active root the component
        // would start inside AddComponent, before the shaders are set.
        root->SetActive(false);
        eng::GameObject* model = eng::CreateGameObject("Model", &root->GetTransform());
        model->GetTransform().SetLocalPosition({0.0f, 1.0f, 0.0f});
        renderer = model->AddComponent<eng::MeshRenderer>();
        renderer->SetMesh(eng::Mesh::Create("Box", eng::Primitives::Box(eng::Vec3(1.0f))));
        // The renderer gets the same references that base holds, so a test can prove that an
        // outline is gone by comparing the two lists.
        renderer->SetSharedMaterials(base);
        auto* item = root->AddComponent<InspectableItem>();
        // Passing false leaves both shaders unset, and the item then has no outline until
        // ApplyOutlineDefaults supplies them.
        if (withShaders) {
            item->outlineShader = eng::Shader::Find("Outline");
            item->outlineMaskShader = eng::Shader::Find("Outline Mask");
        }
        root->SetActive(true);
        return item;
    }

    Materials base;
    // Belongs to the scene, not to the fixture. It points at the renderer of the latest MakeItem
    // call, is null before the first, and must not be used once its object has been destroyed.
    eng::MeshRenderer* renderer = nullptr;
};

}  // namespace

TEST_F(InspectableItemTest, TheOutlineIsTheMaskAndSixteenDirectionsAfterTheBaseMaterials) {
    InspectableItem* item = MakeItem("Lamp");
    item->SetHovered(true);
    EXPECT_TRUE(item->IsHighlighted());
    const Materials& shown = renderer->SharedMaterials();
    // 3 base materials + 1 mask + 16 directions = 20.
    ASSERT_EQ(shown.size(), 20u);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(shown[i], base[i]);
    EXPECT_EQ(shown[3].Get(), item->OutlineMaskMaterial());
    EXPECT_EQ(shown[3]->GetName(), "Lamp Outline Mask (Runtime)");
    for (int k = 0; k < 16; ++k) {
        SCOPED_TRACE(k);
        // The directions follow the mask at index 3, so k = 0 sits at index 4 and k = 15 at index
        // 19, the last one.
        const eng::Material& outline = *shown[static_cast<std::size_t>(4 + k)];
        EXPECT_EQ(outline.GetName(), "Lamp Outline " + std::to_string(k) + " (Runtime)");
        const eng::Vec4 direction = outline.GetVector("_OutlineDirection");
        // Sixteen steps of 22.5 degrees make a full circle; k = 4 is 90 degrees, so (0, 1). The
        // tolerance is needed because the float cosine there is not exactly 0.
        EXPECT_NEAR(direction.x, std::cos(glm::radians(22.5f * k)), 1e-6f);
        EXPECT_NEAR(direction.y, std::sin(glm::radians(22.5f * k)), 1e-6f);
        EXPECT_EQ(direction.z, 0.0f);
        EXPECT_EQ(outline.GetVector("_OutlineColor"), eng::Vec4(1.0f, 0.55f, 0.08f, 1.0f));
        EXPECT_FLOAT_EQ(outline.GetFloat("_OutlineWidth"), 0.008f);
    }
    // Fixed numbers check the table independently of the formula above: cos(22.5°) is 0.9238795,
    // and sin(15 * 22.5° = 337.5°) is -0.3826834.
    EXPECT_NEAR(InspectableItem::OutlineDirections[1].x, 0.9238795f, 1e-6f);
    EXPECT_NEAR(InspectableItem::OutlineDirections[15].y, -0.3826834f, 1e-6f);

    item->SetHighlighted(true);  // again: nothing changes
    EXPECT_EQ(renderer->SharedMaterials().size(), 20u);
    item->SetHovered(false);
    EXPECT_FALSE(item->IsHighlighted());
    EXPECT_EQ(renderer->SharedMaterials(), base);
}

TEST_F(InspectableItemTest, ALeftoverOutlineIsNotTakenForBaseMaterials) {
    InspectableItem* item = MakeItem("Lamp");
    item->SetHighlighted(true);
    // Held as a copy, so that it still has its 20 entries after the outline has been switched off
    // below.
    const Materials withOutline = renderer->SharedMaterials();
    // The renderer shows 20 materials at this moment, yet the answer must be the 3 without the
    // outline.
    EXPECT_EQ(item->GetBaseMaterials(renderer), base);
    item->SetHighlighted(false);
    // The renderer got its outline back from elsewhere; switching on does not double it.
    renderer->SetSharedMaterials(withOutline);
    // If the leftover entries passed for base materials, mask and directions would be appended
    // again: 20 + 17 = 37 entries instead of 20.
    item->SetHighlighted(true);
    EXPECT_EQ(renderer->SharedMaterials(), withOutline);
    // A null renderer yields an empty list.
    EXPECT_EQ(item->GetBaseMaterials(nullptr), Materials{});
}

TEST_F(InspectableItemTest, WithoutShadersThereIsNoOutlineUntilThePickerHandsItsDefaults) {
    InspectableItem* item = MakeItem("Plain", false);
    // Without shaders the flag stays off along with the materials, so the second call below is a
    // real switch from off to on and not a repeat. The item also stays silent about it, as the
    // warning count shows.
    item->SetHighlighted(true);
    EXPECT_FALSE(item->IsHighlighted());
    EXPECT_EQ(renderer->SharedMaterials(), base);
    EXPECT_EQ(log.Count(eng::LogLevel::Warning), 0);

    item->ApplyOutlineDefaults(eng::Shader::Find("Outline"), eng::Shader::Find("Outline Mask"));
    item->SetHighlighted(true);
    EXPECT_TRUE(item->IsHighlighted());
    EXPECT_EQ(renderer->SharedMaterials().size(), 20u);
}

TEST_F(InspectableItemTest, ConfigureKeepsABlankNameAndNeverRebuildsTheOutline) {
    InspectableItem* item = MakeItem("Gun");
    const eng::Material* mask = item->OutlineMaskMaterial();
    // A name of two spaces counts as blank and leaves the default in place. MakeItem's "Gun" names
    // the game object, not the item. The materials exist by now, so handing over another shader
    // must leave the mask the same object.
    item->Configure("  ", eng::Shader::Find("Unlit"), nullptr);
    EXPECT_EQ(item->DisplayName(), "Inspectable Item");
    EXPECT_EQ(item->OutlineMaskMaterial(), mask);
    // Null shaders do not stop the new name from being taken.
    item->Configure("ShotGun", nullptr, nullptr);
    EXPECT_EQ(item->DisplayName(), "ShotGun");
    EXPECT_EQ(item->ItemName(), "ShotGun");
    EXPECT_EQ(item->Owner(), item);

    item->SetItemInfo("", "");
    EXPECT_EQ(item->ItemName(), "");
    EXPECT_EQ(item->ItemDescription(), "");
    item->SetItemDescription("Loaded.");
    EXPECT_EQ(item->ItemDescription(), "Loaded.");
}

TEST_F(InspectableItemTest, DeactivationSwitchesTheOutlineOffAndDestructionFreesItsMaterials) {
    InspectableItem* item = MakeItem("Lamp");
    item->SetHighlighted(true);
    // Switching the object off has to restore the base list by itself; SetHighlighted(false) is
    // not called here.
    item->GetGameObject().SetActive(false);
    EXPECT_EQ(renderer->SharedMaterials(), base);
    // Taken while the item still exists. A Ref turns false once its material is destroyed, where a
    // raw pointer would be left dangling and could not be tested.
    const eng::Ref<eng::Material> mask(item->OutlineMaskMaterial());
    const eng::Ref<eng::Material> outline(item->OutlineMaterials()[7]);
    eng::Destroy(&item->GetGameObject());
    Step();
    EXPECT_FALSE(mask);
    EXPECT_FALSE(outline);
}

TEST_F(InspectableItemTest, AGoneRendererIsSkipped) {
    InspectableItem* item = MakeItem("Lamp");
    // Destroys the child that holds the renderer, while the item on the root lives on.
    // Highlighting must cope with the missing renderer and still record its state.
    eng::Destroy(&renderer->GetGameObject());
    Step();
    item->SetHighlighted(true);
    EXPECT_TRUE(item->IsHighlighted());
}

TEST_F(InspectableItemTest, TheClickColliderEnclosesTheRenderersInTheItemsOwnSpace) {
    eng::GameObject* root = eng::CreateGameObject("Crate");
    // Position and scale are there to show that neither leaks into the collider. In the world the
    // box is centred at (5, 2, 0) and measures (2, 1, 0.5), while the values expected below are in
    // the root's space: (0, 1, 0) and (1, 0.5, 0.25).
    root->GetTransform().SetPosition({5.0f, 0.0f, 0.0f});
    root->GetTransform().SetLocalScale(eng::Vec3(2.0f));
    root->SetActive(false);
    eng::GameObject* model = eng::CreateGameObject("Model", &root->GetTransform());
    model->GetTransform().SetLocalPosition({0.0f, 1.0f, 0.0f});
    model->AddComponent<eng::MeshRenderer>()->SetMesh(eng::Mesh::Create("Box", eng::Primitives::Box({1.0f, 0.5f, 0.25f})));
    // An inactive collider does not count and stays as it is.
    eng::GameObject* hidden = eng::CreateGameObject("Hidden", &root->GetTransform());
    auto* inactive = hidden->AddComponent<eng::BoxCollider>();
    inactive->SetEnabled(false);
    hidden->SetActive(false);
    root->AddComponent<InspectableItem>();
    root->SetActive(true);

    auto* added = root->GetComponent<eng::BoxCollider>();
    ASSERT_NE(added, nullptr);
    ExpectVecNear(added->center, {0.0f, 1.0f, 0.0f});
    ExpectVecNear(added->size, {1.0f, 0.5f, 0.25f});
    EXPECT_FALSE(inactive->IsEnabled());
}

TEST_F(InspectableItemTest, AnExistingColliderIsSwitchedOnInsteadOfAddingOne) {
    eng::GameObject* root = eng::CreateGameObject("Crate");
    root->SetActive(false);
    auto* own = root->AddComponent<eng::BoxCollider>();
    own->SetEnabled(false);
    root->AddComponent<InspectableItem>();
    // The collider sits on the root itself, which becomes active here, so it is enabled and used;
    // the disabled one in the test above was on an inactive child and was passed over.
    root->SetActive(true);
    EXPECT_TRUE(own->IsEnabled());
    EXPECT_EQ(root->GetComponents<eng::BoxCollider>().size(), 1u);
}

TEST_F(InspectableItemTest, NoRendererNoColliderIsReported) {
    eng::GameObject* root = eng::CreateGameObject("Ghost");
    // The root is active, so the collider setup runs inside AddComponent and the warning can be
    // checked on the next line.
    root->AddComponent<InspectableItem>();
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "Inspectable item has no renderer from which to create a click collider."));
    EXPECT_EQ(root->GetComponent<eng::BoxCollider>(), nullptr);

    auto* quiet = eng::CreateGameObject("Quiet");
    quiet->SetActive(false);
    // The flag has to be cleared before activation, when it is read. The warning count then stays
    // at the 1 that "Ghost" caused.
    quiet->AddComponent<InspectableItem>()->ensureCollider = false;
    quiet->SetActive(true);
    EXPECT_EQ(log.Count(eng::LogLevel::Warning), 1);
}

TEST_F(InspectableItemTest, ADisabledItemCannotBeHovered) {
    InspectableItem* item = MakeItem("Lamp");
    EXPECT_TRUE(item->CanHover());
    item->SetEnabled(false);
    EXPECT_FALSE(item->CanHover());
}

// ---------------------------------------------------------------------------------------------
// Interaction targets

TEST_F(InspectableItemTest, AnInteractionTargetBorrowsTheOutlineOfItsItemAndRunsItsActions) {
    InspectableItem* item = MakeItem("Button");
    auto* target = item->GetGameObject().AddComponent<InteractionTarget>();
    EXPECT_EQ(target->Owner(), item) << "one hover target with its item";
    // The target has no outline of its own to show: hovering it switches the item's highlight on
    // and off.
    target->SetHovered(true);
    EXPECT_TRUE(item->IsHighlighted());
    target->SetHovered(false);
    EXPECT_FALSE(item->IsHighlighted());

    int clicks = 0;
    // The null entry is skipped and the action after it still runs, so one Interact gives 1 + 10 =
    // 11.
    target->onInteract = {[&] { ++clicks; }, nullptr, [&] { clicks += 10; }};
    EXPECT_TRUE(target->CanInteract());
    target->Interact();
    EXPECT_EQ(clicks, 11);

    // The two conditions are separate: clearing interactable stops clicks but leaves hovering
    // possible, while disabling the component ends hovering too.
    target->interactable = false;
    EXPECT_FALSE(target->CanInteract());
    EXPECT_TRUE(target->CanHover());
    target->SetEnabled(false);
    EXPECT_FALSE(target->CanHover());
}

TEST_F(InspectableItemTest, AnInteractionTargetWithoutAnItemIsItsOwnOwner) {
    auto* target = eng::CreateGameObject("Lever")->AddComponent<InteractionTarget>();
    EXPECT_EQ(target->Owner(), target);
    EXPECT_EQ(target->DisplayName(), "Interaction Target");
    target->SetHovered(true);  // nothing to light up
    target->Interact();        // no actions
    target->hoverable = false;
    EXPECT_FALSE(target->CanHover());
}
