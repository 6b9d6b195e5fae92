#pragma once
#include "core/Math.h"

namespace eng {

// A half-line from `origin` along `direction` (kept at unit length).
struct Ray {
    Vec3 origin{0.0f};
    Vec3 direction{VecForward};

    Ray() = default;
    Ray(Vec3 from, Vec3 towards) : origin(from), direction(glm::length(towards) > 0.0f ? glm::normalize(towards) : VecForward) {}
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace eng
