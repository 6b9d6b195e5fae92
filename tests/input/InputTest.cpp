/*
 * Drives the input layer through a scripted backend and checks what game code reads from it.
 * Presses, releases and pointer moves are queued on the script between frames, and the next engine
 * step samples them into the state that holds for that whole frame. Tests therefore follow the
 * pattern of changing the script, stepping, then reading Input, while a probe component records
 * what an Update sees. The last test leaves the backend out and checks the defaults.
 */
#include <gtest/gtest.h>

#include <vector>

#include "EngineTest.h"
#include "input/Input.h"
#include "input/ScriptedInput.h"

using namespace eng;

namespace {

class InputTest : public EngineTest {
protected:
    // Installed when the fixture is constructed, so the scripted backend is in place before a test
    // body takes its first step.
    ScriptedInput& script = Input::UseScriptedInput();
};

// Records what a component sees of the input in its Update.
class InputProbe : public ComponentBase<InputProbe> {
public:
    std::vector<bool> downs;
    std::vector<bool> spaceDowns;
    std::vector<Vec2> positions;

protected:
    void Update() override {
        // One entry is added per frame, so an index in these lists is a frame number counted from
        // the probe's first Update.
        downs.push_back(Input::GetMouseButtonDown(0));
        spaceDowns.push_back(Input::GetKeyDown(KeyCode::Space));
        positions.push_back(Input::MousePosition());
    }
};

}  // namespace

TEST_F(InputTest, APressShowsForExactlyOneFrameAndHoldsUntilReleased) {
    auto* probe = CreateGameObject("Probe")->AddComponent<InputProbe>();
    Step();
    script.PressButton(0);
    Step();
    EXPECT_TRUE(Input::GetMouseButton(0));
    Step(2);
    script.ReleaseButton(0);
    Step();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    Step();
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    // Six frames were stepped: one idle, the press, two held, the release and one after it. Only
    // the second entry may be true.
    EXPECT_EQ(probe->downs, (std::vector<bool>{false, true, false, false, false, false}));
}

TEST_F(InputTest, AClickWithinOneFrameIsNotLost) {
    // Press and release both happen before the step, so the one frame must report down and up
    // together while the held state already reads false.
    script.ClickButton(0);
    script.TapKey(KeyCode::Space);
    Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    Step();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
}

TEST_F(InputTest, TheWholeFrameSeesTheStateSampledAtItsStart) {
    auto* probe = CreateGameObject("Probe")->AddComponent<InputProbe>();
    script.SetPointerPosition({100.0f, 200.0f});
    Step();
    script.SetPointerPosition({300.0f, 50.0f});  // between frames: seen next frame
    EXPECT_EQ(Input::MousePosition(), Vec2(100.0f, 200.0f));
    Step();
    EXPECT_EQ(probe->positions, (std::vector<Vec2>{{100.0f, 200.0f}, {300.0f, 50.0f}}));
}

TEST_F(InputTest, MouseAxesAreThisFramesMovement) {
    script.MovePointer({20.0f, -10.0f});
    script.MovePointer({10.0f, 0.0f});
    Step();
    // Moves within a frame add up before scaling: 20 + 10 = 30 pixels gives 3.0 across, and -10
    // pixels gives -1.0.
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse X"), 3.0f);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse Y"), -1.0f);
    EXPECT_EQ(Input::MousePosition(), Vec2(30.0f, -10.0f));
    Step();
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse X"), 0.0f);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse Y"), 0.0f);
}

TEST_F(InputTest, MouseAxesTimesTheFrameTimeDoNotDependOnTheFrameRate) {
    // The same hand movement, 30 pixels, made over one slow frame or over two fast ones.
    auto turned = [&](int frames, float frameTime) {
        float sum = 0.0f;
        for (int i = 0; i < frames; ++i) {
            script.MovePointer({30.0f / static_cast<float>(frames), 0.0f});
            engine.Step(frameTime);
            // Multiplies as a look script would. Fast: 15 pixels read 1.5 per frame, and 1.5/60
            // twice makes 0.05. Slow: 30 pixels over 1/30 s must also make 0.05, so the axis has
            // to read 1.5 there, not 3.
            sum += Input::GetAxisRaw("Mouse X") * Time::UnscaledDeltaTime();
        }
        return sum;
    };
    const float slow = turned(1, 1.0f / 30.0f);
    const float fast = turned(2, 1.0f / 60.0f);
    EXPECT_NEAR(slow, fast, 1e-6f);
    EXPECT_NEAR(fast, 3.0f / 60.0f, 1e-6f);  // at 60 Hz the axis is the plain movement x 0.1
}

