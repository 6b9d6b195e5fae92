#include "SeatFixture.h"

#include <functional>
#include <string>

#include "ui/Button.h"

namespace {

bool Inside(eng::Vec2 p, const std::pair<eng::Vec2, eng::Vec2>& rect) {
    return p.x > rect.first.x + 2.0f && p.x < rect.second.x - 2.0f && p.y > rect.first.y + 2.0f && p.y < rect.second.y - 2.0f;
}

// One way of pressing the primary button where the pointer is.
struct Press {
    const char* name;
    void (*make)(eng::ScriptedInput& input, PlayerHands& hands);
};

const Press Presses[] = {
    {"TapWithinOneFrame", [](eng::ScriptedInput& input, PlayerHands& hands) {
         input.ClickButton(0);
         hands.Frames(2);
     }},
    {"Press100ms", [](eng::ScriptedInput&, PlayerHands& hands) { hands.PressAndRelease(); }},
    {"Press150ms", [](eng::ScriptedInput& input, PlayerHands& hands) {
         input.PressButton(0);
         hands.Frames(9);
         input.ReleaseButton(0);
         hands.Frames(2);
     }},
    {"PressThatWanders", [](eng::ScriptedInput& input, PlayerHands& hands) {
         input.PressButton(0);
         hands.Frames(3);
         input.MovePointer({6.0f, 0.0f});
         hands.Frames(3);
         input.MovePointer({-6.0f, 0.0f});
         hands.Frames(3);
         input.ReleaseButton(0);
         hands.Frames(2);
     }},
};

void PrintTo(const Press& press, std::ostream* out) { *out << press.name; }

class ClickThroughTest : public SeatTest, public ::testing::WithParamInterface<Press> {
protected:
    // A point on the resting, loaded gun that the shoot-enemy button covers once the gun is focused.
    eng::Vec2 SpotUnderShootEnemyButton() {
        const std::vector<eng::Vec2> onGun = PointsOn(gun->GetGameObject());
        EXPECT_TRUE(hands.Focus(gun->GetGameObject()).Done());
        const auto button = DrawnRect(*PlayerHands::FindButtonObject("ShootEnemyBtn"));
        EXPECT_TRUE(button);
        EXPECT_TRUE(hands.LeaveFocus().Done());
        Step(60);  // the gun back at rest
        std::vector<eng::Vec2> covered;
        for (eng::Vec2 p : onGun)
            if (button && Inside(p, *button)) covered.push_back(p);
        EXPECT_FALSE(covered.empty()) << "the layout no longer puts the button over the resting gun";
        return covered.empty() ? eng::Vec2(0.0f) : covered[covered.size() / 2];
    }
};

}  // namespace

// The press that focuses the gun must not also click the shoot button that appears under the
// pointer, however the press is made; the button then takes a press of its own.
TEST_P(ClickThroughTest, APressThatFocusesTheGunNeverClicksTheButtonThatAppearsUnderIt) {
    ASSERT_TRUE(RunUntilPlayerMayAct());
    ASSERT_TRUE(hands.Focus(gun->GetGameObject()).Done());
    ASSERT_TRUE(hands.ClickButton("LoadBtn").Done());
    ASSERT_TRUE(RunUntilPlayerMayAct());
    ASSERT_TRUE(gun->IsLoaded());
    const eng::Vec2 spot = SpotUnderShootEnemyButton();

    EventLog log;
    hands.MovePointerTo(spot);
    Step(3);
    GetParam().make(input, hands);
    Step(2);
    EXPECT_EQ(log.Count("ShootEnemyButtonClickedEvent"), 0);
    EXPECT_EQ(log.Count("ShootEnemyStartedEvent"), 0);
    EXPECT_TRUE(PlayerHands::IsFocused(gun->GetGameObject())) << "the press focuses the gun";

    ASSERT_TRUE(hands.ClickButton("ShootEnemyBtn").Done());
    EXPECT_EQ(log.Count("ShootEnemyButtonClickedEvent"), 1);
}

INSTANTIATE_TEST_SUITE_P(Presses, ClickThroughTest, ::testing::ValuesIn(Presses),
                         [](const ::testing::TestParamInfo<Press>& info) { return std::string(info.param.name); });
