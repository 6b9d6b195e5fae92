/*
 * Checks that fades of a canvas group and of a graphic start from the current alpha, touch nothing
 * but alpha, and end when they complete, are killed by target or lose their target.
 */
#include <gtest/gtest.h>

#include "EngineTest.h"
#include "tween/TweenSystem.h"
#include "ui/Canvas.h"
#include "ui/CanvasGroup.h"
#include "ui/Image.h"
#include "ui/UiTweens.h"

namespace {

class UiTweensTest : public EngineTest {
protected:
    // Runs after the EngineTest base is built, so objects can already be created here.
    eng::GameObject* panel = [] {
        eng::GameObject* canvas = eng::CreateGameObject("Canvas");
        canvas->AddComponent<eng::Canvas>();
        return eng::CreateGameObject("Panel", &canvas->GetTransform());
    }();
};

}  // namespace

TEST_F(UiTweensTest, AGroupFadesFromItsCurrentAlphaAndStopsWithTheGroup) {
    auto* group = panel->AddComponent<eng::CanvasGroup>();
    group->alpha = 0.0f;
    eng::Tween fade = eng::FadeAlpha(*group, 1.0f, 0.5f);
    StepSeconds(0.25f + FrameDelta);  // the tween starts the frame after it is made
    EXPECT_NEAR(group->alpha, 0.5f, 0.05f);
    StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    EXPECT_TRUE(fade.IsComplete());

    eng::Tween again = eng::FadeAlpha(*group, 0.0f, 1.0f);
    // Exactly one: the first fade has completed and no longer counts among the group's tweens.
    EXPECT_EQ(eng::Tweens().KillTweensOf(*group), 1);
    EXPECT_FALSE(again.IsActive());
}

TEST_F(UiTweensTest, AGraphicFadeChangesOnlyItsAlpha) {
    auto* image = panel->AddComponent<eng::Image>();
    image->SetColor({0.2f, 0.4f, 0.6f, 1.0f});
    eng::FadeAlpha(*image, 0.0f, 0.2f);
    StepSeconds(0.5f);
    EXPECT_EQ(image->Color(), eng::Vec4(0.2f, 0.4f, 0.6f, 0.0f));
    eng::Tween fade = eng::FadeAlpha(*image, 1.0f, 1.0f);
    // Destroyed with most of the one-second fade still to go, so the tween cannot have ended by
    // completing.
    eng::Destroy(panel);
    StepSeconds(0.2f);
    EXPECT_FALSE(fade.IsActive());  // stopped with its graphic
}
