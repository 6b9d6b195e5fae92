/*
 * Checks the shop's refresh button: the price it displays, the refresh request a click publishes,
 * and its hover and collider handling. A test builds the button with MakeButton, and in two tests
 * a run state stands beside it. The label is compared straight after each change, with no frame
 * stepped between, so price changes have to reach it at once. A click is judged by the published
 * event alone, since the click test has no run state to carry it out.
 */
#include <gtest/gtest.h>

#include "EventLog.h"
#include "ExpectVec.h"
#include "ItemTestScene.h"
#include "items/ShopRefreshButton.h"
#include "physics/BoxCollider.h"
#include "render/Mesh.h"
#include "render/Primitives.h"
#include "ui/Canvas.h"
#include "ui/Text.h"

namespace {

using Types = std::vector<std::string>;

class ShopRefreshButtonTest : public ItemTest {
protected:
    // The root stays inactive while it is assembled, so goldCost and priceText are already set
    // when the button is activated and the label can show its price at once.
    ShopRefreshButton* MakeButton(int goldCost) {
        eng::GameObject* root = eng::CreateGameObject("RefreshButton");
        root->SetActive(false);
        eng::GameObject* model = eng::CreateGameObject("Model", &root->GetTransform());
        model->AddComponent<eng::MeshRenderer>()->SetMesh(eng::Mesh::Create("Key", eng::Primitives::Box({0.2f, 0.05f, 0.1f})));
        auto* item = root->AddComponent<InspectableItem>();
        // The item makes no collider of its own here, so the one found in the hover test is the
        // button's work.
        item->ensureCollider = false;
        item->outlineShader = eng::Shader::Find("Outline");
        item->outlineMaskShader = eng::Shader::Find("Outline Mask");
        eng::GameObject* labelObject = eng::CreateGameObject("Price", &root->GetTransform());
        labelObject->AddComponent<eng::Canvas>()->renderMode = eng::CanvasRenderMode::WorldSpace;
        label = labelObject->AddComponent<eng::Text>();
        auto* button = root->AddComponent<ShopRefreshButton>();
        button->goldCost = goldCost;
        button->priceText = label;
        root->SetActive(true);
        return button;
    }
    eng::Text* label = nullptr;
};

}  // namespace

// With its own price of 2, the label goes 2, then 0 while refreshes are free, then 2 again once
// the level is completed.
TEST_F(ShopRefreshButtonTest, ShowsThePriceInForceAndFollowsFreeRefreshes) {
    GameGlobalManager* run = CreateTable();
    ShopRefreshButton* button = MakeButton(2);
    EXPECT_EQ(label->GetText(), "2");
    run->EnableFreeShopRefreshForCurrentLevel();
    EXPECT_EQ(label->GetText(), "0");
    run->CompleteCurrentLevel();
    EXPECT_EQ(label->GetText(), "2") << "its own price, whatever the event carries";
    (void)button;
}

TEST_F(ShopRefreshButtonTest, WithoutARunStateItShowsItsOwnPriceAndFindsOneMadeLater) {
    // A negative price is displayed as 0, not as -3.
    MakeButton(-3);
    EXPECT_EQ(label->GetText(), "0");
    GameGlobalManager* run = CreateTable();
    run->EnableFreeShopRefreshForCurrentLevel();
    EXPECT_EQ(label->GetText(), "0");
}

TEST_F(ShopRefreshButtonTest, AClickAsksForARefreshAtTheButtonsPrice) {
    ShopRefreshButton* button = MakeButton(1);
    EventLog events;
    EXPECT_TRUE(button->CanInteract());
    button->Interact();
    EXPECT_EQ(events.Of("ShopRefreshRequestedEvent"),
              (Types{R"({"type":"ShopRefreshRequestedEvent","Source":"RefreshButton","GoldCost":1})"}));
    EXPECT_EQ(button->Owner(), button);
    EXPECT_EQ(button->DisplayName(), "Refresh Shop");
}

TEST_F(ShopRefreshButtonTest, HoverLightsItsItemAndItGetsAClickCollider) {
    ShopRefreshButton* button = MakeButton(1);
    auto* item = button->GetComponent<InspectableItem>();
    button->SetHovered(true);
    EXPECT_TRUE(item->IsHighlighted());
    // Switching the object off has to end the highlight by itself, as SetHovered(false) is not
    // called.
    button->GetGameObject().SetActive(false);
    EXPECT_FALSE(item->IsHighlighted());
    auto* collider = button->GetComponent<eng::BoxCollider>();
    ASSERT_NE(collider, nullptr);
    // The expected size is that of the Box mesh given to the model child, so the collider is
    // fitted to a renderer below the root.
    ExpectVecNear(collider->size, {0.2f, 0.05f, 0.1f});
}

TEST_F(ShopRefreshButtonTest, WithoutAnyRendererNoColliderIsMadeAndItIsReported) {
    auto* button = eng::CreateGameObject("Bare")->AddComponent<ShopRefreshButton>();
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "Shop refresh button has no renderer from which to create a click collider."));
    EXPECT_EQ(button->GetComponent<eng::BoxCollider>(), nullptr);
    button->SetEnabled(false);
    EXPECT_FALSE(button->CanHover());
    EXPECT_FALSE(button->CanInteract());
}
