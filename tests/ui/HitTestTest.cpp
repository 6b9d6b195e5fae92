/*
 * Checks which UI element lies under a point and which object would handle the pointer there. The
 * fixture builds a small hierarchy with two nested canvas groups and runs a frame, so that there
 * is a drawn state to hit. Tests then change groups, graphics or positions and ask again, often
 * without another frame, which separates settings that count at once from positions that count
 * once drawn. The last test leaves the engine out and checks the containment test of a single draw
 * item on bare corners.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "EngineTest.h"
#include "UiTestScene.h"
#include "ui/CanvasGroup.h"
#include "ui/EventSystem.h"

using namespace eng;
using namespace uitest;

namespace {

// Canvas
//   Background        full-screen image
//   Panel             group, image
//     Inner           group
//       OkButton      image + button
//         Label       text
//     Caption         text (not a raycast target)
class HitTestTest : public EngineTest {
protected:
    // Sizes are in canvas units around the centre at (960, 540), with y pointing up. The panel
    // spans x 560 to 1360 and y 240 to 840, and the button x 810 to 1110 and y 300 to 380.
    HitTestTest() {
        CreateGameObject("EventSystem")->AddComponent<EventSystem>();
        canvas = MakeCanvas();
        background = MakeImage("Background", &canvas->GetGameObject(), Vec2(0.0f), Vec2(1920.0f, 1080.0f));
        panelImage = MakeImage("Panel", &canvas->GetGameObject(), Vec2(0.0f), Vec2(800.0f, 600.0f));
        panel = panelImage->GetGameObject().AddComponent<CanvasGroup>();
        // Inner has a rectangle and a group but no graphic, so it can affect its children's hits
        // without appearing in a result list itself.
        GameObject* innerObject =
            &MakeRect("Inner", &panelImage->GetGameObject(), Vec2(0.5f), Vec2(0.0f), Vec2(800.0f, 600.0f))->GetGameObject();
        inner = innerObject->AddComponent<CanvasGroup>();
        button = MakeButton("OkButton", innerObject, Vec2(0.0f, -200.0f), Vec2(300.0f, 80.0f));
        label = MakeRect("Label", &button->GetGameObject(), Vec2(0.5f), Vec2(0.0f), Vec2(200.0f, 50.0f))
                    ->GetGameObject()
                    .AddComponent<Text>();
        label->SetText("取消");
        caption = MakeRect("Caption", &panelImage->GetGameObject(), Vec2(0.5f), Vec2(0.0f, 200.0f), Vec2(400.0f, 50.0f))
                      ->GetGameObject()
                      .AddComponent<Text>();
        caption->raycastTarget = false;
        Step();
    }
    EventSystem& Events() { return *EventSystem::Current(); }
    // Lists everything under a point by name, topmost first, in the order RaycastAll delivers it.
    std::vector<std::string> NamesAt(Vec2 p) {
        std::vector<UiRaycastResult> results;
        Events().RaycastAll(p, results);
        std::vector<std::string> names;
        for (const auto& r : results) names.push_back(r.gameObject->GetName());
        return names;
    }

    Canvas* canvas;
    Image* background;
    Image* panelImage;
    CanvasGroup* panel;
    CanvasGroup* inner;
    Button* button;
    Text* label;
    Text* caption;
    // The button's centre is 200 below the middle of the screen, 540 - 200 = 340, and the
    // caption's is 200 above it, 540 + 200 = 740. The label covers the button's centre too.
    const Vec2 onButton{960.0f, 340.0f};
    const Vec2 onCaption{960.0f, 740.0f};
    const Vec2 outside{100.0f, 100.0f};
};

using Names = std::vector<std::string>;

}  // namespace

TEST_F(HitTestTest, FindsTheTopMostElementAndTheObjectHandlingIt) {
    EXPECT_EQ(NamesAt(onButton), (Names{"Label", "OkButton", "Panel", "Background"}));
    const UiHit hit = Events().HitTest(onButton);
    ASSERT_NE(hit.element, nullptr);
    EXPECT_EQ(hit.element->GetName(), "Label");
    // The label is hit first but handles nothing, so the handler is found further up, on its
    // parent.
    EXPECT_EQ(hit.handler, &button->GetGameObject());
    EXPECT_TRUE(Events().IsPointerOverInteractiveElement(onButton));
}

TEST_F(HitTestTest, PlainImagesAndLabelsDoNotCountAsInteractive) {
    EXPECT_EQ(NamesAt(onCaption), (Names{"Panel", "Background"}));  // the caption is no raycast target
    const UiHit hit = Events().HitTest(onCaption);
    EXPECT_EQ(hit.element, &panelImage->GetGameObject());
    // Having an element but no handler is a normal result: the panel is hit, yet nothing on it or
    // above it reacts to the pointer.
    EXPECT_EQ(hit.handler, nullptr);
    EXPECT_FALSE(Events().IsPointerOverInteractiveElement(onCaption));
    EXPECT_EQ(NamesAt(outside), (Names{"Background"}));
    // A point beyond the left edge of the screen misses even the full-screen background.
    EXPECT_EQ(Events().HitTest(Vec2(-5.0f, 10.0f)).element, nullptr);
}

// Visibility and blocking are separate settings, so a group faded out to nothing keeps taking the
// pointer until blocksRaycasts is cleared as well.
TEST_F(HitTestTest, AGroupAtZeroAlphaStillBlocksWhileItBlocksRaycasts) {
    panel->alpha = 0.0f;
    EXPECT_EQ(NamesAt(onButton), (Names{"Label", "OkButton", "Panel", "Background"}));
    EXPECT_EQ(Events().HitTest(onButton).handler, &button->GetGameObject());
}

TEST_F(HitTestTest, ANonBlockingGroupLetsThePointerThroughToWhatLiesBehind) {
    // The flag is passed down, so the inner group drops out too although its own flag is still
    // set.
    panel->blocksRaycasts = false;
    EXPECT_EQ(NamesAt(onButton), (Names{"Background"}));
    EXPECT_EQ(Events().HitTest(onButton).handler, nullptr);
    panel->blocksRaycasts = true;
    inner->blocksRaycasts = false;  // only the inner subtree goes
    EXPECT_EQ(NamesAt(onButton), (Names{"Panel", "Background"}));
    inner->blocksRaycasts = true;
    inner->ignoreParentGroups = true;
    panel->blocksRaycasts = false;  // the inner group starts afresh below a non-blocking one
    // Panel is missing because its own group lets the pointer through, while the button and its
    // label count under the inner group alone.
    EXPECT_EQ(NamesAt(onButton), (Names{"Label", "OkButton", "Background"}));
}

TEST_F(HitTestTest, GroupAlphaMultipliesDownTheHierarchy) {
    panel->alpha = 0.5f;
    inner->alpha = 0.5f;
    // The draw list is built during the frame, so the new alphas show up in it after a step.
    // StateAt below works from the hierarchy for one object.
    Step();
    for (const UiDrawItem& item : UiSystem::Get().DrawList()) {
        const std::string& name = item.graphic->GetName();
        // Background has no group above it and stays at 1. Panel and Caption are under the panel's
        // group alone, 0.5. OkButton and Label are under both, 0.5 * 0.5 = 0.25.
        const float expected = name == "Background" ? 1.0f : name == "Panel" || name == "Caption" ? 0.5f : 0.25f;
        EXPECT_FLOAT_EQ(item.alpha, expected) << name;
    }
    EXPECT_FLOAT_EQ(CanvasGroup::StateAt(label->GetGameObject()).alpha, 0.25f);
}

// Peels the stack from the top, one means at a time: a disabled component, a cleared raycastTarget
// and an inactive object, which takes its whole subtree with it. No frame runs in between, so all
// three must count at once.
TEST_F(HitTestTest, InactiveDisabledAndNonTargetGraphicsAreSkipped) {
    label->SetEnabled(false);
    EXPECT_EQ(NamesAt(onButton), (Names{"OkButton", "Panel", "Background"}));
    button->GetComponent<Image>()->raycastTarget = false;
    EXPECT_EQ(NamesAt(onButton), (Names{"Panel", "Background"}));
    panelImage->GetGameObject().SetActive(false);
    EXPECT_EQ(NamesAt(onButton), (Names{"Background"}));
}

TEST_F(HitTestTest, ACanvasWithAHigherSortingOrderIsOnTop) {
    Canvas* popup = MakeCanvas("Popup");
    popup->sortingOrder = 5;
    // The blocker is 400x400 around the centre, so its bottom edge is at 540 - 200 = 340. The
    // tested point lies exactly on that edge, which belongs to the rectangle.
    MakeImage("Blocker", &popup->GetGameObject(), Vec2(0.0f), Vec2(400.0f, 400.0f));
    EXPECT_EQ(NamesAt(onButton).front(), "Blocker");
    popup->sortingOrder = -5;
    // The order of the canvas outranks the order inside it: with a negative value the blocker
    // falls even behind the other canvas's background.
    EXPECT_EQ(NamesAt(onButton).back(), "Blocker");
}

TEST_F(HitTestTest, ElementsShownThisFrameAreHitAtOnce) {
    // Its centre is at (960 - 800, 540 - 400) = (160, 140). It has not been drawn yet, so the hit
    // test has to work out its rectangle itself.
    GameObject* late = &MakeImage("Late", &canvas->GetGameObject(), Vec2(-800.0f, -400.0f), Vec2(50.0f))->GetGameObject();
    EXPECT_EQ(Events().HitTest(Vec2(160.0f, 140.0f)).element, late);
}

TEST_F(HitTestTest, ElementsAreHitWhereTheyWereLastDrawn) {
    // Moved on its Transform (as a tween does): the pointer finds it where the player saw it.
    button->GetTransform().SetPosition(button->GetTransform().Position() + Vec3(0.0f, 300.0f, 0.0f));
    EXPECT_EQ(Events().HitTest(onButton).handler, &button->GetGameObject());
    Step();
    // After the frame the button is drawn at y 640, and its old place shows just the panel, which
    // has no handler.
    EXPECT_EQ(Events().HitTest(onButton).handler, nullptr);
    EXPECT_EQ(Events().HitTest(onButton + Vec2(0.0f, 300.0f)).handler, &button->GetGameObject());
    // Resized through its RectTransform: that takes effect at once (its label stays).
    RectTransform::Of(button->GetGameObject())->SetSizeDelta(Vec2(0.0f));
    // The label is anchored to a single point and so keeps its 200x50 when its parent shrinks to
    // nothing.
    EXPECT_EQ(NamesAt(onButton + Vec2(0.0f, 300.0f)), (Names{"Label", "Panel", "Background"}));
}

TEST_F(HitTestTest, EmptyRectanglesAreNeverHit) {
    panelImage->GetRect()->SetSizeDelta(Vec2(0.0f));
    EXPECT_EQ(NamesAt(onCaption), (Names{"Background"}));
    // This is the very point the panel has collapsed to. Edges count as inside, so an empty
    // rectangle has to be rejected for being empty.
    EXPECT_EQ(NamesAt(Vec2(960.0f, 540.0f)), (Names{"Background"}));
}

// A drawn rectangle contains its inside and its edges, upright (either way round, as a mirrored
// parent leaves it), turned, or squashed to nothing; an upright one answers from its box first.
TEST(UiDrawItemTest, ContainsTheInsideAndEdgesHoweverTheRectangleLies) {
    const auto item = [](Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
        // Only the corners are filled in, so the answer must not depend on the graphic or on other
        // fields.
        UiDrawItem drawn;
        const Vec2 corners[4] = {a, b, c, d};
        std::copy(corners, corners + 4, drawn.corners);
        return drawn;
    };
    const float s = std::sqrt(0.5f);
    const UiDrawItem upright = item({10, 20}, {10, 60}, {110, 60}, {110, 20});
    // Starts at the opposite corner, so the first corner holds the larger x and y. A box test that
    // takes the first corner as the minimum would reject every point.
    const UiDrawItem mirrored = item({110, 60}, {110, 20}, {10, 20}, {10, 60});
    // The corners lie about 7.07 from the centre, so a point is inside while |x| + |y| stays
    // within 7.07. (7, 0) passes; (6, 6) sums to 12 and fails, although it is within the
    // surrounding box.
    const UiDrawItem turned = item({0, -10 * s}, {-10 * s, 0}, {0, 10 * s}, {10 * s, 0});  // a diamond
    const UiDrawItem flat = item({10, 20}, {10, 20}, {110, 20}, {110, 20});
    struct Case {
        const char* label;
        // Held by reference, so the items above have to outlive the table.
        const UiDrawItem& drawn;
        Vec2 point;
        bool inside;
    };
    const Case cases[] = {
        {"upright middle", upright, {60, 40}, true},     {"upright left edge", upright, {10, 40}, true},
        {"upright corner", upright, {110, 60}, true},     {"upright left of it", upright, {9.99f, 40}, false},
        {"upright right of it", upright, {110.01f, 40}, false}, {"upright below", upright, {60, 19.99f}, false},
        {"upright above", upright, {60, 60.01f}, false},  {"mirrored middle", mirrored, {60, 40}, true},
        {"mirrored edge", mirrored, {110, 25}, true},      {"mirrored outside", mirrored, {111, 40}, false},
        {"turned middle", turned, {0, 0}, true},           {"turned within its box, off it", turned, {6, 6}, false},
        {"turned near a point", turned, {7, 0}, true},     {"flat", flat, {60, 20}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.drawn.Contains(c.point), c.inside) << c.label;
}
