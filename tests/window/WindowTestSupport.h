#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "backend/DesktopPlatform.h"
#include "core/Engine.h"
#include "core/Log.h"
#include "core/Math.h"

// A fresh engine with a small real window for each test; fails the test if the window cannot open.
class WindowTest : public ::testing::Test {
protected:
    static constexpr int Width = 320;
    static constexpr int Height = 180;

    void SetUp() override;
    void TearDown() override;
    // Renders `frames` frames (1/60 s each) and returns the last one's pixels, rows from the top.
    std::vector<std::uint8_t> RenderFrames(int frames = 1);
    // Pixel (x, y) from the top-left corner of what RenderFrames returned.
    static eng::Vec4 Pixel(const std::vector<std::uint8_t>& pixels, int x, int y);
    // A camera at `position` looking at `target`, with a plain background colour.
    static void MakeCamera(eng::Vec3 position, eng::Vec3 target, eng::Vec4 background);

    // The tier the renderer is opened with (set in a fixture's constructor); the pixel tests are
    // written against the full one.
    eng::RenderQuality quality = eng::RenderQuality::High;
    eng::LogCapture log;
    eng::Engine engine;
    std::unique_ptr<eng::DesktopPlatform> platform;
};

// An image file read into RGBA rows from the top.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    eng::Vec4 At(int x, int y) const;
};
bool LoadPng(const std::string& path, Picture& out);

// 16-bit PCM samples of a WAV file, interleaved; the channel count in `channels`.
bool LoadWav(const std::string& path, std::vector<std::int16_t>& samples, int& channels);
