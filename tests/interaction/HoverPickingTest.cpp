/*
 * Drives an InspectableItemHoverInteractor with a scripted pointer and checks which target it
 * hovers, releases or clicks, and in what order. The usual path is to build props, wake a picker,
 * move the pointer, step the engine, then compare the trace with the expected lines. Fake targets
 * and published records write into that one trace, and Take empties it, so an expectation covers
 * only what happened since the previous Take. A pointer move takes effect on the next frame, so
 * PointAt needs a step after it. A hover the pointer has left lasts for a short grace, so tests
 * either wait that out or rely on it.
 */
#include <gtest/gtest.h>

#include "data/GameContent.h"
#include "interaction/InspectableItem.h"
#include "InteractionFixture.h"
#include "interaction/InteractionUIController.h"
#include "physics/LayerMask.h"
#include "render/Shader.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/EventSystem.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"

namespace {

using Lines = std::vector<std::string>;
using eng::Vec3;

class HoverPickingTest : public InteractionTest {
protected:
    // The FakeHoverable logs its SetHovered calls under the prop's name, so expected trace lines
    // start with the name given here.
    eng::GameObject* HoverableProp(const std::string& name, Vec3 position, Vec3 size = Vec3(0.4f)) {
        eng::GameObject* prop = Prop(name, position, size);
        Give<FakeHoverable>(prop);
        return prop;
    }
    // Long enough for any hover to let go.
    void WaitOutGrace() { StepSeconds(0.4f); }
    // Whether the pointer, coming from empty space, hovers something at the point.
    bool HoversComingFresh(const InspectableItemHoverInteractor& picker, Vec3 point) {
        PointAtNothing();
        WaitOutGrace();
        PointAt(point);
        Step();
        return picker.CurrentHover() != nullptr;
    }
};

}  // namespace

// InspectableItem is not a fake and logs no calls of its own; its hover reaches the trace only
// through the published records. The outline and the panel are therefore checked directly on the
// objects.
TEST_F(HoverPickingTest, AnInspectableItemIsOutlinedNamedAndAnnouncedWhileHovered) {
    eng::GameObject* bottle = Prop("Bottle", {0.0f, 0.0f, 5.0f});
    auto* item = Give<InspectableItem>(bottle);
    item->displayName = "药瓶";
    item->itemDescription = "恢复1点生命值";
    auto* ui = eng::Instantiate(*GameContent::CreateInteractionPanelTemplate())->GetComponent<InteractionUIController>();
    CreatePicker([&](InspectableItemHoverInteractor& p) {
        p.interactionUI = ui;
        p.defaultOutlineShader = eng::Shader::Find("Outline");
        p.defaultOutlineMaskShader = eng::Shader::Find("Outline Mask");
    });
    PointAt(bottle);
    Step();
    EXPECT_EQ(trace.Take(), (Lines{R"(InspectableHoveredEvent{"Item":"Bottle"})"}));
    EXPECT_TRUE(item->HasOutline());  // the item had no shaders: it took the picker's
    EXPECT_TRUE(item->IsHighlighted());
    EXPECT_TRUE(ui->itemName->GetGameObject().ActiveSelf());
    EXPECT_EQ(ui->itemName->GetText(), "药瓶");
    EXPECT_TRUE(ui->itemDescription->GetGameObject().ActiveSelf());
    EXPECT_EQ(ui->itemDescription->GetText(), "恢复1点生命值");

    PointAtNothing();
    // The label and outline checks below need the hover to be really over, which happens only once
    // the grace has run out.
    WaitOutGrace();
    EXPECT_EQ(trace.Take(), (Lines{"InspectableHoverClearedEvent{}"}));
    EXPECT_FALSE(item->IsHighlighted());
    EXPECT_FALSE(ui->itemName->GetGameObject().ActiveSelf());
    EXPECT_FALSE(ui->itemDescription->GetGameObject().ActiveSelf());
}

