/*
 * Checks the easing functions and the key-based curves against values worked out by hand. One
 * parameterised suite feeds single points to EaseValue and another feeds key lists to EaseCurve,
 * while the plain tests cover rules that hold across many eases: end points, names, symmetry and
 * the handling of empty or invalid keys. The tests share no state.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "TweenTestSupport.h"
#include "tween/Ease.h"
#include "tween/EaseCurve.h"

using namespace eng;

namespace {

// One point on one ease: at t the function should give expected. For example, InOutQuad at 0.25 is
// 2 × 0.25² = 0.125, and InOutBounce at 0.25 is half of InBounce at 0.5, 0.234375 / 2 = 0.1171875.
struct EaseCase {
    Ease ease;
    float t;
    float expected;
};

// Values worked out by hand from the standard formulas.
const EaseCase KnownValues[] = {
    {Ease::Linear, 0.3f, 0.3f},
    {Ease::InQuad, 0.5f, 0.25f},
    {Ease::OutQuad, 0.5f, 0.75f},
    {Ease::InOutQuad, 0.25f, 0.125f},
    {Ease::InOutQuad, 0.75f, 0.875f},
    {Ease::InCubic, 0.5f, 0.125f},
    {Ease::OutCubic, 0.5f, 0.875f},
    {Ease::InOutCubic, 0.25f, 0.0625f},
    {Ease::OutQuart, 0.5f, 0.9375f},
    {Ease::OutQuint, 0.5f, 0.96875f},
    {Ease::InSine, 0.5f, 0.29289322f},
    {Ease::OutSine, 0.5f, 0.70710678f},
    {Ease::InOutSine, 0.25f, 0.14644661f},
    {Ease::InOutSine, 0.5f, 0.5f},
    {Ease::InExpo, 0.5f, 0.03125f},
    {Ease::OutExpo, 0.5f, 0.96875f},
    {Ease::InCirc, 0.5f, 0.13397460f},
    {Ease::OutCirc, 0.5f, 0.86602540f},
    {Ease::InBack, 0.5f, -0.0876975f},
    {Ease::OutBack, 0.5f, 1.0876975f},  // overshoot 1.70158: 1 + 2.70158 (-0.5)³ + 1.70158 (-0.5)²
    {Ease::OutBack, 0.25f, 0.8174097f},
    {Ease::InOutBack, 0.5f, 0.5f},
    {Ease::OutElastic, 0.5f, 1.015625f},
    {Ease::InElastic, 0.5f, -0.015625f},
    {Ease::OutBounce, 0.5f, 0.765625f},
    {Ease::OutBounce, 0.25f, 0.47265625f},
    {Ease::InBounce, 0.5f, 0.234375f},
    {Ease::InOutBounce, 0.25f, 0.1171875f},
};

class KnownEaseValues : public ::testing::TestWithParam<EaseCase> {};

}  // namespace

TEST_P(KnownEaseValues, MatchTheStandardFormulas) {
    const EaseCase& c = GetParam();
    // The tolerance is absolute and leaves room for float rounding in the sine, power and root
    // based eases.
    EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-5f) << EaseName(c.ease) << " at " << c.t;
}
INSTANTIATE_TEST_SUITE_P(Ease, KnownEaseValues, ::testing::ValuesIn(KnownValues));

TEST(Ease, EveryEaseRunsFromZeroToOneAndIsNamed) {
    // Relies on the enum running from 0 without gaps and on InOutBounce being its last value; an
    // ease added after it would not be covered until this bound is moved.
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
        const Ease ease = static_cast<Ease>(i);
        EXPECT_NEAR(EaseValue(ease, 0.0f), 0.0f, 1e-5f) << EaseName(ease);
        EXPECT_NEAR(EaseValue(ease, 1.0f), 1.0f, 1e-5f) << EaseName(ease);
        Ease parsed = Ease::Linear;
        ASSERT_TRUE(TryParseEase(EaseName(ease), parsed)) << EaseName(ease);
        EXPECT_EQ(parsed, ease);
    }
    Ease untouched = Ease::OutQuad;
    // Names are matched with their case, and a failed parse leaves the output argument as it was.
    EXPECT_FALSE(TryParseEase("outquad", untouched));
    EXPECT_EQ(untouched, Ease::OutQuad);
}

TEST(Ease, InOutEasesAreSymmetric) {
    // Holds the in-out eases alone, since a pure in or out ease breaks the rule: InQuad at 0.5
    // gives 0.25 twice, which adds up to 0.5 and not 1.
    const Ease inOut[] = {Ease::InOutSine, Ease::InOutQuad,  Ease::InOutCubic,   Ease::InOutQuart, Ease::InOutQuint,
                          Ease::InOutExpo, Ease::InOutCirc, Ease::InOutBack, Ease::InOutElastic, Ease::InOutBounce};
    for (Ease ease : inOut)
        for (float t : {0.1f, 0.3f, 0.45f})
            EXPECT_NEAR(EaseValue(ease, t) + EaseValue(ease, 1.0f - t), 1.0f, 1e-5f) << EaseName(ease) << " at " << t;
}

TEST(EaseCurve, DefaultCurveIsSmoothStep) {
    const EaseCurve curve;
    // At 0.25 this is 0.1875 - 0.03125 = 0.15625, the same value the case with its keys out of
    // order expects below.
    for (float t : {0.0f, 0.1f, 0.25f, 0.5f, 0.75f, 0.9f, 1.0f})
        EXPECT_NEAR(curve.Evaluate(t), 3 * t * t - 2 * t * t * t, 1e-6f) << t;
}

TEST(EaseCurve, EmptyCurveIsLinear) {
    // An empty curve differs from a default-constructed one: it has no keys and returns its input.
    const EaseCurve curve = EaseCurve::Empty();
    EXPECT_TRUE(curve.IsEmpty());
    for (float t : {0.0f, 0.3f, 1.0f}) EXPECT_FLOAT_EQ(curve.Evaluate(t), t);
}

// A key lists its time, its value, its incoming slope and its outgoing slope. The input t is in
// the same time units as the keys and is not scaled to 0..1, as the long span case shows.
struct CurveCase {
    const char* name;
    std::vector<EaseKey> keys;
    float t;
    float expected;
};

class CurveValues : public ::testing::TestWithParam<CurveCase> {};

TEST_P(CurveValues, FollowTheHermiteSpline) {
    const CurveCase& c = GetParam();
    EXPECT_NEAR(EaseCurve(c.keys).Evaluate(c.t), c.expected, 1e-5f) << c.name;
}

// Within a segment, s is the share of the span covered: for 0.875 between keys at 0.5 and 1, s =
// 0.75, smoothstep gives 0.84375, and falling from 1 to 0 leaves 0.15625. Outside the keys the
// nearest key's value holds, and the slopes play no part.
INSTANTIATE_TEST_SUITE_P(
    EaseCurve, CurveValues,
    ::testing::Values(
        // Unit slopes at both ends make the spline the straight line.
        CurveCase{"unit slopes", {{0, 0, 1, 1}, {1, 1, 1, 1}}, 0.3f, 0.3f},
        // Slopes are per unit of time: a key span of 2 with slopes 1 is still the line.
        CurveCase{"long span", {{0, 0, 1, 1}, {2, 2, 1, 1}}, 1.5f, 1.5f},
        CurveCase{"keys out of order", {{1, 1, 0, 0}, {0, 0, 0, 0}}, 0.25f, 0.15625f},
        CurveCase{"rise and fall, first half", {{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 0, 0, 0}}, 0.25f, 0.5f},
        CurveCase{"rise and fall, second half", {{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 0, 0, 0}}, 0.875f, 0.15625f},
        // Out slope 3 at 0: at s = 0.5, h01 = 0.5 plus h10 × 3 = (s³ − 2s² + s) × 3 = 0.375.
        CurveCase{"steep start", {{0, 0, 0, 3}, {1, 1, 0, 0}}, 0.5f, 0.875f},
        CurveCase{"before the first key", {{0.2f, 0.4f, 0, 0}, {1, 1, 0, 0}}, 0.0f, 0.4f},
        CurveCase{"after the last key", {{0, 0, 0, 0}, {0.8f, 0.9f, 0, 0}}, 1.0f, 0.9f},
        CurveCase{"one key", {{0.5f, 0.7f, 0, 0}}, 0.1f, 0.7f}),
    [](const ::testing::TestParamInfo<CurveCase>& info) {
        // Test names may hold only letters, digits and underscores, so the readable case names are
        // converted; they must still differ from one another afterwards.
        std::string name = info.param.name;
        // The cast below keeps the argument in the range std::isalnum accepts, since a plain char
        // may be negative.
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

TEST(EaseCurve, KeysThatAreNotNumbersAreDroppedWithAWarning) {
    // Has to exist before the curve, so that a warning raised during construction is captured.
    eng::LogCapture log;
    const EaseCurve curve({{0, 0, 0, 0}, {0.5f, std::nanf(""), 0, 0}, {1, 1, 0, 0}});
    EXPECT_EQ(curve.Keys().size(), 2u);
    // The two keys left have flat slopes and form a smoothstep, which gives 0.5 at the middle. The
    // warning counts keys from 0 in the list as passed in.
    EXPECT_NEAR(curve.Evaluate(0.5f), 0.5f, 1e-6f);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Ease curve key 1 holds a value that is not a finite number; the key is ignored."));
}
