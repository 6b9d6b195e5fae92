// The UI pass walks again only the canvases where something changed: each change after a quiet
// frame must show, and the draw list must be what a walk of every canvas makes.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "EngineTest.h"
#include "UiTestScene.h"
#include "ui/EventSystem.h"

using namespace eng;
using namespace uitest;

namespace {

using Names = std::vector<std::string>;

// Two overlay canvases side by side, and a label canvas in the scene under a plain holder.
//   Left    A1
//   Right   B1 (B3 under it), B2 (text)
//   Holder  Tag (world space)  T1
class CanvasWalkTest : public EngineTest {
protected:
    CanvasWalkTest() {
        left = MakeCanvas("Left");
        a1 = MakeImage("A1", &left->GetGameObject(), Vec2(-300.0f, 0.0f), Vec2(100.0f));
        right = MakeCanvas("Right");
        b1 = MakeImage("B1", &right->GetGameObject(), Vec2(300.0f, 0.0f), Vec2(100.0f));
        // B3 hangs under B1 rather than under the canvas, so changes to B1 can be checked for
        // their effect on a child.
        b3 = MakeImage("B3", &b1->GetGameObject(), Vec2(0.0f), Vec2(20.0f));
        b2 = MakeRect("B2", &right->GetGameObject(), Vec2(0.5f), Vec2(300.0f, 200.0f), Vec2(300.0f, 50.0f))
                 ->GetGameObject()
                 .AddComponent<Text>();
        b2->SetText("B");
        // Holder has no canvas of its own, so moving it changes the Tag canvas from outside any
        // canvas.
        holder = CreateGameObject("Holder");
        GameObject* tag = CreateGameObject("Tag", &holder->GetTransform());
        tag->AddComponent<RectTransform>()->SetSizeDelta(Vec2(100.0f));
        tag->AddComponent<Canvas>()->renderMode = CanvasRenderMode::WorldSpace;
        t1 = MakeImage("T1", tag, Vec2(0.0f), Vec2(50.0f));
        // Lets the new objects settle into the draw list, which the tests read before their first
        // own change.
        Step(2);
    }

    // Every item as drawn: its canvas, graphic, corners and alpha.
    static Names Drawn() {
        // One line of text per item, in draw order, so that two whole lists can be compared and a
        // mismatch printed readably. Corners are rounded to whole units, which hides differences
        // smaller than that.
        Names lines;
        for (const UiDrawItem& item : UiSystem::Get().DrawList()) {
            std::string line = item.canvas->GetName() + "/" + item.graphic->GetName();
            for (const Vec2& c : item.corners) line += " " + std::to_string(std::lround(c.x)) + "," + std::to_string(std::lround(c.y));
            lines.push_back(line + " a" + std::to_string(item.alpha));
        }
        return lines;
    }
    // Order and canvas only, for the cases about depth. A graphic comes before its children, and
    // siblings follow their sibling order.
    static Names Graphics() {
        Names names;
        for (const UiDrawItem& item : UiSystem::Get().DrawList())
            names.push_back(item.canvas->GetName() + "/" + item.graphic->GetName());
        return names;
    }
    // Null means the graphic is not drawn. The pointer leads into the system's own list, so use it
    // at once and look it up again after a Step or a change.
    static const UiDrawItem* ItemOf(const Graphic* graphic) {
        for (const UiDrawItem& item : UiSystem::Get().DrawList())
            if (item.graphic == graphic) return &item;
        return nullptr;
    }

    Canvas* left;
    Canvas* right;
    Image* a1;
    Image* b1;
    Image* b3;
    Text* b2;
    GameObject* holder;
    Image* t1;
};

}  // namespace

