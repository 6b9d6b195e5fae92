#pragma once

namespace eng {

// The game's time step from the wall clock: the time since the previous frame, capped so a stall
// (a window drag, a breakpoint) does not throw the game forward; nothing while paused, and no
// jump on the first frame after a pause.
class FrameClock {
public:
    float maxDelta = 0.1f;

    float Tick(double nowSeconds, bool paused);

private:
    double last_ = 0.0;
    bool started_ = false;
};

}  // namespace eng
