/*
 * Checks that activating one setup component equips a shotgun with focus, hover, click collider
 * and shell state. The fixture provides a tagged camera and a gun whose mesh sits on a child. One
 * test starts from a bare gun and follows it through a focus and back; the other starts from a gun
 * that already carries some of the parts and runs the setup from a different object. The setup's
 * fields are filled in before its object is activated.
 */
#include <gtest/gtest.h>

#include "EngineTest.h"
#include "ExpectVec.h"
#include "interaction/FocusableObject.h"
#include "interaction/InspectableItem.h"
#include "shotgun/ShotGunFocusInteraction.h"
#include "shotgun/ShotGunState.h"
#include "physics/BoxCollider.h"
#include "render/Camera.h"
#include "render/Mesh.h"
#include "render/MeshRenderer.h"
#include "render/Primitives.h"
#include "render/Shader.h"

namespace {

class ShotGunFocusInteractionTest : public EngineTest {
protected:
    ShotGunFocusInteractionTest() {
        eng::GameObject* eye = eng::CreateGameObject("Eye");
        // The tag is how the camera gets found: no test hands it to the setup, yet the first one
        // expects it in playerCamera.
        eye->SetTag("MainCamera");
        camera = eye->AddComponent<eng::Camera>();
        gun = eng::CreateGameObject("ShotGun");
        gun->GetTransform().SetPosition({0.0f, 0.8f, 1.0f});
        eng::GameObject* barrel = eng::CreateGameObject("Barrel", &gun->GetTransform());
        // The size comes back in the first test as the size of the click collider, since the gun
        // has no other mesh.
        barrel->AddComponent<eng::MeshRenderer>()->SetMesh(eng::Mesh::Create("Barrel", eng::Primitives::Box({0.1f, 0.1f, 0.8f})));
    }
    eng::Camera* camera = nullptr;
    eng::GameObject* gun = nullptr;
};

}  // namespace

TEST_F(ShotGunFocusInteractionTest, EquipsTheShotgunForFocusHoverClicksAndShells) {
    // Inactive until the fields below are set, because the setup does its work on activation.
    gun->SetActive(false);
    auto* setup = gun->AddComponent<ShotGunFocusInteraction>();
    setup->outlineShader = eng::Shader::Find("Outline");
    setup->outlineMaskShader = eng::Shader::Find("Outline Mask");
    setup->focusDistance = 1.0f;
    setup->focusScale = eng::Vec3(1.0f);
    gun->SetActive(true);

    auto* focus = gun->GetComponent<FocusableObject>();
    ASSERT_NE(focus, nullptr);
    EXPECT_TRUE(focus->ShowFocusActions());
    EXPECT_EQ(focus->playerCamera.Get(), camera);
    EXPECT_EQ(focus->Target(), &gun->GetTransform());
    EXPECT_FLOAT_EQ(focus->focusDistance, 1.0f);

    auto* item = gun->GetComponent<InspectableItem>();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->DisplayName(), "ShotGun");
    EXPECT_TRUE(item->HasOutline());
    auto* collider = gun->GetComponent<eng::BoxCollider>();
    ASSERT_NE(collider, nullptr);
    ExpectVecNear(collider->size, {0.1f, 0.1f, 0.8f});
    EXPECT_EQ(gun->GetComponents<eng::BoxCollider>().size(), 1u) << "the item's own click collider serves";
    EXPECT_NE(gun->GetComponent<ShotGunState>(), nullptr);

    // The resting pose is the one the scene placed it at.
    focus->SetFocused(true);
    // 30 frames of 1/60 s give half a second to move to the camera and, below, as long to return.
    engine.StepFrames(30, 1.0f / 60.0f);
    focus->SetFocused(false);
    engine.StepFrames(30, 1.0f / 60.0f);
    ExpectVecNear(gun->GetTransform().Position(), {0.0f, 0.8f, 1.0f});
}

TEST_F(ShotGunFocusInteractionTest, ReusesWhatTheShotgunAlreadyCarriesAndCanSitElsewhere) {
    auto* state = gun->AddComponent<ShotGunState>();
    auto* item = gun->AddComponent<InspectableItem>();
    item->displayName = "Old Gun";
    eng::GameObject* rig = eng::CreateGameObject("Rig");
    rig->SetActive(false);
    auto* remote = rig->AddComponent<ShotGunFocusInteraction>();
    // The parts must end up on this object and not on the rig that carries the setup, which is
    // what the last two checks tell apart.
    remote->shotGun = &gun->GetTransform();
    remote->itemDisplayName = "";
    rig->SetActive(true);
    EXPECT_EQ(gun->GetComponent<ShotGunState>(), state);
    EXPECT_EQ(gun->GetComponent<InspectableItem>(), item);
    EXPECT_EQ(item->DisplayName(), "Old Gun");
    EXPECT_NE(gun->GetComponent<FocusableObject>(), nullptr);
    EXPECT_EQ(rig->GetComponent<FocusableObject>(), nullptr);
}