TEST_F(CanvasWalkTest, EachChangeAfterAQuietFrameShowsAsAWalkOfEveryCanvasWouldShowIt) {
    // The cases fill in `b4` and `textVersion` as they run, and later lambdas read them by
    // reference, so both must outlive the array.
    Image* b4 = nullptr;
    std::uint64_t textVersion = 0;
    // The holder case compares against this corner, so it has to be read before any case runs.
    const Vec2 tagCorner = ItemOf(t1)->corners[0];
    struct Case {
        const char* change;
        std::function<void()> apply;
        std::function<bool()> seen;
    };
    // The cases run in this order on one scene and build on each other: B4 is destroyed only after
    // it is made, and the expected lists include the earlier moves. In the first, B1's centre is
    // at 960 + 300 = 1260, so a width of 200 puts its left edge at 1160. Disabling B1 hides only
    // its own graphic, so B3 must still be drawn, whereas switching an object off removes it
    // altogether.
    const Case cases[] = {
        {"a rectangle resized", [&] { b1->GetRect()->SetSizeDelta(Vec2(200.0f)); },
         [&] { return ItemOf(b1)->corners[0].x == 960.0f + 300.0f - 100.0f; }},
        {"a child switched off", [&] { b3->GetGameObject().SetActive(false); }, [&] { return !ItemOf(b3); }},
        {"a child switched on", [&] { b3->GetGameObject().SetActive(true); }, [&] { return ItemOf(b3) != nullptr; }},
        {"a graphic disabled", [&] { b1->SetEnabled(false); }, [&] { return !ItemOf(b1) && ItemOf(b3); }},
        {"a graphic enabled", [&] { b1->SetEnabled(true); }, [&] { return ItemOf(b1) != nullptr; }},
        {"siblings reordered", [&] { b2->GetTransform().SetSiblingIndex(0); },
         [&] { return Graphics() == Names{"Tag/T1", "Left/A1", "Right/B2", "Right/B1", "Right/B3"}; }},
        {"a child moved to the other canvas", [&] { b3->GetTransform().SetParent(&left->GetTransform(), false); },
         [&] { return ItemOf(b3) && ItemOf(b3)->canvas == left; }},
        {"an image made", [&] { b4 = MakeImage("B4", &right->GetGameObject(), Vec2(0.0f), Vec2(10.0f)); },
         [&] { return ItemOf(b4) && ItemOf(b4)->canvas == right; }},
        {"an image destroyed", [&] { Destroy(&b4->GetGameObject()); },
         [&] { return Graphics() == Names{"Tag/T1", "Left/A1", "Left/B3", "Right/B2", "Right/B1"}; }},
        {"a text changed", [&] { textVersion = b2->GeometryVersion(), b2->SetText("BBBB"); },
         [&] { return b2->GeometryVersion() > textVersion; }},
        {"the holder above a scene canvas moved", [&] { holder->GetTransform().SetPosition({0.0f, 2.0f, 0.0f}); },
         [&] { return ItemOf(t1)->corners[0].y == tagCorner.y + 2.0f; }},
        {"a sorting order raised", [&] { left->sortingOrder = 1; },
         [&] { return Graphics() == Names{"Tag/T1", "Right/B2", "Right/B1", "Left/A1", "Left/B3"}; }},
        {"a canvas put in the scene", [&] { right->renderMode = CanvasRenderMode::WorldSpace; },
         [&] { return Graphics() == Names{"Tag/T1", "Right/B2", "Right/B1", "Left/A1", "Left/B3"} && ItemOf(b1)->canvas == right; }},
        {"a canvas put under another", [&] { t1->GetTransform().GetParent()->SetParent(&left->GetTransform(), false); },
         [&] { return ItemOf(t1) && ItemOf(t1)->canvas == left; }},
        {"and out again", [&] { t1->GetTransform().GetParent()->SetParent(&holder->GetTransform(), false); },
         [&] { return ItemOf(t1) && ItemOf(t1)->canvas->GetName() == "Tag"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        // Clears whatever the previous case left marked. Without it, a leftover mark could cause
        // the walk that this change has to cause by itself.
        Step();  // a quiet frame first
        c.apply();
        Step();
        EXPECT_TRUE(c.seen());
        // Copied to strings before Refresh rebuilds the list; comparing the live list would
        // compare it with itself.
        const Names walked = Drawn();
        UiSystem::Get().Refresh();
        EXPECT_EQ(walked, Drawn());
    }
}

// Hit tests between passes see a marked change at once, whichever canvas it is on.
TEST_F(CanvasWalkTest, AMarkedChangeShowsInTheDrawListBeforeTheFramesPass) {
    // One image from each overlay canvas, so that a change on either of them is seen.
    for (Image* image : {a1, b1}) {
        SCOPED_TRACE(image->GetName());
        // There is no Step after this: reading the draw list must itself pick up the resize, here
        // from 100 to 140.
        image->GetRect()->SetSizeDelta(Vec2(image->GetRect()->SizeDelta().x + 40.0f));
        const UiDrawItem* item = ItemOf(image);
        ASSERT_NE(item, nullptr);
        // Corners 0 and 2 are diagonal, so the difference of their x is the drawn width.
        EXPECT_EQ(item->corners[2].x - item->corners[0].x, image->GetRect()->SizeDelta().x);
    }
}

// Hit tests keep what lies under the point until the draw list or the point changes; flags and
// groups are still read afresh.
TEST_F(CanvasWalkTest, HitTestsAtAStillPointSeeWhatChangedUnderIt) {
    CreateGameObject("EventSystem")->AddComponent<EventSystem>();
    // B1 runs from 1210 to 1310 at first, so x = 1340 lies 30 to its right. Grown to 200 it runs
    // from 1160 to 1360 and covers the point.
    const Vec2 spot(960.0f + 300.0f + 80.0f, 540.0f);  // just right of B1
    // Asks again on each call with the same point, which is the situation in which a kept answer
    // could be out of date.
    auto hit = [&] { return EventSystem::Current()->HitTest(spot).element; };
    // The new EventSystem gets a frame before the first query.
    Step();
    EXPECT_EQ(hit(), nullptr);
    struct Case {
        const char* change;
        std::function<void()> apply;
        bool stepFirst;  // unmarked changes show after the frame's pass
        GameObject* expected;
    };
    // Each case starts from the scene the last one left. The tween case moves B1's centre to 960 -
    // 300 = 660, clear of the point. B3 is then placed on the point by its world position,
    // although its parent is elsewhere. Clearing the raycast flag leaves the image drawn but takes
    // it out of the hit test.
    const Case cases[] = {
        {"the image grown under the point", [&] { b1->GetRect()->SetSizeDelta(Vec2(200.0f)); }, false, &b1->GetGameObject()},
        {"its raycast flag cleared", [&] { b1->raycastTarget = false; }, false, nullptr},
        {"its raycast flag set", [&] { b1->raycastTarget = true; }, false, &b1->GetGameObject()},
        {"moved away by a tween", [&] { b1->GetTransform().SetLocalPosition({-300.0f, 0.0f, 0.0f}); }, true, nullptr},
        {"the child moved under the point", [&] { b3->GetTransform().SetPosition({spot.x, spot.y, 0.0f}); }, true,
         &b3->GetGameObject()},
        {"the child switched off", [&] { b3->GetGameObject().SetActive(false); }, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        c.apply();
        if (c.stepFirst) Step();
        EXPECT_EQ(hit(), c.expected);
        // A further frame with no change must not alter the answer.
        Step();
        EXPECT_EQ(hit(), c.expected);
    }
}