// The steps pin the default grace between two bounds: 0.2 seconds off A must keep the hover and
// 0.3 must end it. B stays unannounced while A is held, although the pointer is already on it.
TEST_F(HoverPickingTest, TheHoverOutlivesThePointerForTheGraceOfRealTime) {
    eng::GameObject* a = HoverableProp("A", {-0.5f, 0.0f, 5.0f});
    eng::GameObject* b = HoverableProp("B", {0.5f, 0.0f, 5.0f});
    CreatePicker();
    PointAt(a);
    Step();
    EXPECT_EQ(trace.Take(), (Lines{"A.SetHovered(true)"}));

    eng::Time::SetTimeScale(0.0f);  // paused: the grace runs on regardless
    PointAt(b);
    StepSeconds(0.2f);
    EXPECT_TRUE(trace.Take().empty());
    // Back on A for a frame: the grace starts over.
    PointAt(a);
    Step();
    PointAt(b);
    // Without the restart, the two absences would add up to 0.4 seconds and A would be released
    // here. With it, only these 0.2 count, and the 0.1 that follows ends the grace.
    StepSeconds(0.2f);
    EXPECT_TRUE(trace.Take().empty());
    StepSeconds(0.1f);
    EXPECT_EQ(trace.Take(), (Lines{"A.SetHovered(false)", "B.SetHovered(true)"}));
}

// With a grace of zero the change happens in the single step after the pointer moves, so both
// records come from one frame and their order shows that the clear goes first.
TEST_F(HoverPickingTest, MovingBetweenItemsClearsTheOldBeforeAnnouncingTheNew) {
    eng::GameObject* cup = Prop("Cup", {-0.5f, 0.0f, 5.0f});
    eng::GameObject* plate = Prop("Plate", {0.5f, 0.0f, 5.0f});
    Give<InspectableItem>(cup);
    Give<InspectableItem>(plate);
    CreatePicker([](InspectableItemHoverInteractor& p) { p.hoverExitGraceDuration = 0.0f; });
    PointAt(cup);
    Step();
    PointAt(plate);
    Step();
    EXPECT_EQ(trace.Take(), (Lines{R"(InspectableHoveredEvent{"Item":"Cup"})", "InspectableHoverClearedEvent{}",
                                   R"(InspectableHoveredEvent{"Item":"Plate"})"}));
}

// The pointer ray starts from the camera at the origin, so at depth 4 it has covered two thirds of
// its sideways way. Aimed at x -0.3 it passes at -0.2 and misses Front, which spans 0.1 to 0.5.
// Aimed at 0.3 it passes at 0.2 and hits Front before Back.
TEST_F(HoverPickingTest, TheHoverSticksWhileAnyHitStillBelongsToIt) {
    HoverableProp("Back", {0.0f, 0.0f, 6.0f}, {2.0f, 2.0f, 0.2f});
    HoverableProp("Front", {0.3f, 0.0f, 4.0f}, {0.4f, 0.4f, 0.2f});
    CreatePicker();
    PointAt(Vec3(-0.3f, 0.0f, 6.0f));  // only the back board
    Step();
    PointAt(Vec3(0.3f, 0.0f, 6.0f));  // the front one lies in the way
    // Waiting longer than the grace shows that Back is held because it is still among the hits,
    // not merely because its release is pending.
    WaitOutGrace();
    EXPECT_EQ(trace.Take(), (Lines{"Back.SetHovered(true)"}));

    // Coming fresh, the nearest one wins.
    PointAtNothing();
    WaitOutGrace();
    PointAt(Vec3(0.3f, 0.0f, 6.0f));
    Step();
    EXPECT_EQ(trace.Take(), (Lines{"Back.SetHovered(false)", "Front.SetHovered(true)"}));
}

