/*
 * Drives a UI button with hand-made pointer input and checks its click event, its tint and the
 * hover calls around it. The fixture builds one canvas with one button and runs a frame, so the
 * button has been on screen before a test presses it. Input enters through Process, which acts at
 * once, so many checks follow without another frame. Listeners and hover probes write to one
 * shared list, and the tests compare it with the expected order, clearing it between phases.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "EngineTest.h"
#include "UiTestScene.h"
#include "ui/CanvasGroup.h"
#include "ui/EventSystem.h"

using namespace eng;
using namespace uitest;

namespace {

// The order of entries is the order in which listeners ran. The list outlives each fixture, so the
// fixture's constructor has to empty it or entries would leak from one test into the next.
std::vector<std::string> calls;

// Being a component, it lets a listener be bound to an object and a method, and lets that object
// be destroyed later while the listener is still registered.
class Handlers : public ComponentBase<Handlers> {
public:
    void First() { calls.push_back("First"); }
    void Second() { calls.push_back("Second"); }
};

class ButtonTest : public EngineTest {
protected:
    ButtonTest() {
        calls.clear();
        events = CreateGameObject("EventSystem")->AddComponent<EventSystem>();
        canvas = MakeCanvas();
        // The button is centred on a 1920x1080 canvas, so it spans x 860 to 1060 and y 500 to 580.
        // onButton is its middle, and offButton lies well outside it.
        button = MakeButton("Load", &canvas->GetGameObject(), Vec2(0.0f), Vec2(200.0f, 80.0f));
        handlers = CreateGameObject("Controller")->AddComponent<Handlers>();
        // A press does not reach a button that appeared in the same frame, so without this step
        // the first click of a test would be ignored.
        Step();
    }
    // Sends the press and the release as two inputs with no frame between them. The first flag
    // marks the press and the second the release; different points stand for a drag off or onto
    // the button.
    void Click(Vec2 down, Vec2 up) {
        events->Process({down, true, false});
        events->Process({up, false, true});
    }
    void Click() { Click(onButton, onButton); }

    EventSystem* events;
    Canvas* canvas;
    Button* button;
    Handlers* handlers;
    const Vec2 onButton{960.0f, 540.0f};
    const Vec2 offButton{100.0f, 100.0f};
};

using Calls = std::vector<std::string>;

}  // namespace

TEST_F(ButtonTest, AClickRunsTheListenersInOrder) {
    button->onClick.AddListener(handlers, &Handlers::First);
    // Placed between two bound methods, the lambda shows that both kinds of listener share one
    // order, the order of adding.
    button->onClick.AddListener([] { calls.push_back("Lambda"); });
    button->onClick.AddListener(handlers, &Handlers::Second);
    Click();
    EXPECT_EQ(calls, (Calls{"First", "Lambda", "Second"}));
}

TEST_F(ButtonTest, AClickNeedsPressAndReleaseOnTheSameButton) {
    button->onClick.AddListener(handlers, &Handlers::First);
    // Each half of a click is tried alone: pressed on the button but released off it, then the
    // reverse. Neither may leave state behind that completes the other.
    Click(onButton, offButton);
    Click(offButton, onButton);
    EXPECT_TRUE(calls.empty());
    events->Process({onButton, true, true});  // a tap within one frame
    EXPECT_EQ(calls, (Calls{"First"}));
}

TEST_F(ButtonTest, NotInteractableButtonsIgnoreClicks) {
    button->onClick.AddListener(handlers, &Handlers::First);
    button->SetInteractable(false);
    Click();
    // Submitting is a second way to trigger the button without the pointer, and it has to respect
    // the same setting.
    button->OnSubmit();
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(button->CurrentState(), Button::State::Disabled);
    EXPECT_EQ(button->GetComponent<Image>()->Tint(), button->colors.disabledColor);

    // The button's own flag is restored first, so that from here on the group is the sole reason
    // for refusing clicks.
    button->SetInteractable(true);
    CanvasGroup* group = canvas->GetGameObject().AddComponent<CanvasGroup>();
    group->interactable = false;  // a group above forbids it too
    EXPECT_FALSE(button->IsInteractable());
    Click();
    EXPECT_TRUE(calls.empty());
    // The group's flag is a plain field that does not notify the button. IsInteractable reads it
    // on request, while the tint is checked after a frame has run.
    Step();
    EXPECT_EQ(button->GetComponent<Image>()->Tint(), button->colors.disabledColor);
    group->interactable = true;
    Click();
    EXPECT_EQ(calls, (Calls{"First"}));
}

TEST_F(ButtonTest, ListenersAreRemovedByObjectAndMethodByIdOrAllAtOnce) {
    button->onClick.AddListener(handlers, &Handlers::First);
    button->onClick.AddListener(handlers, &Handlers::Second);
    const ClickEvent::ListenerId lambda = button->onClick.AddListener([] { calls.push_back("Lambda"); });
    EXPECT_TRUE(button->onClick.RemoveListener(handlers, &Handlers::First));
    // The return value tells whether a listener was found, so removing the same pair twice gives
    // true and then false.
    EXPECT_FALSE(button->onClick.RemoveListener(handlers, &Handlers::First));
    Click();
    EXPECT_EQ(calls, (Calls{"Second", "Lambda"}));
    // Lambdas cannot be compared, so the id returned by AddListener is the way to remove a single
    // one. Second is then the one listener left.
    EXPECT_TRUE(button->onClick.RemoveListener(lambda));
    EXPECT_EQ(button->onClick.ListenerCount(), 1);
    button->onClick.RemoveAllListeners();
    calls.clear();
    Click();
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(button->onClick.ListenerCount(), 0);
}

TEST_F(ButtonTest, AListenerRemovedDuringAClickIsNotCalledAgain) {
    // Changes the listener list while the click is walking through it. Second comes later in the
    // same click and must be skipped, while First, added during the click, has to wait for the
    // next one.
    button->onClick.AddListener([this] {
        calls.push_back("Remover");
        button->onClick.RemoveListener(handlers, &Handlers::Second);
        button->onClick.AddListener(handlers, &Handlers::First);
    });
    button->onClick.AddListener(handlers, &Handlers::Second);
    Click();
    EXPECT_EQ(calls, (Calls{"Remover"}));
    calls.clear();
    Click();
    // Remover adds First again during this second click, yet First runs once in it: the earlier
    // addition counts, the new one does not.
    EXPECT_EQ(calls, (Calls{"Remover", "First"}));
}

TEST_F(ButtonTest, ListenersOfDestroyedObjectsAreSkippedAndThrowingOnesLogged) {
    // Registered first, so that First running afterwards proves that an exception does not end the
    // click for later listeners.
    button->onClick.AddListener([] { throw std::runtime_error("boom"); });
    button->onClick.AddListener(handlers, &Handlers::First);
    Click();
    EXPECT_EQ(calls, (Calls{"First"}));
    EXPECT_TRUE(log.Contains(LogLevel::Exception, "A click listener threw: boom"));
    Destroy(&handlers->GetGameObject());
    Step();
    calls.clear();
    Click();
    // The throwing listener is still registered but records nothing, so an empty list means that
    // First was skipped along with its destroyed object.
    EXPECT_TRUE(calls.empty());
}

TEST_F(ButtonTest, TintsFollowHoverAndPress) {
    Image* image = button->GetComponent<Image>();
    // A colour unlike the tints makes it visible at the end if a tint had been written into the
    // image's own colour.
    image->SetColor(Vec4(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(button->CurrentState(), Button::State::Normal);
    events->Process({onButton});
    EXPECT_EQ(button->CurrentState(), Button::State::Highlighted);
    EXPECT_EQ(image->Tint(), button->colors.highlightedColor);
    events->Process({onButton, true});
    EXPECT_EQ(image->Tint(), button->colors.pressedColor);
    // The pointer is still over the button after the release, so the state falls back to
    // Highlighted and not to Normal.
    events->Process({onButton, false, true});
    EXPECT_EQ(button->CurrentState(), Button::State::Highlighted);
    events->Process({offButton});
    EXPECT_EQ(image->Tint(), button->colors.normalColor);
    EXPECT_EQ(image->Color(), Vec4(1.0f, 0.0f, 0.0f, 1.0f));  // tints never touch the colour
}

TEST_F(ButtonTest, ACloneKeepsItsSettingsButStartsWithoutListeners) {
    button->onClick.AddListener(handlers, &Handlers::First);
    button->SetInteractable(false);
    button->colors.pressedColor = Vec4(0.1f);
    GameObject* copy = Instantiate(button->GetGameObject(), &canvas->GetTransform());
    Button* clone = copy->GetComponent<Button>();
    ASSERT_NE(clone, button);
    EXPECT_EQ(clone->onClick.ListenerCount(), 0);
    EXPECT_EQ(button->onClick.ListenerCount(), 1);
    EXPECT_FALSE(clone->Interactable());
    EXPECT_EQ(clone->colors.pressedColor, Vec4(0.1f));
    // The reference to the graphic must point into the copy. If it still pointed at the original's
    // image, the clone would tint the wrong button.
    EXPECT_EQ(clone->targetGraphic.Get(), copy->GetComponent<Image>());
}

namespace {

// Records pointer enter and exit, as a hover outline does.
class HoverProbe : public ComponentBase<HoverProbe>, public IPointerEnterHandler, public IPointerExitHandler {
public:
    void OnPointerEnter(const PointerEventData&) override { calls.push_back(GetName() + ".Enter"); }
    void OnPointerExit(const PointerEventData&) override { calls.push_back(GetName() + ".Exit"); }
};

}  // namespace

TEST_F(ButtonTest, PointerEnterAndExitReachTheObjectAndItsAncestors) {
    button->GetGameObject().AddComponent<HoverProbe>();
    // The label is centred 50 units right of the button's middle and is 60x40, so it covers x 980
    // to 1040. At x 900 the pointer is on the button alone, at x 1010 on both.
    Text* label = MakeRect("Label", &button->GetGameObject(), Vec2(0.5f), Vec2(50.0f, 0.0f), Vec2(60.0f, 40.0f))
                      ->GetGameObject()
                      .AddComponent<Text>();
    label->GetGameObject().AddComponent<HoverProbe>();
    events->Process({Vec2(900.0f, 540.0f)});  // on the button, off the label
    EXPECT_EQ(calls, (Calls{"Load.Enter"}));
    calls.clear();
    events->Process({Vec2(1010.0f, 540.0f)});  // onto the label: the button keeps the pointer
    EXPECT_EQ(calls, (Calls{"Label.Enter"}));
    calls.clear();
    events->Process({Vec2(900.0f, 540.0f)});
    // Going back from the label to the button leaves the child only; Load was never exited, so it
    // gets no second Enter.
    EXPECT_EQ(calls, (Calls{"Label.Exit"}));
    calls.clear();
    events->Process({offButton});
    EXPECT_EQ(calls, (Calls{"Load.Exit"}));
    calls.clear();
    // The same position again changes nothing, so no handler is called twice for one exit.
    events->Process({offButton});
    EXPECT_TRUE(calls.empty());
}

TEST_F(ButtonTest, APointerSourceDrivesTheEventSystemEveryFrame) {
    button->onClick.AddListener(handlers, &Handlers::First);
    int frame = 0;
    events->pointerSource = [&] {
        ++frame;
        // The counter spreads one click over the frames: hover on call 1, press on call 2, release
        // on call 3 and hover again on call 4.
        return PointerInput{onButton, frame == 2, frame == 3};
    };
    Step(4);
    EXPECT_EQ(calls, (Calls{"First"}));
}

// A press belongs to what was on screen when it was made: a button that appears in the frame of
// the press (shown by that very press, say) does not take it, whether it was hidden, switched off
// or behind a group that let the pointer through.
TEST_F(ButtonTest, APressNeverGoesToAButtonThatAppearedInItsFrame) {
    button->onClick.AddListener([] { calls.push_back("Click"); });
    auto* group = canvas->GetGameObject().AddComponent<CanvasGroup>();
    // Each case takes the button away from the pointer by a different route and brings it back.
    // Both functions must undo each other, since the cases share one button and one group.
    struct Case {
        const char* name;
        std::function<void()> hide;
        std::function<void()> show;
    };
    const Case cases[] = {
        {"object shown", [&] { button->GetGameObject().SetActive(false); }, [&] { button->GetGameObject().SetActive(true); }},
        {"graphic enabled", [&] { button->GetComponent<Image>()->SetEnabled(false); },
         [&] { button->GetComponent<Image>()->SetEnabled(true); }},
        {"group starts blocking", [&] { group->blocksRaycasts = false; }, [&] { group->blocksRaycasts = true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        c.hide();
        // Runs a frame without the button, so that the following show really makes it new in the
        // frame of the press.
        Step();
        c.show();  // within the frame of the press
        Click();
        // The same holds for a tap that presses and releases in one input, as still no frame has
        // run since the button was shown.
        events->Process({onButton, true, true});
        EXPECT_TRUE(calls.empty());
        // Shown while a press that began before it is held: the release over it is no click.
        c.hide();
        Step();
        // This press lands while the button is hidden. The frame after showing it makes the button
        // visible by the release, but the press still does not belong to it.
        events->Process({onButton, true, false});
        c.show();
        Step();
        events->Process({onButton, false, true});
        EXPECT_TRUE(calls.empty());
        Step();  // now it has been on screen
        Click();
        EXPECT_EQ(calls, (Calls{"Click"}));
    }
}
