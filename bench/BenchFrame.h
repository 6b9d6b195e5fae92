#pragma once
// The step of one frame at 60 frames a second, as the benchmarks advance the engine.
inline constexpr float FrameDelta = 1.0f / 60.0f;
