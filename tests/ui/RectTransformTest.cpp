/*
 * Checks how anchors, offsets, pivots and the canvas scale become rectangles in window pixels.
 * Most results can be read straight after a setter, but a change of the window or of a canvas
 * setting needs a frame first, which Resize includes. World rectangles are given as left, bottom,
 * width and height, with y pointing up.
 */
#include <gtest/gtest.h>

#include "EngineTest.h"
#include "UiTestScene.h"

using namespace eng;
using namespace uitest;

namespace {

class RectTransformTest : public EngineTest {
protected:
    // The canvas takes its scale from the screen during a frame, so the step belongs to the
    // resize; without it the old scale would still be in force.
    void Resize(int width, int height) {
        engine.GetScreen().width = width;
        engine.GetScreen().height = height;
        Step();
    }
};

// Compares with a tolerance, since scales such as 2/3 cannot be represented exactly and leave
// small rounding errors.
void ExpectRect(const UiRect& actual, const UiRect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-2);
    EXPECT_NEAR(actual.y, expected.y, 1e-2);
    EXPECT_NEAR(actual.width, expected.width, 1e-2);
    EXPECT_NEAR(actual.height, expected.height, 1e-2);
}

}  // namespace

TEST_F(RectTransformTest, CanvasScalesTheReferenceResolutionToTheWindow) {
    Canvas* canvas = MakeCanvas();
    // A 200x100 panel pinned 20 units in from the top-right corner.
    RectTransform* corner = MakeRect("Corner", &canvas->GetGameObject(), Vec2(1.0f), Vec2(-120.0f, -70.0f), Vec2(200.0f, 100.0f));
    Step();
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 1.0f);
    // The centre is at (1920 - 120, 1080 - 70) = (1800, 1010). Taking off half the size gives the
    // lower left corner (1700, 960).
    ExpectRect(corner->WorldRect(), {1700.0f, 960.0f, 200.0f, 100.0f});

    Resize(1280, 720);  // same shape, two thirds the size: everything shrinks with it
    EXPECT_NEAR(canvas->ScaleFactor(), 2.0f / 3.0f, 1e-6);
    ExpectRect(canvas->GetComponent<RectTransform>()->WorldRect(), {0.0f, 0.0f, 1280.0f, 720.0f});
    ExpectRect(corner->WorldRect(), {1700.0f * 2 / 3, 640.0f, 200.0f * 2 / 3, 100.0f * 2 / 3});

    Resize(2400, 1080);  // a wider phone: the height rules, the corner follows the right edge
    EXPECT_NEAR(canvas->ScaleFactor(), 1.0f, 1e-6);
    // At scale 1 the canvas is now 2400 units wide, so the panel's left edge is at 2400 - 220 =
    // 2180, still 20 from the right.
    ExpectRect(corner->WorldRect(), {2180.0f, 960.0f, 200.0f, 100.0f});

    canvas->matchWidthOrHeight = 0.0f;  // follow the width instead
    Step();
    // The width alone now sets the scale, 2400 / 1920 = 1.25. The setting is a plain field, so it
    // takes a frame to show.
    EXPECT_NEAR(canvas->ScaleFactor(), 1.25f, 1e-5);
}

TEST_F(RectTransformTest, StretchedChildCoversItsParentAtEveryWindowSize) {
    Canvas* canvas = MakeCanvas();
    GameObject* overlay = CreateGameObject("Overlay", &canvas->GetTransform());
    overlay->AddComponent<RectTransform>()->Stretch();
    Step();
    ExpectRect(RectTransform::Of(*overlay)->WorldRect(), {0.0f, 0.0f, 1920.0f, 1080.0f});
    // This window has another shape than the reference, so the overlay fits only if it follows the
    // canvas's own changed size and not just its scale.
    Resize(1000, 600);
    ExpectRect(RectTransform::Of(*overlay)->WorldRect(), {0.0f, 0.0f, 1000.0f, 600.0f});
    EXPECT_EQ(RectTransform::Of(*overlay)->OffsetMin(), Vec2(0.0f));
    EXPECT_EQ(RectTransform::Of(*overlay)->OffsetMax(), Vec2(0.0f));
}