// Shelf, Box and Lid form a chain of parents, and only Lid has a collider. The hit on Lid climbs
// to Box and stops there, so Shelf is not told.
TEST_F(HoverPickingTest, TheNearestCapabilityUpTheParentsDecidesAndADisabledOneHidesTheRest) {
    eng::GameObject* shelf = Holder("Shelf", {0.0f, 0.0f, 5.0f});
    Give<FakeHoverable>(shelf);
    eng::GameObject* box = Holder("Box", {0.0f, 0.0f, 5.0f});
    box->GetTransform().SetParent(&shelf->GetTransform());
    Give<FakeHoverable>(box);
    eng::GameObject* lid = Prop("Lid", {0.0f, 0.0f, 0.0f}, Vec3(0.4f), box);
    CreatePicker();
    PointAt(lid);
    Step();
    EXPECT_EQ(trace.Take(), (Lines{"Box.SetHovered(true)"}));

    // The first hover component on the lid itself cannot hover: the lid is not hoverable through
    // anything above it, but a click capability still makes it usable.
    PointAtNothing();
    WaitOutGrace();
    // Discards the release of Box, so the next check sees only what the lid causes.
    trace.Take();
    // Both hoverables on the lid would log under the name Lid, and Box and Shelf under theirs, so
    // the empty trace rules out all four.
    Give<FakeHoverable>(lid)->canHover = false;
    Give<FakeHoverable>(lid);  // attached second: never asked
    PointAt(lid);
    Step(3);
    EXPECT_TRUE(trace.Take().empty());
    Give<FakeClickable>(lid);
    Click();
    EXPECT_EQ(trace.Take(),
              (Lines{R"(SceneInteractableClickedEvent{"HitTransform":"Lid","InteractableOwner":"Lid"})", "Lid.Interact()"}));
}

// The trace is not read between the destruction and the last check, so a SetHovered(false) for A
// would show up there in front of B's line.
TEST_F(HoverPickingTest, ADestroyedHoverIsDroppedWithoutAWord) {
    eng::GameObject* a = HoverableProp("A", {-0.5f, 0.0f, 5.0f});
    eng::GameObject* b = HoverableProp("B", {0.5f, 0.0f, 5.0f});
    auto* picker = CreatePicker();
    PointAt(a);
    Step();
    trace.Take();
    eng::Destroy(a);
    Step(2);
    EXPECT_EQ(picker->CurrentHover(), nullptr);
    PointAt(b);
    Step();  // no grace: nothing was hovered any more
    EXPECT_EQ(trace.Take(), (Lines{"B.SetHovered(true)"}));
}

TEST_F(HoverPickingTest, NothingHappensWithoutACameraAndTheCameraOnTheSameObjectComesFirst) {
    eng::GameObject* vase = Prop("Vase", {0.0f, 0.0f, 5.0f});
    Give<FakeHoverable>(vase);
    Give<FakeClickable>(vase);
    // Its own camera looks the other way, so the main camera's view does not count.
    eng::GameObject* go = eng::CreateGameObject("Picker");
    // The half turn makes this camera look along -z, while PointAt still converts the vase's
    // position through the main camera. A picker using the main camera would hit the vase and fill
    // the trace.
    go->GetTransform().SetRotation(eng::Euler(0.0f, 180.0f, 0.0f));
    go->AddComponent<eng::Camera>();
    go->AddComponent<InspectableItemHoverInteractor>();
    PointAt(vase);
    Click();
    EXPECT_TRUE(trace.Take().empty());

    engine.DestroyImmediate(go);
    trace.Take();  // its deactivation announced a focus end
    auto* picker = CreatePicker();
    // The picker has already woken with a main camera present, so this covers losing one at run
    // time. The pointer keeps its earlier position over the vase; PointAt must not be called from
    // here on, because it goes through the destroyed camera.
    engine.DestroyImmediate(camera);
    Step();
    Click();
    Step(3);
    EXPECT_TRUE(trace.Take().empty());
    EXPECT_EQ(picker->CurrentHover(), nullptr);
}

