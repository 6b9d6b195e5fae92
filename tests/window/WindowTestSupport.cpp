/*
 * Opens a window around the test's engine, renders frames into it and hands the pixels back for
 * checking, and reads image and sound files into plain arrays. SetUp must have opened the platform
 * before RenderFrames can use it. Pixels from the framebuffer and from a Picture share one layout,
 * four bytes each in row order, and both lookups scale them to 0..1. The loaders return false on
 * input they can't read instead of failing the test themselves.
 */
#include "WindowTestSupport.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include "backend/Renderer.h"
#include "backend/Screenshot.h"
#include "render/Camera.h"
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb/stb_image.h>

void WindowTest::SetUp() {
    eng::WindowSettings settings;
    settings.width = Width;
    settings.height = Height;
    settings.vsync = false;
    std::string error;
    platform = eng::DesktopPlatform::Open(settings, error, quality);
    ASSERT_TRUE(platform) << error;
    platform->pauseWhenUnfocused = false;
}

// Closes the window while the engine and the log, which are members of the fixture, still exist.
void WindowTest::TearDown() { platform.reset(); }

// The last frame is stepped and rendered by hand so that its pixels are read straight after
// drawing. With frames = 3, RunFrame runs twice first; with 0 one frame is still drawn.
std::vector<std::uint8_t> WindowTest::RenderFrames(int frames) {
    for (int i = 0; i < frames - 1; ++i) platform->RunFrame(1.0f / 60.0f);
    engine.Step(1.0f / 60.0f);
    platform->GetRenderer().Render(eng::Screen::Width(), eng::Screen::Height());
    return eng::ReadFramebuffer(eng::Screen::Width(), eng::Screen::Height());
}

eng::Vec4 WindowTest::Pixel(const std::vector<std::uint8_t>& pixels, int x, int y) {
    // At a width of 320, pixel (2, 1) starts at byte (320 + 2) * 4 = 1288. Coordinates are not
    // range-checked.
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(eng::Screen::Width()) + x) * 4;
    return eng::Vec4(pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]) / 255.0f;
}

void WindowTest::MakeCamera(eng::Vec3 position, eng::Vec3 target, eng::Vec4 background) {
    eng::GameObject* go = eng::CreateGameObject("Camera");
    go->SetTag("MainCamera");
    go->GetTransform().SetPosition(position);
    go->GetTransform().SetRotation(eng::LookRotation(target - position));
    auto* camera = go->AddComponent<eng::Camera>();
    camera->backgroundColor = background;
    camera->nearClipPlane = 0.1f;
    camera->farClipPlane = 50.0f;
}

eng::Vec4 Picture::At(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + x) * 4;
    return eng::Vec4(rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]) / 255.0f;
}

bool LoadPng(const std::string& path, Picture& out) {
    int channels = 0;
    // The final 4 makes stb_image expand every file to RGBA, so the copy below can count on four
    // bytes per pixel; `channels` only receives the file's own count.
    stbi_uc* data = stbi_load(path.c_str(), &out.width, &out.height, &channels, 4);
    if (!data) return false;
    out.rgba.assign(data, data + static_cast<std::size_t>(out.width) * out.height * 4);
    stbi_image_free(data);
    return true;
}

bool LoadWav(const std::string& path, std::vector<std::int16_t>& samples, int& channels) {
    std::ifstream file(path, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return false;
    // Values are little-endian. The cast to unsigned char keeps bytes from 0x80 up from being
    // sign-extended: 0x44 0xAC gives 44100.
    auto u16 = [&](std::size_t at) { return static_cast<unsigned>(static_cast<unsigned char>(bytes[at])) | static_cast<unsigned>(static_cast<unsigned char>(bytes[at + 1])) << 8; };
    auto u32 = [&](std::size_t at) { return u16(at) | u16(at + 2) << 16; };
    int bits = 0;
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::size_t size = u32(at + 4);
        if (std::memcmp(bytes.data() + at, "fmt ", 4) == 0) {
            channels = static_cast<int>(u16(at + 10));
            bits = static_cast<int>(u16(at + 22));
        } else if (std::memcmp(bytes.data() + at, "data", 4) == 0) {
            // The format chunk has to come before the data; otherwise bits is still 0 and the file
            // is refused.
            if (bits != 16) return false;
            // A writer that was cut short leaves the size unset: read to the end.
            const std::size_t end = std::min(bytes.size(), at + 8 + (size ? size : bytes.size()));
            samples.resize((end - at - 8) / 2);
            std::memcpy(samples.data(), bytes.data() + at + 8, samples.size() * 2);
            return true;
        }
        // Chunks are padded to an even length, so one of 5 bytes advances by 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    return false;
}
