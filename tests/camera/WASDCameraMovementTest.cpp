/*
 * Checks how held keys move a camera: direction, speed, sprinting, locks, game time and
 * confinement to a box. The fixture wakes a configured camera at a fixed place, a test holds keys,
 * and the distance covered in sixty frames is compared with a speed per second. Keys stay held
 * until they are released, so tests that loop over cases release them and deactivate the old
 * camera before building the next one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <initializer_list>

#include "EngineTest.h"
#include "ExpectVec.h"
#include "bus/GameEventBus.h"
#include "bus/GameEvents.h"
#include "camera/WASDCameraMovement.h"
#include "core/Transform.h"
#include "input/Input.h"
#include "input/ScriptedInput.h"

using namespace eng;

namespace {

// One unit above the ground, so a drift in height in either direction would show up in the
// measured movement.
const Vec3 StartPosition{0, 1, 0};

class WASDCameraMovementTest : public EngineTest {
protected:
    // A camera configured before it wakes.
    WASDCameraMovement* CreateMovement(Vec3 eulerAngles = {0, 0, 0},
                                       const std::function<void(WASDCameraMovement&)>& configure = {}) {
        camera = CreateGameObject("Camera");
        camera->GetTransform().SetPositionAndRotation(StartPosition, Euler(eulerAngles));
        // The component would wake inside AddComponent on an active object. Keeping the camera
        // inactive until configure has run lets the settings be checked with their final values.
        camera->SetActive(false);
        auto* movement = camera->AddComponent<WASDCameraMovement>();
        if (configure) configure(*movement);
        camera->SetActive(true);
        return movement;
    }

    void Hold(std::initializer_list<KeyCode> keys) {
        for (KeyCode key : keys) script.PressKey(key);
    }
    // Where the camera went in one second of frames.
    Vec3 MovedInOneSecond() {
        // Measures a difference, not an end position, so it can be called repeatedly in one test
        // without moving the camera back.
        const Vec3 before = camera->GetTransform().Position();
        Step(60);
        return camera->GetTransform().Position() - before;
    }

    ScriptedInput& script = Input::UseScriptedInput();
    GameObject* camera = nullptr;
};

}  // namespace

TEST_F(WASDCameraMovementTest, MovesAlongTheViewAtMoveSpeed) {
    // Each axis's share of a diagonal of length 1. At speed 3 a diagonal gives about 2.12 per
    // axis, which keeps the total at 3.
    const float s = std::sqrt(0.5f);
    struct Case {
        const char* name;
        Vec3 eulerAngles;
        bool stayLevel;
        std::initializer_list<KeyCode> keys;
        Vec3 expected;  // per second
    };
    // Looking 30 degrees down without staying level splits speed 3 into -3 * sin(30) = -1.5 down
    // and about 2.6 forward. When level, a direction is flattened and stretched back to full
    // length, so a strafe rolled by 45 degrees still gives 3 and not 2.12. Straight down, forward
    // has nothing left to stretch. W with D then keeps the diagonal share of 2.12 for the strafe.
    // The level part is about 0.0000017 at 89.9999 degrees, which counts as none, and about 0.0017
    // at 89.9, which does not.
    const Case cases[] = {
        {"forward, looking down, level", {30, 0, 0}, true, {KeyCode::W}, {0, 0, 3}},
        {"forward, looking down, free", {30, 0, 0}, false, {KeyCode::W}, {0, -1.5f, 3 * std::cos(glm::radians(30.0f))}},
        {"back, turned right", {0, 90, 0}, true, {KeyCode::S}, {-3, 0, 0}},
        {"diagonal is no faster", {0, 0, 0}, true, {KeyCode::W, KeyCode::D}, {3 * s, 0, 3 * s}},
        {"arrows, diagonal", {0, 0, 0}, true, {KeyCode::DownArrow, KeyCode::LeftArrow}, {-3 * s, 0, -3 * s}},
        {"opposite keys cancel", {0, 0, 0}, true, {KeyCode::A, KeyCode::D}, {0, 0, 0}},
        {"rolled strafe is levelled to full speed", {0, 0, 45}, true, {KeyCode::D}, {3, 0, 0}},
        {"straight down: forward has no level part", {90, 0, 0}, true, {KeyCode::W}, {0, 0, 0}},
        {"straight down: only strafing moves", {90, 0, 0}, true, {KeyCode::W, KeyCode::D}, {3 * s, 0, 0}},
        {"almost straight down counts as straight down", {89.9999f, 0, 0}, true, {KeyCode::W}, {0, 0, 0}},
        {"steep but not vertical moves at full speed", {89.9f, 0, 0}, true, {KeyCode::W}, {0, 0, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CreateMovement(c.eulerAngles, [&](WASDCameraMovement& m) { m.stayLevel = c.stayLevel; });
        Hold(c.keys);
        ExpectVecNear(MovedInOneSecond(), c.expected);
        // A key left pressed would add its direction to the next case's movement.
        for (KeyCode key : c.keys) script.ReleaseKey(key);
        camera->SetActive(false);
    }
}

TEST_F(WASDCameraMovementTest, EitherShiftKeySprints) {
    struct Case {
        KeyCode shift;
        float sprintMultiplier, expectedSpeed;
    };
    // The first case holds no shift key and gives the plain speed of 3 to compare with. The last
    // one uses another multiplier, 3 * 2.5 = 7.5, so a fixed doubling would fail.
    const Case cases[] = {
        {KeyCode::None, 2.0f, 3.0f},
        {KeyCode::LeftShift, 2.0f, 6.0f},
        {KeyCode::RightShift, 2.0f, 6.0f},
        {KeyCode::LeftShift, 2.5f, 7.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "shift " << static_cast<int>(c.shift) << ", multiplier " << c.sprintMultiplier);
        CreateMovement({}, [&](WASDCameraMovement& m) { m.sprintMultiplier = c.sprintMultiplier; });
        Hold({KeyCode::W, c.shift});
        ExpectVecNear(MovedInOneSecond(), {0, 0, c.expectedSpeed});
        script.ReleaseKey(KeyCode::W);
        script.ReleaseKey(c.shift);
        camera->SetActive(false);
    }
}

// W stays held from before the lock until after the unlock, so movement must resume by itself,
// without a new key press.
TEST_F(WASDCameraMovementTest, LocksStopMovementUntilLifted) {
    struct Case {
        const char* name;
        // Governs the reaction to focus alone: with it off, focus lets the camera move on, while
        // the reward panel still stops it.
        bool disableWhileFocused;
        void (*lock)(WASDCameraMovement&, bool);
        bool stops;
    };
    const Case cases[] = {
        {"movement lock", true, [](WASDCameraMovement& m, bool on) { m.SetMovementLocked(on); }, true},
        {"focus", true, [](WASDCameraMovement&, bool on) { GameEventBus::Publish(FocusStateChangedEvent(on)); }, true},
        {"focus, not asked to stop", false,
         [](WASDCameraMovement&, bool on) { GameEventBus::Publish(FocusStateChangedEvent(on)); }, false},
        {"reward panel", false,
         [](WASDCameraMovement&, bool on) { GameEventBus::Publish(RoguelikeRewardChoicePanelVisibilityChangedEvent(on)); },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* movement =
            CreateMovement({}, [&](WASDCameraMovement& m) { m.disableWhileFocused = c.disableWhileFocused; });
        Hold({KeyCode::W});
        c.lock(*movement, true);
        ExpectVecNear(MovedInOneSecond(), {0, 0, c.stops ? 0.0f : 3.0f});
        c.lock(*movement, false);
        ExpectVecNear(MovedInOneSecond(), {0, 0, 3});
        script.ReleaseKey(KeyCode::W);
        camera->SetActive(false);
    }
}

// Unlike the look, which ignores the time scale, movement follows it: a scale of 0 stops the
// camera and 0.5 halves the speed to 1.5.
TEST_F(WASDCameraMovementTest, MovesOnGameTime) {
    CreateMovement();
    Hold({KeyCode::W});
    Time::SetTimeScale(0.0f);
    ExpectVecNear(MovedInOneSecond(), {0, 0, 0});
    Time::SetTimeScale(0.5f);
    ExpectVecNear(MovedInOneSecond(), {0, 0, 1.5f});
}

// The reward panel's closing event could be missed while unsubscribed, so its state is dropped on
// deactivation. Focus outlives it and keeps the camera still until the event that ends it.
TEST_F(WASDCameraMovementTest, DeactivationUnsubscribesAndForgetsTheRewardPanelButNotFocus) {
    auto* movement = CreateMovement();
    Hold({KeyCode::W});
    GameEventBus::Publish(RoguelikeRewardChoicePanelVisibilityChangedEvent(true));
    movement->SetEnabled(false);
    EXPECT_EQ(GameEventBus::SubscriberCount<RoguelikeRewardChoicePanelVisibilityChangedEvent>(), 0);
    EXPECT_EQ(GameEventBus::SubscriberCount<FocusStateChangedEvent>(), 0);
    GameEventBus::Publish(RoguelikeRewardChoicePanelVisibilityChangedEvent(true));  // not heard
    movement->SetEnabled(true);
    ExpectVecNear(MovedInOneSecond(), {0, 0, 3});

    GameEventBus::Publish(FocusStateChangedEvent(true));
    movement->SetEnabled(false);
    movement->SetEnabled(true);
    ExpectVecNear(MovedInOneSecond(), {0, 0, 0});
    GameEventBus::Publish(FocusStateChangedEvent(false, nullptr));
    ExpectVecNear(MovedInOneSecond(), {0, 0, 3});
}

TEST_F(WASDCameraMovementTest, SettingsBelowTheirMinimumWarnAndAreRaisedToIt) {
    CreateMovement({}, [](WASDCameraMovement& m) {
        m.moveSpeed = -2.0f;
        m.sprintMultiplier = 0.5f;
    });
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "WASDCameraMovement on 'Camera': moveSpeed -2 is below 0; using 0."));
    EXPECT_TRUE(
        log.Contains(LogLevel::Warning, "WASDCameraMovement on 'Camera': sprintMultiplier 0.5 is below 1; using 1."));
    Hold({KeyCode::W});
    ExpectVecNear(MovedInOneSecond(), {0, 0, 0});
    // At speed 0 the sprint multiplier cannot show in the movement, so a second camera with the
    // default speed tests it. W is still held from the first part; with shift added, the raised
    // multiplier gives 3 * 1 = 3, where 0.5 would give 1.5.
    camera->SetActive(false);

    CreateMovement({}, [](WASDCameraMovement& m) { m.sprintMultiplier = 0.5f; });
    Hold({KeyCode::LeftShift});
    ExpectVecNear(MovedInOneSecond(), {0, 0, 3});
}

// A confined walk stops at the faces of its volume, slides along them, and brings back a camera
// that was put outside; unconfined it goes on.
TEST_F(WASDCameraMovementTest, AConfinedWalkStaysInsideItsVolume) {
    struct Case {
        const char* name;
        bool confine;
        Vec3 boundsMin, boundsMax;
        Vec3 start;
        std::initializer_list<KeyCode> keys;
        Vec3 expected;  // after one second at 3 units per second
    };
    // When sliding, both axes gain about 2.12: z stops at the face at 1 while x goes on. The
    // camera put outside is first brought to y = 2, z = 1 and then walks the full 3 units to z =
    // -2, so coming back costs no walking distance.
    const Case cases[] = {
        {"stops at the front face", true, {-2, 0, -2}, {2, 2, 1}, {0, 1, 0}, {KeyCode::W}, {0, 1, 1}},
        {"slides along a face", true, {-3, 0, -2}, {3, 2, 1}, {0, 1, 0.5f}, {KeyCode::W, KeyCode::D}, {3 * std::sqrt(0.5f), 1, 1}},
        {"brings back a camera put outside", true, {-2, 0, -2}, {2, 2, 1}, {0, 3, 5}, {KeyCode::S}, {0, 2, -2}},
        {"a volume given inside out is used the right way round", true, {2, 2, 1}, {-2, 0, -2}, {0, 1, 0}, {KeyCode::W}, {0, 1, 1}},
        {"unconfined walks on", false, {-2, 0, -2}, {2, 2, 1}, {0, 1, 0}, {KeyCode::W}, {0, 1, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* movement = CreateMovement({0, 0, 0}, [&](WASDCameraMovement& m) {
            m.confineToBounds = c.confine;
            // For the volume given inside out, the centre comes out the same but the extents are
            // negative, (-2, -1, -1.5), so the component has to cope with their sign.
            m.movementBounds.center = (c.boundsMin + c.boundsMax) * 0.5f;
            m.movementBounds.extents = (c.boundsMax - c.boundsMin) * 0.5f;
        });
        // Has to follow CreateMovement, which places the camera at StartPosition.
        camera->GetTransform().SetPosition(c.start);
        Hold(c.keys);
        Step(60);
        ExpectVecNear(camera->GetTransform().Position(), c.expected, 1e-3f);
        // A point inside the volume or on its face must come back unchanged. In the unconfined
        // case the point lies outside at z = 3 and is returned as it is, because confinement is
        // off.
        EXPECT_EQ(movement->ConfinedPosition(c.expected), c.expected);
        for (KeyCode key : c.keys) script.ReleaseKey(key);
        Step();
        camera->SetActive(false);
    }
}