TEST_F(HoverPickingTest, TheAssistSphereCatchesThinPropsBesideTheRay) {
    HoverableProp("Needle", {0.02f, 0.0f, 5.0f}, {0.01f, 1.0f, 0.01f});  // 0.015 beside the ray
    auto* picker = CreatePicker();
    // The needle is 0.01 wide around x 0.02, so its near edge is at 0.015: a radius of 0.03
    // reaches it and 0.01 does not. Zero and negative radii leave just the ray, which misses.
    for (auto [radius, hovered] : {std::pair{0.03f, true}, {0.01f, false}, {0.0f, false}, {-1.0f, false}}) {
        SCOPED_TRACE(radius);
        picker->hoverAssistRadius = radius;
        EXPECT_EQ(HoversComingFresh(*picker, Vec3(0.0f, 0.0f, 5.0f)), hovered);
    }
}

TEST_F(HoverPickingTest, TheRayAndTheSphereReachNoFurtherThanTheMaximumDistance) {
    HoverableProp("Lamp", {0.0f, 0.0f, 5.0f});  // its face is 4.5 beyond the near plane, where rays start
    auto* picker = CreatePicker();
    // The lamp's front face is at depth 4.8 and rays start at 0.3, which leaves 4.5 to cover: 4.4
    // falls short and 4.6 arrives. The assist sphere keeps its default radius and must not stretch
    // the reach at 4.4. A negative distance hovers nothing.
    for (auto [distance, hovered] : {std::pair{4.4f, false}, {4.6f, true}, {-1.0f, false}}) {
        SCOPED_TRACE(distance);
        picker->maximumHoverDistance = distance;
        EXPECT_EQ(HoversComingFresh(*picker, Vec3(0.0f, 0.0f, 5.0f)), hovered);
    }
}

// Near stands on the same line of sight and would win as the closer target. Leaving its layer out
// of the mask also keeps it from hiding Far.
TEST_F(HoverPickingTest, OnlyTheLayersOfTheMaskCount) {
    eng::GameObject* near = Prop("Near", {0.0f, 0.0f, 4.0f});
    eng::GameObject* far = Prop("Far", {0.0f, 0.0f, 6.0f});
    Give<FakeHoverable>(near);
    Give<FakeHoverable>(far);
    near->SetLayer(5);
    CreatePicker([](InspectableItemHoverInteractor& p) { p.hoverLayers = eng::LayerMask::Everything().Without(5); });
    PointAt(far);
    Step();
    EXPECT_EQ(trace.Take(), (Lines{"Far.SetHovered(true)"}));
}

namespace {

struct LayerCase {
    // Becomes the suffix of the test's name, so it must be unique and contain only letters, digits
    // or underscores, as GoogleTest demands.
    const char* name;
    const char* layer2Name;
    const char* layer3Name;
    int propLayer;
    bool hovered;
};

class NonInteractiveLayerTest : public HoverPickingTest, public ::testing::WithParamInterface<LayerCase> {};

}  // namespace

TEST_P(NonInteractiveLayerTest, TheNonInteractiveLayerIsNeverPicked) {
    const LayerCase& c = GetParam();
    // Both names are set before the picker is created, so the outcome does not depend on when it
    // looks them up.
    eng::LayerMask::SetLayerName(2, c.layer2Name);
    eng::LayerMask::SetLayerName(3, c.layer3Name);
    eng::GameObject* prop = Prop("Rug", {0.0f, 0.0f, 5.0f});
    Give<FakeHoverable>(prop);
    prop->SetLayer(c.propLayer);
    auto* picker = CreatePicker();
    PointAt(prop);
    Step();
    EXPECT_EQ(picker->CurrentHover() != nullptr, c.hovered);
}

// The third case separates a fallback from an addition: with the proper name on layer 2, the older
// name on layer 3 is ignored and a prop there stays hoverable.
INSTANTIATE_TEST_SUITE_P(Layers, NonInteractiveLayerTest,
                         ::testing::Values(LayerCase{"Named", "Non-Interactive", "", 2, false},
                                           // the older name, with a trailing blank, when the first is missing
                                           LayerCase{"OlderName", "Non-Interactive ", "", 2, false},
                                           LayerCase{"OlderNameBesideTheName", "Non-Interactive", "Non-Interactive ", 3, true},
                                           LayerCase{"Unnamed", "Props", "Decor", 2, true}),
                         [](const ::testing::TestParamInfo<LayerCase>& info) { return std::string(info.param.name); });

