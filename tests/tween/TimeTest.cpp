/*
 * Compares tweens on game time with tweens on real time while the time scale changes, and checks
 * that a pause holds a tween in place. The scale is global and also acts on tweens created before
 * it was set. A tween standing still, whether frozen or paused, stays active and later goes on
 * from where it was.
 */
#include <gtest/gtest.h>

#include "TweenTestSupport.h"

using namespace eng;

namespace {

class TimeTest : public TweenTest {};

}  // namespace

TEST_F(TimeTest, RealTimeTweensIgnoreTheTimeScale) {
    float game = 0, real = 0;
    Tween gameTween = tweens.Float(0.0f, 1.0f, 1.0f, [&](float v) { game = v; });
    Tween realTween = tweens.Float(0.0f, 1.0f, 1.0f, [&](float v) { real = v; }).SetRealTime();
    Time::SetTimeScale(0.2f);
    Frame(4);
    EXPECT_FLOAT_EQ(real, 0.5f);
    // 0.2 is not exact in binary, hence the tolerance around 0.5 s × 0.2 = 0.1.
    EXPECT_NEAR(game, 0.1f, 1e-6f);
    Frame(4);
    EXPECT_TRUE(realTween.IsComplete());
    EXPECT_NEAR(game, 0.2f, 1e-6f);
    Frame(31);
    EXPECT_TRUE(gameTween.IsActive());
    Frame();  // 40 frames of 0.125 × 0.2
    EXPECT_TRUE(gameTween.IsComplete());
    EXPECT_FLOAT_EQ(game, 1.0f);
}

TEST_F(TimeTest, GameTimeTweensStandStillAtTimeScaleZero) {
    Transform& t = NewTransform();
    int gameUpdates = 0;
    float real = 0;
    Sequence realSequence = tweens.CreateSequence().SetRealTime();
    realSequence.Append(tweens.Float(0.0f, 1.0f, 1.0f, [&](float v) { real = v; }));
    Tween gameTween = tweens.Move(t, {8, 0, 0}, 1.0f).OnUpdate([&] { ++gameUpdates; });
    Frame(2);
    ExpectVec3Near(t.Position(), {2, 0, 0});
    Time::SetTimeScale(0.0f);
    Frame(2);
    ExpectVec3Near(t.Position(), {2, 0, 0});
    // Frozen frames bring no update callback, though the tween still counts as playing.
    EXPECT_EQ(gameUpdates, 2);
    EXPECT_FLOAT_EQ(real, 0.5f);
    EXPECT_TRUE(gameTween.IsPlaying());
    Time::SetTimeScale(1.0f);
    Frame();
    ExpectVec3Near(t.Position(), {3, 0, 0});
}

TEST_F(TimeTest, PausedTweensHoldUntilPlayedAgain) {
    float value = 0;
    Tween tween = tweens.Float(0.0f, 1.0f, 1.0f, [&](float v) { value = v; });
    Frame(2);
    tween.Pause();
    EXPECT_TRUE(tween.IsActive());
    EXPECT_FALSE(tween.IsPlaying());
    // The paused 0.5 s are not made up later: 0.25 before the pause and 0.25 after it give 0.5.
    Frame(4);
    EXPECT_FLOAT_EQ(value, 0.25f);
    tween.Play();
    Frame(2);
    EXPECT_FLOAT_EQ(value, 0.5f);
}