TEST_F(RectTransformTest, OffsetsMoveTheEdgesOfAStretchedRect) {
    Canvas* canvas = MakeCanvas();
    RectTransform* panel = MakeRect("Panel", &canvas->GetGameObject(), Vec2(0.0f), Vec2(0.0f), Vec2(0.0f));
    // Moving the anchors to opposite corners ties the edges to the parent's edges. Offsets then
    // count from those: the width loses 10 + 30 = 40 and the height 20 + 40 = 60.
    panel->SetAnchors(Vec2(0.0f), Vec2(1.0f));
    panel->SetOffsetMin(Vec2(10.0f, 20.0f));
    panel->SetOffsetMax(Vec2(-30.0f, -40.0f));
    ExpectRect(panel->WorldRect(), {10.0f, 20.0f, 1920.0f - 40.0f, 1080.0f - 60.0f});
    // Reading both back shows that setting one corner left the other where it was.
    EXPECT_EQ(panel->OffsetMin(), Vec2(10.0f, 20.0f));
    EXPECT_EQ(panel->OffsetMax(), Vec2(-30.0f, -40.0f));
    // A child in the middle of the panel, with the pivot at its bottom-left corner.
    RectTransform* child = MakeRect("Child", &panel->GetGameObject(), Vec2(0.5f), Vec2(0.0f), Vec2(100.0f, 50.0f));
    // The anchored position places the pivot, so with the pivot at the lower left that corner
    // moves to the panel's middle: 10 + 940 = 950 and 20 + 510 = 530.
    child->SetPivot(Vec2(0.0f));
    ExpectRect(child->WorldRect(), {10.0f + 1880.0f / 2, 20.0f + 1020.0f / 2, 100.0f, 50.0f});
}

TEST_F(RectTransformTest, ACopyMovedDownByItsHeightSitsBelowTheOriginal) {
    Canvas* canvas = MakeCanvas();
    RectTransform* original = MakeRect("Reward3", &canvas->GetGameObject(), Vec2(0.5f), Vec2(0.0f, -100.0f), Vec2(300.0f, 80.0f));
    GameObject* copy = Instantiate(original->GetGameObject(), &canvas->GetTransform());
    RectTransform* rect = RectTransform::Of(*copy);
    ASSERT_NE(rect, original);
    EXPECT_EQ(rect->AnchoredPosition(), Vec2(0.0f, -100.0f));
    EXPECT_EQ(rect->Size(), Vec2(300.0f, 80.0f));
    // Moves the copy down by 80 + 16 = 96. The original's lower edge is at 540 - 100 - 40 = 400
    // and the copy's upper edge at 540 - 196 + 40 = 384, which leaves the gap of 16.
    rect->SetAnchoredPosition(original->AnchoredPosition() - Vec2(0.0f, original->Rect().height + 16.0f));
    EXPECT_NEAR(original->WorldRect().y - (rect->WorldRect().y + rect->WorldRect().height), 16.0f, 1e-3);
}

TEST_F(RectTransformTest, AWorldPositionSetOnTheTransformIsKept) {
    Canvas* canvas = MakeCanvas();
    RectTransform* icon = MakeRect("Icon", &canvas->GetGameObject(), Vec2(0.5f), Vec2(200.0f, 0.0f), Vec2(40.0f));
    RectTransform* tag = MakeRect("Tag", &canvas->GetGameObject(), Vec2(0.5f), Vec2(0.0f, 80.0f), Vec2(20.0f));
    Vec3 p = tag->GetTransform().Position();
    p.x = icon->GetTransform().Position().x;  // the tag takes the icon's world x
    tag->GetTransform().SetPosition(p);
    // The move is carried back into the anchored position at once. If it stayed on the transform
    // alone, the next layout would put the tag back at its old x.
    EXPECT_EQ(tag->AnchoredPosition(), Vec2(200.0f, 80.0f));
    Step();
    EXPECT_FLOAT_EQ(tag->GetTransform().Position().x, 960.0f + 200.0f);
    Resize(1280, 720);
    // Since the move is stored in canvas units, it scales with the window: 1160 * 2 / 3 is about
    // 773.3.
    EXPECT_NEAR(tag->GetTransform().Position().x, (960.0f + 200.0f) * 2 / 3, 1e-3);
}

TEST_F(RectTransformTest, PointTestsFollowScaleAndRotation) {
    Canvas* canvas = MakeCanvas();
    RectTransform* box = MakeRect("Box", &canvas->GetGameObject(), Vec2(0.5f), Vec2(0.0f), Vec2(200.0f, 20.0f));
    EXPECT_TRUE(box->ContainsWorldPoint(Vec2(960.0f + 90.0f, 540.0f)));
    // A quarter turn about z stands the box upright: it now reaches 100 up and down but just 10 to
    // each side.
    box->GetTransform().SetLocalRotation(Euler(0.0f, 0.0f, 90.0f));
    EXPECT_FALSE(box->ContainsWorldPoint(Vec2(960.0f + 90.0f, 540.0f)));
    EXPECT_TRUE(box->ContainsWorldPoint(Vec2(960.0f, 540.0f + 90.0f)));
    box->GetTransform().SetLocalRotation(QuatIdentity);
    box->GetTransform().SetLocalScale(Vec3(0.5f));
    // At half scale the box reaches 50 to each side, so 90 falls outside and 45 inside. No frame
    // runs here, so the test must use the transform as it is now.
    EXPECT_FALSE(box->ContainsWorldPoint(Vec2(960.0f + 90.0f, 540.0f)));
    EXPECT_TRUE(box->ContainsWorldPoint(Vec2(960.0f + 45.0f, 540.0f)));
}
