#pragma once
// One authored pose a flow moves the camera or the shotgun to, with the move's duration and ease.
#include "core/Math.h"
#include "tween/EaseCurve.h"

struct TransformPose {
    eng::Vec3 position{0.0f};
    eng::Vec3 eulerAngles{0.0f};
    eng::Vec3 scale{1.0f};  // shotgun and box poses; camera moves keep the camera's scale
    float moveDuration = 0.45f;
    eng::EaseCurve transitionCurve;
};
