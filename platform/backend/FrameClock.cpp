/*
 * Turns successive clock readings into time steps between zero and maxDelta, with zero for first,
 * paused and backward-running ticks.
 */
#include "backend/FrameClock.h"

#include <algorithm>

namespace eng {

float FrameClock::Tick(double now, bool paused) {
    const bool counts = started_ && !paused;
    const double delta = counts ? std::clamp(now - last_, 0.0, static_cast<double>(maxDelta)) : 0.0;
    last_ = now;
    started_ = !paused;
    return static_cast<float>(delta);
}

}  // namespace eng
