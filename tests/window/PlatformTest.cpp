// The window, its input mapping, its clock and the sandbox as the executable shows it.
#include <cstdlib>
#include <string>
#include <vector>

#include "WindowTestSupport.h"
#include "backend/FrameClock.h"
#include "backend/GlfwInput.h"
#include "backend/Gl.h"
#include "backend/OpenAlBackend.h"
#include "backend/Renderer.h"
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#include "input/Input.h"
#include "sandbox/SandboxScene.h"

namespace {

using eng::KeyCode;
using eng::Vec2;
using eng::Vec4;

TEST(FrameClock, StepsByTheWallClockCappedAndStandsStillWhilePaused) {
    eng::FrameClock clock;
    EXPECT_EQ(clock.Tick(10.0, false), 0.0f);  // nothing before the first frame
    EXPECT_FLOAT_EQ(clock.Tick(10.016, false), 0.016f);
    EXPECT_FLOAT_EQ(clock.Tick(11.0, false), 0.1f);  // a stall is capped
    EXPECT_EQ(clock.Tick(12.0, true), 0.0f);
    EXPECT_EQ(clock.Tick(30.0, true), 0.0f);
    // The first tick after a pause gives zero, not even the capped 0.1, and the next one measures
    // from 31.0.
    EXPECT_EQ(clock.Tick(31.0, false), 0.0f);  // the time away is not made up
    EXPECT_FLOAT_EQ(clock.Tick(31.02, false), 0.02f);
}

TEST(GlfwInputMapping, KeysTheGameReads) {
    // GLFW numbers letters, digits and space by their ASCII codes, so they can be written as
    // characters; the keys from 256 up are its own codes.
    struct Case {
        int glfwKey;
        KeyCode key;
    };
    const Case cases[] = {
        {'A', KeyCode::A},          {'F', KeyCode::F},           {'Z', KeyCode::Z},
        {'0', KeyCode::Alpha0},     {'9', KeyCode::Alpha9},      {32, KeyCode::Space},
        {340, KeyCode::LeftShift},  {344, KeyCode::RightShift},  {265, KeyCode::UpArrow},
        {263, KeyCode::LeftArrow},  {256, KeyCode::Escape},      {290, KeyCode::None},  // F1 is not read
    };
    for (const Case& c : cases) EXPECT_EQ(eng::GlfwInput::ToKeyCode(c.glfwKey), c.key) << c.glfwKey;
}

TEST(GlfwInputMapping, CursorBecomesFramebufferPixelsFromTheBottomLeft) {
    // A high-DPI window: 640 x 360 screen coordinates over 1280 x 720 pixels.
    EXPECT_EQ(eng::GlfwInput::ToScreenPoint(0.0, 0.0, 640, 360, 1280, 720), Vec2(0.0f, 720.0f));
    // GLFW counts y downwards from the top and the engine upwards from the bottom, so the
    // bottom-right corner becomes (1280, 0).
    EXPECT_EQ(eng::GlfwInput::ToScreenPoint(640.0, 360.0, 640, 360, 1280, 720), Vec2(1280.0f, 0.0f));
    // There are two pixels to a coordinate here: x is 100 * 2 = 200 and y is 720 - 90 * 2 = 540.
    // On the next line the scale is 1, so y is 720 - 90 = 630.
    EXPECT_EQ(eng::GlfwInput::ToScreenPoint(100.0, 90.0, 640, 360, 1280, 720), Vec2(200.0f, 540.0f));
    EXPECT_EQ(eng::GlfwInput::ToScreenPoint(100.0, 90.0, 1280, 720, 1280, 720), Vec2(100.0f, 630.0f));
}

TEST(DesktopPlatformOpen, NamesTheMissingDisplay) {
    const char* display = std::getenv("DISPLAY");
    // Copied before unsetenv, which may invalidate the pointer that getenv returned.
    const std::string saved = display ? display : "";
    unsetenv("DISPLAY");
    eng::LogCapture log;
    eng::Engine engine;
    std::string error;
    EXPECT_FALSE(eng::DesktopPlatform::Open({}, error));
    EXPECT_NE(error.find("no display"), std::string::npos) << error;
    // Puts the variable back for the window tests that run later in the same process.
    if (!saved.empty()) setenv("DISPLAY", saved.c_str(), 1);
}

class Desktop : public WindowTest {};

TEST_F(Desktop, RunsTheSandboxWithoutGlErrorsAndReportsItsDraws) {
    sandbox::RegisterScene();
    engine.Boot(sandbox::SceneName);
    // The total keeps counting across tests, so only its change over these frames is checked.
    const int errorsBefore = eng::GlErrorTotal();
    // The step is passed in, so the 20 frames cover the same game time on a slow machine as on a
    // fast one.
    for (int i = 0; i < 20; ++i) ASSERT_TRUE(platform->RunFrame(1.0f / 60.0f));
    EXPECT_EQ(eng::GlErrorTotal(), errorsBefore);
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 0);
    EXPECT_EQ(eng::Screen::Width(), Width);
    EXPECT_EQ(eng::Screen::Height(), Height);
    const eng::DrawStats& draws = platform->LastFrame().draws;
    EXPECT_GT(draws.drawCalls, 20);
    EXPECT_GT(draws.triangles, 1000);
    EXPECT_GT(platform->LastFrame().totalMs, 0.0);
}

TEST_F(Desktop, GameTimeAdvancesByTheGivenStep) {
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(platform->RunFrame(0.25f));
    // Steps of 0.25 add up exactly in binary. They are also longer than the clock's 0.1 cap, so
    // this shows that a step given to RunFrame is taken whole.
    EXPECT_DOUBLE_EQ(eng::Time::Now(), 0.75);
    EXPECT_EQ(eng::Input::HasFocus(), platform->GetWindow().IsFocused());
}