TEST_F(InputTest, MovementAxesComeFromLettersOrArrows) {
    struct Case {
        std::vector<KeyCode> keys;
        float horizontal;
        float vertical;
    };
    // Letters and arrows feed the same axis, and opposite directions cancel: A with D reads 0, and
    // so does S with the up arrow.
    const Case cases[] = {
        {{}, 0.0f, 0.0f},
        {{KeyCode::D}, 1.0f, 0.0f},
        {{KeyCode::LeftArrow}, -1.0f, 0.0f},
        {{KeyCode::W, KeyCode::A}, -1.0f, 1.0f},
        {{KeyCode::DownArrow}, 0.0f, -1.0f},
        {{KeyCode::A, KeyCode::D}, 0.0f, 0.0f},
        {{KeyCode::S, KeyCode::UpArrow, KeyCode::RightArrow}, 1.0f, 0.0f},
    };
    for (const Case& c : cases) {
        for (KeyCode k : c.keys) script.PressKey(k);
        Step();
        EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), c.horizontal);
        EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), c.vertical);
        // The release is sampled in the next case's step, together with its presses. Neighbouring
        // cases share no key, so no idle frame is needed between them.
        for (KeyCode k : c.keys) script.ReleaseKey(k);
    }
}

TEST_F(InputTest, HeldKeysAndFocus) {
    script.PressKey(KeyCode::LeftShift);
    Step(3);
    EXPECT_TRUE(Input::GetKey(KeyCode::LeftShift));
    // The key went down in the first of the three frames, so by the last it is held but no longer
    // newly pressed.
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::LeftShift));
    EXPECT_FALSE(Input::GetKey(KeyCode::RightShift));
    EXPECT_FALSE(Input::GetKey(KeyCode::None));
    EXPECT_TRUE(Input::HasFocus());
    script.SetFocus(false);
    Step();
    EXPECT_FALSE(Input::HasFocus());
}

TEST_F(InputTest, TheCursorWishReachesTheBackend) {
    EXPECT_EQ(Cursor::LockState(), CursorLockMode::None);
    // No step follows: the cursor wish must reach the backend at once, not at the next frame's
    // sampling.
    Cursor::SetLockState(CursorLockMode::Confined);
    Cursor::SetVisible(false);
    EXPECT_EQ(script.CursorLock(), CursorLockMode::Confined);
    EXPECT_FALSE(script.CursorVisible());
    EXPECT_FALSE(Cursor::Visible());
    Cursor::SetVisible(true);
    EXPECT_TRUE(script.CursorVisible());
}

TEST_F(InputTest, UnknownAxesWarnOnce) {
    Step();
    // The axis is read twice on purpose, so that the count of one below shows the warning is not
    // repeated.
    EXPECT_EQ(Input::GetAxisRaw("Jump"), 0.0f);
    EXPECT_EQ(Input::GetAxisRaw("Jump"), 0.0f);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Input axis 'Jump' is not set up; it reads 0."));
}

// A plain TEST with its own engine, because the fixture would install the scripted backend.
TEST(InputWithoutBackendTest, NothingIsPressedAndTheWindowHasFocus) {
    Engine engine;
    engine.Step(1.0f / 60.0f);
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);
    EXPECT_TRUE(Input::HasFocus());
    // The wish is still remembered and can be read back although no backend takes it.
    Cursor::SetLockState(CursorLockMode::Locked);
    EXPECT_EQ(Cursor::LockState(), CursorLockMode::Locked);
}
