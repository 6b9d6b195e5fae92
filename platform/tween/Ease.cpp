/*
 * Maps a fraction of time to an eased fraction through one formula per curve, and converts between
 * eases and their names. EaseValue switches straight to the formula; several in-out cases pass an
 * in formula to InOut, while sine, expo and elastic have in-out formulas of their own. Names is
 * indexed by the enum's numeric value, so both name functions depend on the two lists having the
 * same order. Nothing here keeps state or clamps `t`.
 */
#include "tween/Ease.h"

#include <cmath>
#include <iterator>

namespace eng {

namespace {

constexpr float Pi = 3.14159265358979f;

// Four parabolas of equal steepness, each with its own centre. Since n is d squared, the first
// reaches 1 at t = 1/d; the added 0.75, 0.9375 and 0.984375 are the low points of the rebounds and
// make neighbouring arcs meet at 1.
float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// In-out from an in ease: the in ease over the first half, its mirror over the second.
template <class In>
float InOut(float t, In in) {
    // With a quadratic in ease, t = 0.25 gives 0.25 / 2 = 0.125 and t = 0.75 gives 1 - 0.25 / 2 =
    // 0.875. The halves meet at 0.5 only if in(1) is 1.
    return t < 0.5f ? in(2.0f * t) / 2.0f : 1.0f - in(2.0f - 2.0f * t) / 2.0f;
}

float Power(float t, int power) { return std::pow(t, static_cast<float>(power)); }

// Exact ends for the eases whose formulas miss them by a hair.
float EndValue(float t) { return t <= 0.0f ? 0.0f : 1.0f; }

const char* const Names[] = {
    "Linear",
    "InSine", "OutSine", "InOutSine",
    "InQuad", "OutQuad", "InOutQuad",
    "InCubic", "OutCubic", "InOutCubic",
    "InQuart", "OutQuart", "InOutQuart",
    "InQuint", "OutQuint", "InOutQuint",
    "InExpo", "OutExpo", "InOutExpo",
    "InCirc", "OutCirc", "InOutCirc",
    "InBack", "OutBack", "InOutBack",
    "InElastic", "OutElastic", "InOutElastic",
    "InBounce", "OutBounce", "InOutBounce",
};
// Compares the counts only; two swapped names would still pass and then be parsed as the wrong
// ease.
static_assert(std::size(Names) == static_cast<std::size_t>(Ease::InOutBounce) + 1);

}  // namespace

float EaseValue(Ease ease, float t) {
    constexpr float c1 = BackOvershoot;
    constexpr float c2 = c1 * 1.525f;
    constexpr float c3 = c1 + 1.0f;
    constexpr float c4 = 2.0f * Pi / 3.0f;
    constexpr float c5 = 2.0f * Pi / 4.5f;
    const auto inPower = [](int power) { return [power](float x) { return Power(x, power); }; };
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1.0f - std::cos(t * Pi / 2.0f);
        case Ease::OutSine: return std::sin(t * Pi / 2.0f);
        case Ease::InOutSine: return -(std::cos(Pi * t) - 1.0f) / 2.0f;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return 1.0f - (1.0f - t) * (1.0f - t);
        case Ease::InOutQuad: return InOut(t, inPower(2));
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: return 1.0f - Power(1.0f - t, 3);
        case Ease::InOutCubic: return InOut(t, inPower(3));
        case Ease::InQuart: return Power(t, 4);
        case Ease::OutQuart: return 1.0f - Power(1.0f - t, 4);
        case Ease::InOutQuart: return InOut(t, inPower(4));
        case Ease::InQuint: return Power(t, 5);
        case Ease::OutQuint: return 1.0f - Power(1.0f - t, 5);
        case Ease::InOutQuint: return InOut(t, inPower(5));
        // The power alone would give 2^-10, about 0.001, at the start, hence the explicit 0.
        case Ease::InExpo: return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * t - 10.0f);
        case Ease::OutExpo: return t >= 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
        case Ease::InOutExpo:
            if (t <= 0.0f || t >= 1.0f) return EndValue(t);
            return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) / 2.0f : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) / 2.0f;
        case Ease::InCirc: return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCirc: return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
        case Ease::InOutCirc: return InOut(t, [](float x) { return 1.0f - std::sqrt(1.0f - x * x); });
        // c3 - c1 is 1, so the curve ends at 1; below t = c1 / c3, about 0.63, it is negative,
        // which is the pull back.
        case Ease::InBack: return c3 * t * t * t - c1 * t * t;
        case Ease::OutBack: return 1.0f + c3 * Power(t - 1.0f, 3) + c1 * Power(t - 1.0f, 2);
        case Ease::InOutBack:
            return InOut(t, [](float x) { return x * x * ((c2 + 1.0f) * x - c2); });
        case Ease::InElastic:
            if (t <= 0.0f || t >= 1.0f) return EndValue(t);
            return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((t * 10.0f - 10.75f) * c4);
        case Ease::OutElastic:
            if (t <= 0.0f || t >= 1.0f) return EndValue(t);
            return std::pow(2.0f, -10.0f * t) * std::sin((t * 10.0f - 0.75f) * c4) + 1.0f;
        case Ease::InOutElastic:
            if (t <= 0.0f || t >= 1.0f) return EndValue(t);
            return t < 0.5f ? -(std::pow(2.0f, 20.0f * t - 10.0f) * std::sin((20.0f * t - 11.125f) * c5)) / 2.0f
                            : std::pow(2.0f, -20.0f * t + 10.0f) * std::sin((20.0f * t - 11.125f) * c5) / 2.0f + 1.0f;
        case Ease::InBounce: return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce: return InOut(t, [](float x) { return 1.0f - OutBounce(1.0f - x); });
    }
    // Reached only by a value outside the enum, which eases linearly, matching the name EaseName
    // gives it.
    return t;
}

const char* EaseName(Ease ease) {
    const auto index = static_cast<std::size_t>(ease);
    return index < std::size(Names) ? Names[index] : "Linear";
}

// The match is exact and case-sensitive; on failure `ease` keeps the value it had.
bool TryParseEase(std::string_view name, Ease& ease) {
    for (std::size_t i = 0; i < std::size(Names); ++i)
        if (name == Names[i]) {
            ease = static_cast<Ease>(i);
            return true;
        }
    return false;
}

}  // namespace eng
