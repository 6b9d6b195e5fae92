#pragma once
#include <gtest/gtest.h>

#include "bus/GameEventBus.h"
#include "core/Engine.h"
#include "core/Log.h"

// A fresh engine, an empty bus and a captured log for every test. Frames are stepped on
// simulated time with a fixed delta.
class EngineTest : public ::testing::Test {
protected:
    static constexpr float FrameDelta = 1.0f / 60.0f;

    EngineTest() { GameEventBus::Clear(); }
    ~EngineTest() override { GameEventBus::Clear(); }

    void Step(int frames = 1) { engine.StepFrames(frames, FrameDelta); }
    // Steps whole frames until at least `seconds` of real time have passed.
    void StepSeconds(float seconds) {
        const double end = engine.GetTime().realTime + seconds - 1e-6;
        while (engine.GetTime().realTime < end) engine.Step(FrameDelta);
    }

    eng::LogCapture log;
    eng::Engine engine;
};
