#include "SeatFixture.h"

#include <initializer_list>

#include "core/Transform.h"

namespace {

struct Walk {
    const char* name;
    std::initializer_list<eng::KeyCode> keys;
};

}  // namespace

// Holding the movement keys walks the camera up to the edge of the room and no further: the floor
// ends 4 m from the table's middle, and beyond it there is nothing.
TEST_F(SeatTest, WalkingNeverLeavesTheRoom) {
    using K = eng::KeyCode;
    const Walk walks[] = {
        {"forward", {K::W}},           {"back", {K::S}},
        {"left", {K::A}},              {"right", {K::D}},
        {"sprinting forward", {K::W, K::LeftShift}}, {"sprinting diagonally back", {K::S, K::D, K::RightShift}},
    };
    ASSERT_TRUE(RunUntilPlayerMayAct());
    eng::Transform& camera = eng::Camera::Main()->GetTransform();
    const eng::Vec3 seat = camera.Position();
    for (const Walk& w : walks) {
        SCOPED_TRACE(w.name);
        camera.SetPosition(seat);
        for (K key : w.keys) input.PressKey(key);
        for (int frame = 0; frame < 3 * 60; ++frame) {
            Step();
            const eng::Vec3 at = camera.Position();
            ASSERT_LE(std::abs(at.x), 3.5f + 1e-4f) << "frame " << frame;
            ASSERT_LE(std::abs(at.z), 3.5f + 1e-4f) << "frame " << frame;
            ASSERT_GE(at.y, 0.5f);
        }
        EXPECT_GT(glm::length(camera.Position() - seat), 1.0f) << "the walk moved at all";
        for (K key : w.keys) input.ReleaseKey(key);
        Step();
    }
}

// Pointing at things from the seat never turns the view; a right-button drag does.
TEST_F(SeatTest, PointingKeepsTheViewAndARightDragTurnsIt) {
    ASSERT_TRUE(RunUntilPlayerMayAct());
    eng::Transform& camera = eng::Camera::Main()->GetTransform();
    const eng::Quat rest = camera.Rotation();
    const std::optional<eng::Vec2> onGun = PlayerHands::ScreenPointOf(gun->GetGameObject());
    ASSERT_TRUE(onGun);
    // Sweep the pointer across the window and onto the gun, as a hand reaching for it does.
    for (float x = 100.0f; x < eng::Screen::Width(); x += 150.0f) {
        hands.MovePointerTo({x, 900.0f - x * 0.3f});
        Step();
    }
    ASSERT_TRUE(hands.PointAt(gun->GetGameObject()).Done());
    Step(30);
    EXPECT_LT(eng::QuatAngle(camera.Rotation(), rest), 1e-4f);
    EXPECT_EQ(PlayerHands::ScreenPointOf(gun->GetGameObject()), onGun) << "the gun stays under the pointer";
    EXPECT_TRUE(PlayerHands::IsHovered(gun->GetGameObject()));

    input.PressButton(1);
    Step();
    for (int i = 0; i < 10; ++i) {
        input.MovePointer({-30.0f, 0.0f});
        Step();
    }
    input.ReleaseButton(1);
    Step(30);
    EXPECT_GT(eng::QuatAngle(camera.Rotation(), rest), 0.05f);
}

// A key tapped by the hands reaches the game once: F throws one spare casing.
TEST_F(SeatTest, ATappedKeyActsOnce) {
    ASSERT_TRUE(RunUntilPlayerMayAct());
    const auto casings = [] {
        int count = 0;
        for (eng::GameObject* root : eng::Engine::Current().Roots())
            count += root->Home() == eng::ObjectHome::Scene && root->GetName().rfind("ShellCasing", 0) == 0;  // of any kind
        return count;
    };
    const int before = casings();
    hands.TapKey(eng::KeyCode::F);
    EXPECT_EQ(casings(), before + 1);
}
