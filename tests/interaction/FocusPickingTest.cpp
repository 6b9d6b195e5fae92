/*
 * Follows a press from the hovered object to a focus or a click, and a focus to its end. Fake
 * components and the event bus write into one shared trace, so the tests compare the order of
 * component calls and events as well as their presence. Taking the trace empties it, which is why
 * setup steps end with a take. A focus can end by a press elsewhere, a request, a removal, the
 * target's own change, its destruction or the picker's deactivation, and these differ in whether
 * the target is told. Later tests use the real focus component, the interaction panel and tap
 * input.
 */
#include <gtest/gtest.h>

#include "ExpectVec.h"
#include "interaction/FocusableObject.h"
#include "data/GameContent.h"
#include "interaction/InspectableItem.h"
#include "InteractionFixture.h"
#include "interaction/InteractionUIController.h"
#include "items/UsableItem.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/EventSystem.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"

namespace {

using Lines = std::vector<std::string>;
using eng::Vec3;

// The object is told first, then the state change is published, then the start of the focus.
const Lines GunFocusStarted{"Gun.SetFocused(true)", R"(FocusStateChangedEvent{"Focused":true,"FocusTarget":"Gun"})",
                            R"(ObjectFocusStartedEvent{"FocusTarget":"Gun"})"};
// Leaves out the call to the gun, since some endings do not tell it; tests where it is told put
// that line in front.
const Lines GunFocusEnded{R"(FocusStateChangedEvent{"Focused":false,"FocusTarget":"Gun"})",
                          R"(ObjectFocusEndedEvent{"FocusTarget":"Gun"})"};

Lines Concat(Lines a, const Lines& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A hoverable, focusable gun in the middle of the view, a plain crate and a hoverable cup beside
// it, and empty space at the top-left corner of the screen.
class FocusPickingTest : public InteractionTest {
protected:
    // The crate gets no component, so it can be hit by the pointer but offers nothing to use.
    FocusPickingTest() {
        gun = Prop("Gun", {0.0f, 0.0f, 5.0f});
        Give<FakeHoverable>(gun);
        gunFocus = Give<FakeFocusable>(gun);
        crate = Prop("Crate", {-1.0f, 0.0f, 5.0f});
        cup = Prop("Cup", {1.0f, 0.0f, 5.0f});
        Give<FakeHoverable>(cup);
    }
    // Steps before the click so that the gun is hovered when the press comes. The final take
    // leaves an empty trace for the caller. A failed assertion returns from this helper, not from
    // the calling test.
    void FocusGun() {
        PointAt(gun);
        Step();
        Click();
        ASSERT_TRUE(gunFocus->isFocused);
        trace.Take();
    }

    eng::GameObject* gun;
    FakeFocusable* gunFocus;
    eng::GameObject* crate;
    eng::GameObject* cup;
};

}  // namespace

TEST_F(FocusPickingTest, APressFocusesTheHoveredTargetAndHoverStaysOffWhileFocused) {
    auto* picker = CreatePicker();
    PointAt(gun);
    Step();
    EXPECT_EQ(trace.Take(), (Lines{"Gun.SetHovered(true)"}));
    Click();
    EXPECT_EQ(trace.Take(), Concat({"Gun.SetHovered(false)"}, GunFocusStarted));
    EXPECT_EQ(picker->CurrentFocus(), gunFocus);
    PointAt(cup);
    // The pointer rests on the hoverable cup for half a second, and still no hover may start while
    // the gun holds the focus.
    StepSeconds(0.5f);
    EXPECT_TRUE(trace.Take().empty());
}

TEST_F(FocusPickingTest, FocusingWinsOverClickingAndAClickPublishesBeforeItActs) {
    Give<FakeClickable>(gun);
    // The bell carries the click component while the clapper is what the pointer hits. The event
    // must name both: the part that was hit and the parent that owns the interaction.
    eng::GameObject* bell = Holder("Bell", {1.0f, 1.0f, 5.0f});
    Give<FakeClickable>(bell);
    eng::GameObject* clapper = Prop("Clapper", {0.0f, 0.0f, 0.0f}, Vec3(0.4f), bell);
    CreatePicker();
    PointAt(gun);
    Step();
    Click();
    EXPECT_EQ(trace.Take(), Concat({"Gun.SetHovered(true)", "Gun.SetHovered(false)"}, GunFocusStarted));

    // A null target addresses whichever focus is current, so the gun is released without being
    // named.
    GameEventBus::Publish(FocusExitRequestedEvent(nullptr));
    trace.Take();
    PointAt(clapper);
    Click();
    EXPECT_EQ(trace.Take(), (Lines{R"(SceneInteractableClickedEvent{"HitTransform":"Clapper","InteractableOwner":"Bell"})",
                                   "Bell.Interact()"}));
    // Nothing happens when the target cannot take the click, or on empty space.
    bell->GetComponent<FakeClickable>()->canInteract = false;
    Click();
    PointAtNothing();
    Click();
    EXPECT_TRUE(trace.Take().empty());
}

TEST_F(FocusPickingTest, APressOnAHoverOnlyPartReachesTheFocusAndClickOfTheHoverOwner) {
    eng::GameObject* frame = Holder("Frame", {0.0f, 3.0f, 5.0f});
    auto* frameFocus = Give<FakeFocusable>(frame);
    eng::GameObject* photo = Prop("Photo", {0.0f, 1.0f, 5.0f});
    // The photo is not a child of the frame; it only names it as owner. The press must therefore
    // follow the hover's owner, not the scene hierarchy.
    Give<FakeHoverable>(photo)->owner = frame;
    CreatePicker();
    PointAt(photo);
    Step();
    Click();
    EXPECT_EQ(trace.Take(), (Lines{"Photo.SetHovered(true)", "Photo.SetHovered(false)", "Frame.SetFocused(true)",
                                   R"(FocusStateChangedEvent{"Focused":true,"FocusTarget":"Frame"})",
                                   R"(ObjectFocusStartedEvent{"FocusTarget":"Frame"})"}));

    GameEventBus::Publish(FocusExitRequestedEvent(frameFocus));
    // With focusing refused, the same press falls through to the click component on the frame.
    frameFocus->canFocus = false;
    Give<FakeClickable>(frame);
    trace.Take();
    Step();
    Click();
    EXPECT_EQ(trace.Take(), (Lines{"Photo.SetHovered(true)",
                                   R"(SceneInteractableClickedEvent{"HitTransform":"Photo","InteractableOwner":"Frame"})",
                                   "Frame.Interact()"}));
}

TEST_F(FocusPickingTest, WhileFocusedOnlyAPressOnNothingUsableLeavesTheFocus) {
    CreatePicker();
    struct Case {
        const char* where;
        eng::GameObject* object;
        bool leaves;
    };
    // The gun and the cup count as usable and keep the focus; the crate and empty space do not and
    // end it.
    for (const Case& c : {Case{"the focused gun", gun, false}, Case{"the cup", cup, false},
                          Case{"the plain crate", crate, true}, Case{"empty space", nullptr, true}}) {
        SCOPED_TRACE(c.where);
        FocusGun();
        if (c.object) {
            PointAt(c.object);
        } else {
            PointAtNothing();
        }
        Click();
        EXPECT_EQ(trace.Take(), c.leaves ? Concat({"Gun.SetFocused(false)"}, GunFocusEnded) : Lines{});
        // Where the press kept the focus it is ended here, so that the next round can focus the
        // gun anew.
        if (!c.leaves) GameEventBus::Publish(FocusExitRequestedEvent(nullptr));
        PointAtNothing();
        // Moves time on with the pointer away from the props. Whatever this records is discarded
        // by the take in the next FocusGun.
        StepSeconds(0.4f);
    }
}

// Quiet focused frames cast nothing; a press casts afresh and finds what came under the pointer.
TEST_F(FocusPickingTest, WhileFocusedAPressSeesWhatMovedUnderTheStillPointer) {
    CreatePicker();
    for (const bool cupArrives : {true, false}) {
        SCOPED_TRACE(cupArrives ? "the cup arrives" : "the cup leaves");
        FocusGun();
        const eng::Vec3 spot(2.0f, 0.0f, 5.0f);
        // Puts the cup on the opposite side of the outcome under test: 3 units off if it is about
        // to arrive, on the spot if it is about to leave.
        cup->GetTransform().SetPosition(cupArrives ? spot + eng::Vec3(3.0f, 0.0f, 0.0f) : spot);
        PointAt(spot);
        Step(3);
        // Moved after the quiet frames and right before the press, so a result remembered from
        // those frames would give the wrong answer.
        cup->GetTransform().SetPosition(cupArrives ? spot : spot + eng::Vec3(3.0f, 0.0f, 0.0f));
        Click();
        EXPECT_EQ(trace.Take(), cupArrives ? Lines{} : Concat({"Gun.SetFocused(false)"}, GunFocusEnded));
        if (cupArrives) GameEventBus::Publish(FocusExitRequestedEvent(nullptr));
        PointAtNothing();
        StepSeconds(0.4f);
        trace.Take();
    }
}

TEST_F(FocusPickingTest, TheExitPolicyAboveTheFocusDecidesAndUIButtonsKeepTheFocus) {
    eng::GameObject* desk = Holder("Desk", {0.0f, 0.0f, 0.0f});
    // The exit policy sits on the parent, so the picker has to look above the focused object to
    // find it.
    gun->GetTransform().SetParent(&desk->GetTransform());
    auto* policy = Give<FakeExitPolicy>(desk);
    policy->canExit = false;
    CreatePicker();
    FocusGun();
    PointAtNothing();
    Click();
    EXPECT_TRUE(trace.Take().empty());

    // Over a UI button the press belongs to the button.
    policy->canExit = true;
    eng::CreateGameObject("EventSystem")->AddComponent<eng::EventSystem>();
    auto* canvas = eng::CreateGameObject("Canvas")->AddComponent<eng::Canvas>();
    eng::GameObject* button = eng::CreateGameObject("Back", &canvas->GetTransform());
    // Large enough that the pointer, still in the screen's corner, lies over the button.
    button->AddComponent<eng::RectTransform>()->SetSizeDelta(eng::Vec2(1920.0f, 1080.0f));
    button->AddComponent<eng::Image>();
    button->AddComponent<eng::Button>();
    Click();
    EXPECT_TRUE(trace.Take().empty());
    // Removed at once, with the policy still allowing an exit, so the next identical press shows
    // that it was the button that held the focus.
    engine.DestroyImmediate(button);
    Click();
    EXPECT_EQ(trace.Take(), Concat({"Gun.SetFocused(false)"}, GunFocusEnded));
}

TEST_F(FocusPickingTest, ATargetThatLeavesFocusByItselfIsDroppedOnTheNextFrame) {
    CreatePicker();
    FocusGun();
    // Changes the target's own flag without an event, so the picker can learn of it only by
    // checking the target during the step.
    gunFocus->isFocused = false;
    Step();
    // Not told to unfocus (it already has); in the same frame the pointer hovers it again.
    EXPECT_EQ(trace.Take(), Concat(GunFocusEnded, {"Gun.SetHovered(true)"}));
}

TEST_F(FocusPickingTest, ADestroyedFocusGoesSilentlyAndHidesTheButtons) {
    auto* ui = eng::Instantiate(*GameContent::CreateInteractionPanelTemplate())->GetComponent<InteractionUIController>();
    gunFocus->showFocusActions = true;
    // The panel is handed over through the setup callback, which fills in the picker's fields for
    // this test.
    auto* picker = CreatePicker([ui](InspectableItemHoverInteractor& p) { p.interactionUI = ui; });
    FocusGun();
    EXPECT_TRUE(ui->loadButton->ActiveSelf());  // shown after the focus events, for an empty gun
    eng::Destroy(gun);
    Step(2);
    // No SetFocused call and no focus events: the object is gone, so the buttons and the picker's
    // focus are cleared without an announcement.
    EXPECT_TRUE(trace.Take().empty());
    EXPECT_FALSE(ui->loadButton->ActiveSelf());
    EXPECT_EQ(picker->CurrentFocus(), nullptr);
}

TEST_F(FocusPickingTest, ARemovedTargetDropsTheFocusWithoutSendingItBack) {
    CreatePicker();
    struct Case {
        const char* name;
        eng::Object* removed;
        bool drops;
    };
    // A removal of something else is ignored, while the focused target or a null one drops the
    // focus. The gun is not told, in contrast to an exit request.
    for (const Case& c : {Case{"another", cup, false}, Case{"the gun", gunFocus, true}, Case{"none", nullptr, true}}) {
        SCOPED_TRACE(c.name);
        FocusGun();
        GameEventBus::Publish(FocusedTargetRemovedEvent(c.removed, false));
        Lines lines = trace.Take();
        lines.erase(lines.begin());  // the request itself
        EXPECT_EQ(lines, c.drops ? GunFocusEnded : Lines{});
        // Nobody told the gun to unfocus, so its flag is still true. Clearing it also makes the
        // picker let go in the case where the focus was kept, and each round starts unfocused.
        gunFocus->isFocused = false;
        Step();
        trace.Take();
    }
}

TEST_F(FocusPickingTest, AnExitRequestForTheTargetOrItsOwnerSendsItBack) {
    eng::GameObject* rack = eng::CreateGameObject("Rack");
    // With an owner set, the focus events name the rack instead of the gun, though the call still
    // goes to the gun's component.
    gunFocus->owner = rack;
    CreatePicker();
    const Lines rackEnded{"Gun.SetFocused(false)", R"(FocusStateChangedEvent{"Focused":false,"FocusTarget":"Rack"})",
                          R"(ObjectFocusEndedEvent{"FocusTarget":"Rack"})"};
    struct Case {
        const char* name;
        eng::Object* requested;
        bool leaves;
    };
    // Both the component and the object that owns it are accepted as the target of a request; an
    // unrelated object is not.
    for (const Case& c : {Case{"another", cup, false}, Case{"the owner", rack, true}, Case{"the target", gunFocus, true},
                          Case{"none", nullptr, true}}) {
        SCOPED_TRACE(c.name);
        PointAt(gun);
        Step();
        Click();
        ASSERT_TRUE(gunFocus->isFocused);
        trace.Take();
        GameEventBus::Publish(FocusExitRequestedEvent(c.requested));
        Lines lines = trace.Take();
        // The request is itself recorded first, ahead of the picker's reaction to it.
        lines.erase(lines.begin());
        EXPECT_EQ(lines, c.leaves ? rackEnded : Lines{});
        if (!c.leaves) GameEventBus::Publish(FocusExitRequestedEvent(nullptr));
        PointAtNothing();
        StepSeconds(0.4f);
    }
}

TEST_F(FocusPickingTest, DeactivationSendsTheFocusBackAndAlwaysAnnouncesAFocusEnd) {
    auto* picker = CreatePicker();
    FocusGun();
    picker->GetGameObject().SetActive(false);
    EXPECT_EQ(trace.Take(), Concat({"Gun.SetFocused(false)"}, GunFocusEnded));
    // Activated and deactivated again without focusing anything: the state change is still
    // published, with a null target, but no ObjectFocusEndedEvent follows because no focus
    // existed.
    picker->GetGameObject().SetActive(true);
    picker->GetGameObject().SetActive(false);
    EXPECT_EQ(trace.Take(), (Lines{R"(FocusStateChangedEvent{"Focused":false,"FocusTarget":null})"}));
}

// The real focus component: the press lifts the object in front of the camera, a press on empty
// space puts it back; the panel names the focused item.
TEST_F(FocusPickingTest, AFocusableObjectTravelsToTheViewAndBack) {
    eng::GameObject* book = Prop("Book", {0.0f, -1.0f, 5.0f});
    auto* item = Give<InspectableItem>(book);
    item->displayName = "日记";
    auto* focusable = Give<FocusableObject>(book);
    auto* ui = eng::Instantiate(*GameContent::CreateInteractionPanelTemplate())->GetComponent<InteractionUIController>();
    CreatePicker([ui](InspectableItemHoverInteractor& p) { p.interactionUI = ui; });
    PointAt(book);
    Step();
    Click();
    EXPECT_TRUE(focusable->IsFocused());
    // Gives the journey to the view time to finish before the position is compared; the way back
    // is given the same half second.
    StepSeconds(0.5f);
    ExpectVecNear(book->GetTransform().Position(), {0.2f, -0.12f, 0.8f});
    EXPECT_EQ(ui->itemName->GetText(), "日记");
    EXPECT_TRUE(ui->itemName->GetGameObject().ActiveSelf());
    EXPECT_FALSE(ui->loadButton->ActiveSelf());  // a book shows no focus actions

    PointAtNothing();
    Click();
    EXPECT_FALSE(focusable->IsFocused());
    StepSeconds(0.5f);
    ExpectVecNear(book->GetTransform().Position(), {0.0f, -1.0f, 5.0f});
    EXPECT_FALSE(ui->itemName->GetGameObject().ActiveSelf());
}

// The panel learns the focused item from the focus event, which comes before the buttons.
TEST_F(FocusPickingTest, AFocusedItemGetsItsButtonsBecauseTheFocusEventComesFirst) {
    eng::GameObject* potion = Prop("Potion", {0.0f, 1.0f, 5.0f});
    auto* focusable = Give<FocusableObject>(potion);
    focusable->showFocusActions = true;
    // A purchased item offers use instead of purchase. The load button stays hidden, as it belongs
    // to the gun.
    Give<UsableItem>(potion)->purchased = true;
    auto* ui = eng::Instantiate(*GameContent::CreateInteractionPanelTemplate())->GetComponent<InteractionUIController>();
    CreatePicker([ui](InspectableItemHoverInteractor& p) { p.interactionUI = ui; });
    PointAt(potion);
    Step();
    Click();
    EXPECT_TRUE(ui->useButton->ActiveSelf());
    EXPECT_FALSE(ui->loadButton->ActiveSelf());
    EXPECT_FALSE(ui->purchaseButton->ActiveSelf());
}

// On touch a press acts as a tap, when the finger lifts near where it came down; a drag (which
// turns the view) neither focuses nor clicks, and a finger resting on the gun does nothing yet.
TEST_F(FocusPickingTest, InTapModeOnlyATapActsAndOnRelease) {
    struct Case {
        const char* name;
        eng::Vec2 travel;  // between down and up, in pixels
        bool focuses;
    };
    const Case cases[] = {
        {"still tap", {0, 0}, true},
        {"wobbly tap", {6, -6}, true},
        {"drag onto the gun", {60, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* picker = CreatePicker([](InspectableItemHoverInteractor& p) {
            p.pressActivation = InspectableItemHoverInteractor::PressActivation::Tap;
            // The wobbly tap travels about 8.5 pixels, the length of (6, -6), and stays under 12;
            // the drag covers 60 and is over it.
            p.tapMaxTravel = 12.0f;
        });
        PointAt(gun);
        // Starts off target by the travel, so all three cases lift on the same point and differ
        // only in how far the finger moved.
        input.MovePointer(-c.travel);  // the finger lifts on the gun's middle
        Step();
        input.PressButton(0);
        Step(3);
        EXPECT_FALSE(gunFocus->isFocused) << "nothing happens while the finger is down";
        input.MovePointer(c.travel);
        Step();
        input.ReleaseButton(0);
        Step();
        EXPECT_EQ(gunFocus->isFocused, c.focuses);
        // Each round creates its own picker, so the old one is switched off to keep it from
        // reacting to the next round's input.
        picker->GetGameObject().SetActive(false);  // sends the gun back
        gunFocus->isFocused = false;
        Step();
    }
    // A tap within one frame.
    CreatePicker([](InspectableItemHoverInteractor& p) { p.pressActivation = InspectableItemHoverInteractor::PressActivation::Tap; });
    PointAt(gun);
    Step();
    Click();
    EXPECT_TRUE(gunFocus->isFocused);
}
