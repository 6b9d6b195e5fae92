#include "SeatFixture.h"

#include <cstdio>
#include <string>

#include "dialogue/DialogueUIController.h"
#include "interaction/InspectableItemHoverInteractor.h"
#include "interaction/InteractionCapabilities.h"

namespace {

// Every scene object in view that the picker could hover, by its object.
std::vector<eng::Ref<eng::GameObject>> HoverablesInView() {
    std::vector<eng::Ref<eng::GameObject>> found;
    for (eng::Component* c : eng::FindAll<eng::Component>()) {
        auto* hoverable = dynamic_cast<IHoverableTarget*>(c);
        if (!hoverable || !hoverable->CanHover()) continue;
        eng::GameObject* object = &c->GetGameObject();
        if (std::find(found.begin(), found.end(), object) != found.end()) continue;
        if (PlayerHands::ScreenPointOf(*object)) found.emplace_back(object);
    }
    // Plain clicks last: the refresh button replaces the shop's items.
    std::stable_partition(found.begin(), found.end(),
                          [](const eng::Ref<eng::GameObject>& o) { return o->GetComponentInParent<IFocusableTarget>() != nullptr; });
    return found;
}

}  // namespace

class EverythingInViewTest : public SeatTest, public ::testing::WithParamInterface<eng::Vec2> {};

// From the seat, each thing in view is hovered when the pointer comes to rest on it, and one
// click on it does what it offers: focus, or its action. Printed: where each lies on screen.
TEST_P(EverythingInViewTest, EverythingInViewHoversAndTakesTheFirstClick) {
    eng::Screen::State().width = static_cast<int>(GetParam().x);
    eng::Screen::State().height = static_cast<int>(GetParam().y);
    ASSERT_TRUE(RunUntilPlayerMayAct());
    Step(60);
    const std::vector<eng::Ref<eng::GameObject>> things = HoverablesInView();
    ASSERT_GE(things.size(), 5u);
    std::printf("%zu things in view at %.0f by %.0f\n", things.size(), GetParam().x, GetParam().y);
    for (const eng::Ref<eng::GameObject>& ref : things) {
        eng::GameObject* thing = ref.Get();
        if (!thing) continue;  // gone with a refreshed shop
        SCOPED_TRACE(thing->GetName());
        const eng::Vec2 at = *PlayerHands::ScreenPointOf(*thing);
        std::printf("in view: %s at (%.0f, %.0f) from the top-left (%.0f, %.0f)\n", thing->GetName().c_str(), at.x, at.y, at.x,
                    eng::Screen::Height() - at.y);
        ASSERT_TRUE(hands.LeaveFocus().Done());
        hands.MovePointerTo(at);
        Step(PlayerHands::ReaimFrames);  // the hover's grace period runs out on the thing before
        IHoverableTarget* hovered = eng::FindFirst<InspectableItemHoverInteractor>()->CurrentHover();
        EXPECT_TRUE(PlayerHands::IsHovered(*thing)) << "hovered where it is drawn; instead: "
                                                    << (hovered ? hovered->DisplayName() : std::string("nothing"));
        EventLog log;
        hands.PressAndRelease();
        const bool focusable = thing->GetComponentInParent<IFocusableTarget>() != nullptr;
        if (focusable) {
            EXPECT_TRUE(PlayerHands::IsFocused(*thing)) << "focused by one click";
        } else {
            EXPECT_EQ(log.Count("SceneInteractableClickedEvent"), thing->GetComponentInParent<IInteractableTarget>() ? 1 : 0);
        }
        ASSERT_TRUE(RunUntilPlayerMayAct());
        // The telephone picked up says its line and puts itself down before the next thing.
        const DialogueUIController* box = eng::FindFirst<DialogueUIController>();
        ASSERT_TRUE(engine.RunUntil([box] { return !box || !box->IsPlaying(); }, 10.0f, FrameDelta));
    }
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, EverythingInViewTest, ::testing::Values(eng::Vec2(1920, 1080), eng::Vec2(1280, 720)),
                         [](const ::testing::TestParamInfo<eng::Vec2>& info) {
                             return std::to_string(static_cast<int>(info.param.x)) + "x" + std::to_string(static_cast<int>(info.param.y));
                         });
