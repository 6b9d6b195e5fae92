#pragma once
// The standard easing functions: a fraction of time in, a fraction of the way out.
#include <string_view>

namespace eng {

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

// Overshoot of the back eases.
inline constexpr float BackOvershoot = 1.70158f;

// The eased fraction for `t` in 0..1: 0 at 0 and 1 at 1; back and elastic leave 0..1 on the way.
float EaseValue(Ease ease, float t);

// "OutQuad", "InOutSine", ... as written in scene data.
const char* EaseName(Ease ease);
bool TryParseEase(std::string_view name, Ease& ease);

}  // namespace eng
