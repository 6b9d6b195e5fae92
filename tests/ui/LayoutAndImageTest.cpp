/*
 * Checks how layout groups place their children, how images and sprites turn settings into
 * rectangles and pixels, and in what order the UI is drawn. Layout results are read as world
 * positions after a frame or a forced canvas update, while image rectangles are asked for directly
 * and need neither. Sprites are also tested apart from the scene, including those painted on
 * demand from a waiting list that all sprites share. The last test changes one setting at a time
 * and expects the following frame to show it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "EngineTest.h"
#include "UiTestScene.h"
#include "ui/CanvasGroup.h"
#include "ui/LayoutGroup.h"
#include "ui/Sprite.h"

using namespace eng;
using namespace uitest;

namespace {

// Holds the canvas and the icons a test creates. Icons are found by creation order, so index 0 is
// the first child of the row or column.
class LayoutAndImageTest : public EngineTest {
protected:
    LayoutAndImageTest() { canvas = MakeCanvas(); }

    // A 300x60 row at the centre of the screen with three 50x50 icons.
    HorizontalLayoutGroup* MakeRow() {
        RectTransform* row = MakeRect("Row", &canvas->GetGameObject(), Vec2(0.5f), Vec2(0.0f), Vec2(300.0f, 60.0f));
        auto* group = row->GetGameObject().AddComponent<HorizontalLayoutGroup>();
        // The starting position does not matter, because the layout group overwrites it. The icons
        // are appended, so a second row in one test would begin at index 3.
        for (int i = 0; i < 3; ++i) icons.push_back(MakeImage("Icon", &row->GetGameObject(), Vec2(0.0f), Vec2(50.0f)));
        return group;
    }
    // Gives the centre of the icon, which is why the expected values add half an icon's size to
    // its left edge. The value is current only after a layout pass.
    float IconX(int i) const { return icons[static_cast<std::size_t>(i)]->GetTransform().Position().x; }
    float IconY(int i) const { return icons[static_cast<std::size_t>(i)]->GetTransform().Position().y; }

    Canvas* canvas;
    std::vector<Image*> icons;
};

}  // namespace

TEST_F(LayoutAndImageTest, ARowPlacesIconsOneAfterAnotherByAlignment) {
    HorizontalLayoutGroup* row = MakeRow();
    row->spacing = 10.0f;
    row->padding.left = 5.0f;
    Step();
    // Upper left: from the padded left edge (810 + 5), top edge 570.
    EXPECT_FLOAT_EQ(IconX(0), 815.0f + 25.0f);
    // Each icon takes its width plus the spacing, 50 + 10 = 60, so the centres lie at 25, 85 and
    // 145 from the padded edge.
    EXPECT_FLOAT_EQ(IconX(1), 815.0f + 85.0f);
    EXPECT_FLOAT_EQ(IconX(2), 815.0f + 145.0f);
    EXPECT_FLOAT_EQ(IconY(0), 570.0f - 25.0f);

    row->childAlignment = TextAnchor::MiddleCenter;  // a 170-wide line in a 295-wide room
    Step();
    // The free room is 295 - 170 = 125, and half of it, 62.5, goes in front of the line. The
    // padding still shifts the whole room, so the line is not centred on the screen.
    EXPECT_FLOAT_EQ(IconX(0), 815.0f + 62.5f + 25.0f);
    EXPECT_FLOAT_EQ(IconY(0), 540.0f);

    icons[1]->GetGameObject().SetActive(false);  // the row closes up
    Step();
    // Two icons make a line of 110, which leaves (295 - 110) / 2 = 92.5 in front. The third icon
    // now has the second place, 60 + 25 = 85 further on.
    EXPECT_FLOAT_EQ(IconX(2), 815.0f + 92.5f + 85.0f);
}

TEST_F(LayoutAndImageTest, ForceExpandAndChildControlShareTheRoom) {
    HorizontalLayoutGroup* row = MakeRow();
    row->childForceExpand = true;
    Step();
    EXPECT_FLOAT_EQ(IconX(0), 810.0f + 25.0f);  // each icon at the left of its 100-wide slot
    EXPECT_FLOAT_EQ(IconX(1), 810.0f + 125.0f);
    // Without these flags the group moves its children but leaves their size alone. With them each
    // icon fills its slot: 300 / 3 = 100 wide and the full 60 high.
    row->childControlWidth = true;
    row->childControlHeight = true;
    Step();
    EXPECT_EQ(icons[0]->GetRect()->Size(), Vec2(100.0f, 60.0f));
    EXPECT_FLOAT_EQ(IconX(2), 810.0f + 250.0f);
}

TEST_F(LayoutAndImageTest, AColumnRunsTopToBottom) {
    RectTransform* column = MakeRect("Column", &canvas->GetGameObject(), Vec2(0.5f), Vec2(0.0f), Vec2(100.0f, 300.0f));
    auto* group = column->GetGameObject().AddComponent<VerticalLayoutGroup>();
    group->spacing = 4.0f;
    group->childAlignment = TextAnchor::UpperCenter;
    for (int i = 0; i < 2; ++i) icons.push_back(MakeImage("Icon", &column->GetGameObject(), Vec2(0.0f), Vec2(40.0f)));
    // Runs the layout without a whole frame, for code that needs positions straight after building
    // a hierarchy.
    Canvas::ForceUpdateCanvases();
    EXPECT_FLOAT_EQ(IconX(0), 960.0f);
    EXPECT_FLOAT_EQ(IconY(0), 690.0f - 20.0f);
    // The column's top edge is at 540 + 150 = 690. The second icon starts below the first and the
    // gap, so its centre is 40 + 4 + 20 = 64 down.
    EXPECT_FLOAT_EQ(IconY(1), 690.0f - 64.0f);
}

// The sprite is twice as wide as high. In a 100x100 rectangle the width is the limit, giving
// 100x50; in 300x100 the height is, giving 200x100. The rest is split evenly on both sides, and
// rectangles are relative to the image's centre.
TEST_F(LayoutAndImageTest, PreserveAspectFitsTheSpriteInsideTheRectangle) {
    auto sprite = Sprite::Create("Heart", 64, 32, std::vector<std::uint8_t>(64 * 32 * 4, 255));
    Image* image = MakeImage("Heart", &canvas->GetGameObject(), Vec2(0.0f), Vec2(100.0f, 100.0f));
    image->sprite = sprite.get();
    EXPECT_EQ(image->DrawRect(), (UiRect{-50.0f, -50.0f, 100.0f, 100.0f}));
    image->preserveAspect = true;
    EXPECT_EQ(image->DrawRect(), (UiRect{-50.0f, -25.0f, 100.0f, 50.0f}));
    image->GetRect()->SetSizeDelta(Vec2(300.0f, 100.0f));
    EXPECT_EQ(image->DrawRect(), (UiRect{-100.0f, -50.0f, 200.0f, 100.0f}));
}

TEST_F(LayoutAndImageTest, FilledImagesShowTheirFillAmount) {
    Image* bar = MakeImage("Bar", &canvas->GetGameObject(), Vec2(0.0f), Vec2(200.0f, 20.0f));
    bar->fillAmount = 0.25f;
    EXPECT_EQ(bar->DrawRect().width, 200.0f);  // only filled images are cut
    bar->type = ImageType::Filled;
    EXPECT_EQ(bar->DrawRect(), (UiRect{-100.0f, -10.0f, 50.0f, 20.0f}));
    // The texture area is cut by the same share as the rectangle, so the bar reveals part of the
    // sprite and does not squeeze it.
    EXPECT_EQ(bar->UvRect(), (UiRect{0.0f, 0.0f, 0.25f, 1.0f}));
    bar->fillOrigin = 1;
    // Origin 1 fills from the other end, so the visible quarter starts at -100 + 150 = 50.
    EXPECT_EQ(bar->DrawRect(), (UiRect{50.0f, -10.0f, 50.0f, 20.0f}));
    bar->fillMethod = FillMethod::Vertical;
    bar->fillAmount = 1.5f;  // clamped
    // The amount counts as 1, so the bar shows in full and the origin, still 1, makes no
    // difference.
    EXPECT_EQ(bar->DrawRect(), (UiRect{-100.0f, -10.0f, 200.0f, 20.0f}));
}

TEST_F(LayoutAndImageTest, ASpriteWithTheWrongByteCountIsTransparentAndReported) {
    auto sprite = Sprite::Create("Broken", 4, 4, std::vector<std::uint8_t>(10, 255));
    // The buffer has the size the dimensions call for, 4 * 4 * 4 = 64, and not the size that was
    // passed in. Code that uploads width times height pixels can thus rely on it.
    EXPECT_EQ(sprite->Pixels().size(), 64u);
    EXPECT_EQ(sprite->Pixels()[0], 0);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Sprite 'Broken' got 10 bytes for 4x4 pixels (needs 64); it is left transparent."));
}

TEST_F(LayoutAndImageTest, APaintedSpriteIsPaintedOnceWhenFirstAskedForItsPixels) {
    int paintings = 0;
    // The counter is captured by reference to show when the painter runs and how often.
    auto sprite = Sprite::CreatePainted("Dot", 2, 1, [&paintings] {
        ++paintings;
        return std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 7, 8};
    });
    EXPECT_FALSE(sprite->IsPainted());
    EXPECT_EQ(sprite->Size(), Vec2(2.0f, 1.0f));  // known before painting, for layout
    EXPECT_EQ(paintings, 0);
    EXPECT_EQ(sprite->Pixels(), (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(sprite->Pixels().size(), 8u);
    EXPECT_EQ(paintings, 1);
    EXPECT_TRUE(sprite->IsPainted());
    // Painting on request also takes the sprite off the waiting list. The list is shared, so a
    // sprite left waiting by anyone else would make this fail.
    EXPECT_FALSE(Sprite::AnyWaiting());
    EXPECT_FALSE(Sprite::PaintNextWaiting());
}

TEST_F(LayoutAndImageTest, WaitingSpritesArePaintedOldestFirstAndADestroyedOneIsForgotten) {
    std::vector<std::string> painted;
    // Builds a painter that records its name. The name is captured by value because the painter
    // outlives this call; the list is captured by reference and must outlive the sprites.
    auto painter = [&painted](std::string name) {
        return [&painted, name] {
            painted.push_back(name);
            return std::vector<std::uint8_t>(4, 255);
        };
    };
    auto first = Sprite::CreatePainted("First", 1, 1, painter("First"));
    auto gone = Sprite::CreatePainted("Gone", 1, 1, painter("Gone"));
    auto asked = Sprite::CreatePainted("Asked", 1, 1, painter("Asked"));
    auto last = Sprite::CreatePainted("Last", 1, 1, painter("Last"));
    gone.reset();
    asked->Pixels();  // painted out of turn: not painted again
    // Gone was destroyed and Asked is already painted, so this paints First. Last is still
    // waiting, which the next check relies on, and the second call paints it.
    EXPECT_TRUE(Sprite::PaintNextWaiting());
    EXPECT_TRUE(Sprite::AnyWaiting());
    EXPECT_TRUE(Sprite::PaintNextWaiting());
    EXPECT_FALSE(Sprite::AnyWaiting());
    EXPECT_FALSE(Sprite::PaintNextWaiting());
    EXPECT_EQ(painted, (std::vector<std::string>{"Asked", "First", "Last"}));
    EXPECT_TRUE(first->IsPainted() && last->IsPainted());
}

TEST_F(LayoutAndImageTest, APaintingWithTheWrongByteCountIsTransparentAndReported) {
    auto sprite = Sprite::CreatePainted("Smudge", 2, 2, [] { return std::vector<std::uint8_t>(3, 255); });
    // The painter runs on this first request, so the warning can be looked for only after it.
    EXPECT_EQ(sprite->Pixels(), std::vector<std::uint8_t>(16, 0));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Sprite 'Smudge' got 3 bytes for 2x2 pixels (needs 16); it is left transparent."));
}

TEST_F(LayoutAndImageTest, TheDrawListFollowsTheHierarchy) {
    Image* back = MakeImage("Back", &canvas->GetGameObject(), Vec2(0.0f), Vec2(10.0f));
    MakeImage("Front", &canvas->GetGameObject(), Vec2(0.0f), Vec2(10.0f));
    MakeImage("Child", &back->GetGameObject(), Vec2(0.0f), Vec2(10.0f));
    Step();
    // Reads the names from back to front: an item later in the list is drawn over the earlier
    // ones.
    auto order = [] {
        std::vector<std::string> names;
        for (const UiDrawItem& item : UiSystem::Get().DrawList()) names.push_back(item.graphic->GetName());
        return names;
    };
    // Child was created after Front but comes before it, since a parent is followed by its whole
    // subtree and then by its next sibling.
    EXPECT_EQ(order(), (std::vector<std::string>{"Back", "Child", "Front"}));
    back->GetTransform().SetAsLastSibling();
    Step();
    EXPECT_EQ(order(), (std::vector<std::string>{"Front", "Back", "Child"}));
}

// The end-of-frame pass runs only when something it reads changed; each such change, marked or
// not (public settings are plain fields), must still show in the next frame's draw list.
TEST_F(LayoutAndImageTest, ThePassAtTheEndOfAFrameSeesEveryKindOfChange) {
    HorizontalLayoutGroup* row = MakeRow();
    auto* group = row->GetGameObject().AddComponent<CanvasGroup>();
    Text* label = MakeRect("Label", &canvas->GetGameObject(), Vec2(0.5f), Vec2(0.0f, 200.0f), Vec2(400.0f, 50.0f))
                      ->GetGameObject()
                      .AddComponent<Text>();
    label->SetText("A");
    Step();
    // Returns a copy, as the list changes with the next frame. A graphic that is not drawn gives a
    // default item.
    auto item = [](const Graphic* g) {
        for (const UiDrawItem& i : UiSystem::Get().DrawList())
            if (i.graphic == g) return i;
        return UiDrawItem{};
    };
    struct Case {
        const char* change;
        std::function<void()> apply;
        std::function<bool()> seen;
    };
    // Taken before any change. Spacing leaves the first icon of a left-aligned row in place, so
    // the value still holds when the padding case compares against it.
    const float firstX = IconX(0);
    std::uint64_t textVersion = 0;
    // The changes add up, so their order matters. Spacing gives 50 + 20 = 70 between centres. The
    // moved row takes the first icon's lower edge from 520 to 420, under the limit of 440. The
    // smaller reference resolution scales by 1920 / 960 = 2 and comes last, because it would
    // double the distances the earlier cases measure.
    const Case cases[] = {
        {"group alpha", [&] { group->alpha = 0.25f; }, [&] { return item(icons[0]).alpha == 0.25f; }},
        {"layout spacing", [&] { row->spacing = 20.0f; }, [&] { return IconX(1) - IconX(0) == 70.0f; }},
        {"layout padding", [&] { row->padding.left = 10.0f; }, [&] { return IconX(0) == firstX + 10.0f; }},
        {"text", [&] { textVersion = label->GeometryVersion(), label->SetText("AAAA"); },
         [&] { return label->GeometryVersion() > textVersion; }},
        {"a tween moving the row", [&] { row->GetTransform().SetLocalPosition({0.0f, -100.0f, 0.0f}); },
         [&] { return item(icons[0]).corners[0].y < 540.0f - 100.0f; }},
        {"canvas reference resolution", [&] { canvas->referenceResolution = Vec2(960.0f, 540.0f); },
         [&] { return canvas->GetTransform().LocalScale().x == 2.0f; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        c.apply();
        Step();
        EXPECT_TRUE(c.seen());
    }
}