namespace {

class HitBufferTest : public HoverPickingTest, public ::testing::WithParamInterface<int> {};

}  // namespace

// Plain panes in front, then the target: the queries report only the 32 nearest hits.
TEST_P(HitBufferTest, OnlyTheHitsTheQueryReportsAreConsidered) {
    // With 31 panes the target is the 32nd hit and still fits; with 32 or more the panes use up
    // the whole buffer. The 31 case also shows that colliders without a capability do not block a
    // hover behind them. Even the last of 40 panes, at depth 4.9, stays in front of the target at
    // 10.
    const int panes = GetParam();
    for (int i = 0; i < panes; ++i) Prop("Pane" + std::to_string(i), {0.0f, 0.0f, 1.0f + 0.1f * i}, {2.0f, 2.0f, 0.02f});
    HoverableProp("Target", {0.0f, 0.0f, 10.0f});
    auto* picker = CreatePicker();
    PointAt(Vec3(0.0f, 0.0f, 10.0f));
    Step();
    EXPECT_EQ(picker->CurrentHover() != nullptr, panes < InspectableItemHoverInteractor::MaxRaycastHits);
}

INSTANTIATE_TEST_SUITE_P(Panes, HitBufferTest, ::testing::Values(31, 32, 40));

namespace {

enum class Layout { ChildColliders, SharedOwner, Unrelated };

class HoverSamenessTest : public HoverPickingTest, public ::testing::WithParamInterface<Layout> {};

}  // namespace