TEST_F(Desktop, QuitEndsTheFrames) {
    ASSERT_TRUE(platform->RunFrame(0.01f));
    eng::Application::Quit();
    // A false return is the signal for the caller to stop its loop.
    EXPECT_FALSE(platform->RunFrame(0.01f));
}

// The executable's own run (window.sandbox_screenshot) left its screenshot and sound file.
TEST(SandboxRun, ScreenshotShowsTheLitTableTheOutlineAndTheChineseLabel) {
    // The path comes from the environment and the picture from an earlier run of the executable;
    // this test draws nothing itself, so it fails if that run did not happen.
    const char* path = std::getenv("SHELLGAME_SCREENSHOT");
    ASSERT_TRUE(path);
    Picture picture;
    ASSERT_TRUE(LoadPng(path, picture)) << path;
    EXPECT_EQ(picture.width, 1280);
    EXPECT_EQ(picture.height, 720);
    int outline = 0, dark = 0, bright = 0, label = 0, glow = 0;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const Vec4 c = picture.At(x, y);
            // The pixel's alpha is replaced by 1 on both sides, so only the three colour channels
            // decide. Each must lie within 0.06 of the orange.
            if (glm::all(glm::lessThan(glm::abs(Vec4(c.r, c.g, c.b, 1.0f) - Vec4(1.0f, 0.55f, 0.08f, 1.0f)), Vec4(0.06f)))) ++outline;
            const float luma = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
            // A comparison adds 0 or 1, so each of these sums is a count of pixels.
            dark += luma < 0.1f;
            bright += luma > 0.4f;
            // The label's light text on its dark panel, top left.
            label += x < 640 && y < 130 && c.r > 0.8f && c.g > 0.7f;
            // The dissolving ball's burning edge, in the middle of the table.
            glow += x > 560 && x < 760 && y > 250 && y < 400 && c.r > 0.97f && c.g > 0.6f && c.b < 0.5f;
        }
    // 1280 x 720 is 921600 pixels, so at least 18432 must be dark and 115200 bright. Wide margins
    // leave room for differences between GL drivers.
    const int total = picture.width * picture.height;
    EXPECT_GT(outline, 200) << "the charm's orange outline";
    EXPECT_GT(dark, total / 50) << "shadows and the dark room";
    EXPECT_GT(bright, total / 8) << "the lit table";
    EXPECT_GT(label, 1000) << "the Chinese label";
    EXPECT_GT(glow, 30) << "the dissolve's glowing edge";
}

TEST(SandboxRun, SoundWentOutThroughOpenAl) {
    const char* path = std::getenv("SHELLGAME_SOUND");
    ASSERT_TRUE(path);
    std::vector<std::int16_t> samples;
    int channels = 0;
    ASSERT_TRUE(LoadWav(path, samples, channels)) << path;
    EXPECT_EQ(channels, 2);
    int peak = 0;
    // Widened to int first, because the absolute value of -32768 does not fit in 16 bits.
    for (std::int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_GT(samples.size(), 4410u) << "at least a twentieth of a second";
    EXPECT_GT(peak, 300) << "the music and the shots are audible";
}

}  // namespace

namespace {

TEST_F(Desktop, LosingFocusStopsGameTimeAndSoundUntilFocusReturns) {
    // Without this setting the frames would not be expected to stop when the focus goes.
    platform->pauseWhenUnfocused = true;
    ASSERT_TRUE(platform->RunFrame(0.1f));
    ASSERT_TRUE(platform->GetWindow().IsFocused()) << "the test window starts with the focus";
    ASSERT_TRUE(platform->Sound()) << "the tests play through OpenAL's wave device";
    const double before = eng::Time::Now();

    // Another window takes the focus.
    glfwWindowHint(GLFW_CLIENT_API, GLFW_NO_API);
    GLFWwindow* other = glfwCreateWindow(64, 64, "other", nullptr, nullptr);
    ASSERT_TRUE(other);
    glfwFocusWindow(other);
    // The window system reports a focus change as an event, some time after the request. This
    // waits for it at most 50 times 0.02 s, about a second, and the assertion below catches a
    // timeout.
    for (int i = 0; i < 50 && platform->GetWindow().IsFocused(); ++i) glfwWaitEventsTimeout(0.02);
    ASSERT_FALSE(platform->GetWindow().IsFocused());
    ASSERT_TRUE(platform->RunFrame(0.1f));
    ASSERT_TRUE(platform->RunFrame(0.1f));
    EXPECT_TRUE(platform->IsPaused());
    EXPECT_FALSE(eng::Input::HasFocus());
    // Exact equality is right here: two frames were run with steps of 0.1 and neither may add
    // anything.
    EXPECT_EQ(eng::Time::Now(), before);
    EXPECT_TRUE(platform->Sound()->IsPaused());

    glfwFocusWindow(platform->GetWindow().Handle());
    for (int i = 0; i < 50 && !platform->GetWindow().IsFocused(); ++i) glfwWaitEventsTimeout(0.02);
    // Destroyed only after the wait, so that the focus returns by request and not because the
    // other window vanished.
    glfwDestroyWindow(other);
    ASSERT_TRUE(platform->RunFrame(0.1f));
    EXPECT_FALSE(platform->IsPaused());
    EXPECT_TRUE(eng::Input::HasFocus());
    // Just the one step of the frame after the return is added; the time spent unfocused is not
    // caught up.
    EXPECT_NEAR(eng::Time::Now(), before + 0.1, 1e-6);
    EXPECT_FALSE(platform->Sound()->IsPaused());
}

}  // namespace