// Two colliders, left and right: below one hover target, of two targets with one owner, or of
// two unrelated targets. Only the last makes the hover move.
TEST_P(HoverSamenessTest, CollidersOfOneTargetCountAsOne) {
    eng::GameObject* left = nullptr;
    eng::GameObject* right = nullptr;
    if (GetParam() == Layout::ChildColliders) {
        eng::GameObject* chest = Holder("Chest", {0.0f, 0.0f, 5.0f});
        Give<FakeHoverable>(chest);
        left = Prop("Left", {-0.5f, 0.0f, 0.0f}, Vec3(0.4f), chest);
        right = Prop("Right", {0.5f, 0.0f, 0.0f}, Vec3(0.4f), chest);
    } else {
        left = HoverableProp("Left", {-0.5f, 0.0f, 5.0f});
        right = HoverableProp("Right", {0.5f, 0.0f, 5.0f});
    }
    if (GetParam() == Layout::SharedOwner) {
        eng::GameObject* pair = eng::CreateGameObject("Pair");
        // Overrides the fallback by which a FakeHoverable is its own owner. Left and Right remain
        // separate components, so only the common owner can make them count as one.
        left->GetComponent<FakeHoverable>()->owner = pair;
        right->GetComponent<FakeHoverable>()->owner = pair;
    }
    CreatePicker();
    PointAt(left);
    Step();
    trace.Take();
    PointAt(right);
    // The wait outlasts the grace, so an empty trace means the hover was kept for good and not
    // just delayed.
    WaitOutGrace();
    const Lines moved = trace.Take();
    if (GetParam() == Layout::Unrelated) {
        EXPECT_EQ(moved, (Lines{"Left.SetHovered(false)", "Right.SetHovered(true)"}));
    } else {
        EXPECT_TRUE(moved.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, HoverSamenessTest,
                         ::testing::Values(Layout::ChildColliders, Layout::SharedOwner, Layout::Unrelated));

// The drum projects to the middle of the screen, where the panel lies. The Image alone lets the
// pointer through; adding a Button to the same object makes it block.
TEST_F(HoverPickingTest, UIThatTakesThePointerBlocksPickingAndPlainUIDoesNot) {
    eng::GameObject* drum = HoverableProp("Drum", {0.0f, 0.0f, 5.0f});
    Give<FakeClickable>(drum);
    eng::CreateGameObject("EventSystem")->AddComponent<eng::EventSystem>();
    auto* canvas = eng::CreateGameObject("Canvas")->AddComponent<eng::Canvas>();
    auto addPanel = [&](const char* name) {
        eng::GameObject* panel = eng::CreateGameObject(name, &canvas->GetTransform());
        auto* rect = panel->AddComponent<eng::RectTransform>();
        rect->SetSizeDelta(eng::Vec2(400.0f, 300.0f));
        panel->AddComponent<eng::Image>();
        return panel;
    };
    CreatePicker();
    PointAt(drum);
    Step();
    EXPECT_EQ(trace.Take(), (Lines{"Drum.SetHovered(true)"}));

    // A plain panel over the middle of the screen: picking goes on underneath.
    eng::GameObject* panel = addPanel("Backdrop");
    Click();
    EXPECT_EQ(trace.Take(),
              (Lines{R"(SceneInteractableClickedEvent{"HitTransform":"Drum","InteractableOwner":"Drum"})", "Drum.Interact()"}));

    // A button there: no click, and the hover lets go after its grace.
    panel->AddComponent<eng::Button>();
    Click();
    // These frames and the one inside Click must stay within the grace, so that the empty trace
    // proves two things: the click was swallowed and the hover has not been released yet.
    Step(5);
    EXPECT_TRUE(trace.Take().empty());
    StepSeconds(0.3f);
    EXPECT_EQ(trace.Take(), (Lines{"Drum.SetHovered(false)"}));
}

TEST_F(HoverPickingTest, AnExclusiveTargetAndItsRelativesAreTheOnlyOnesPicked) {
    eng::GameObject* phone = Holder("Phone", {-0.5f, 0.0f, 5.0f});
    auto* phoneTarget = Give<FakeHoverable>(phone);
    eng::GameObject* handset = Prop("Handset", {0.0f, 0.0f, 0.0f}, Vec3(0.4f), phone);
    eng::GameObject* cup = HoverableProp("Cup", {0.5f, 0.0f, 5.0f});
    Give<FakeClickable>(cup);
    CreatePicker();
    PointAt(cup);
    Step();
    trace.Take();

    // No step follows before the check, so Cup has to be released inside Publish itself. The trace
    // also holds the record of this event, hence the look at the last line only.
    GameEventBus::Publish(ExclusiveInteractionTargetChangedEvent(phoneTarget, true));
    EXPECT_EQ(trace.Take().back(), "Cup.SetHovered(false)");  // at once, without grace
    Click();
    Step(3);
    EXPECT_TRUE(trace.Take().empty());
    // Handset has only a collider; the hit climbs to Phone, the exclusive target, and is therefore
    // allowed.
    PointAt(handset);
    Step();
    EXPECT_EQ(trace.Take(), (Lines{"Phone.SetHovered(true)"}));

    GameEventBus::Publish(ExclusiveInteractionTargetChangedEvent(phoneTarget, false));
    PointAt(cup);
    // One step is enough to move from Phone to Cup, so the end of exclusivity does not leave Phone
    // hovered for the usual grace.
    Step();
    EXPECT_EQ(trace.Take(), (Lines{R"(ExclusiveInteractionTargetChangedEvent{"Target":"Phone","Active":false})",
                                   "Phone.SetHovered(false)", "Cup.SetHovered(true)"}));

    // A destroyed exclusive target no longer excludes anything.
    GameEventBus::Publish(ExclusiveInteractionTargetChangedEvent(phoneTarget, true));
    // Phone is destroyed without an event that ends its exclusivity, so the picker has to notice
    // the loss by itself. The pointer still rests on Cup, which is why a plain Click suffices.
    eng::Destroy(phone);
    Step(2);
    trace.Take();
    Click();
    EXPECT_EQ(trace.Take().back(), "Cup.Interact()");
}
