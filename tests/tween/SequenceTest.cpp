/*
 * Builds sequences from tweens, intervals and callbacks and checks when the pieces play. The
 * expected times follow from two points in a sequence: its end, which appended tweens and
 * intervals push forward, and the start of the last placed tween, where a joined one goes. Further
 * tests cover nesting, easing, delays and the edits a sequence refuses. Frames of 0.125 s hit the
 * boundaries exactly, so where a value begins at -1, a 0 means its tween has just started.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "TweenTestSupport.h"
#include "core/Format.h"

using namespace eng;

namespace {

class SequenceTest : public TweenTest {
protected:
    // A float tween from 0 to 1 writing into `slot`.
    Tween Value(float& slot, float duration) {
        // The setter holds a reference, so the slot must outlive the tween.
        return tweens.Float(0.0f, 1.0f, duration, [&slot](float v) { slot = v; });
    }
    std::string Stamp(const char* name) { return Format("{0}@{1}", name, engine.GetTime().time); }
};

}  // namespace

TEST_F(SequenceTest, AppendJoinInsertIntervalAndCallbacksLandAtTheirTimes) {
    // Untouched values read -1.
    float a = -1, b = -1, c = -1, d = -1, e = -1;
    Sequence s = tweens.CreateSequence();
    // The joined e goes with d, the tween placed last. The callback after it still lands at the
    // sequence's end of 1 s, because an insert that is over at 0.625 s does not move that end.
    s.Append(Value(a, 0.5f))                                  // 0     .. 0.5
        .Join(Value(b, 0.25f))                                // 0     .. 0.25
        .AppendCallback([&] { calls.push_back(Stamp("c1") + Format(" a={0}", a)); })  // 0.5
        .AppendInterval(0.25f)                                // to 0.75
        .Append(Value(c, 0.25f))                              // 0.75  .. 1
        .InsertCallback(0.25f, [&] { calls.push_back(Stamp("c0")); })
        .Insert(0.375f, Value(d, 0.25f))                      // 0.375 .. 0.625
        .Join(Value(e, 0.125f))                               // 0.375 .. 0.5, with the inserted one
        .AppendCallback([&] { calls.push_back(Stamp("end")); })
        .OnComplete([&] { calls.push_back(Stamp("complete")); });
    EXPECT_FLOAT_EQ(s.Duration(), 1.0f);

    struct Row {
        std::array<float, 5> values;  // a, b, c, d, e after the frame ending at 0.125 × (row + 1)
    };
    // The third row is 0.375 s: a is at 0.375 / 0.5 = 0.75, while d and e write their first value,
    // 0, on the frame they start. Finished tweens keep their 1.
    const Row expected[] = {
        {{0.25f, 0.5f, -1, -1, -1}}, {{0.5f, 1, -1, -1, -1}},   {{0.75f, 1, -1, 0, 0}}, {{1, 1, -1, 0.5f, 1}},
        {{1, 1, -1, 1, 1}},          {{1, 1, 0, 1, 1}},         {{1, 1, 0.5f, 1, 1}},   {{1, 1, 1, 1, 1}},
    };
    for (std::size_t row = 0; row < std::size(expected); ++row) {
        Frame();
        SCOPED_TRACE(Format("at {0}", engine.GetTime().time));
        const std::array<float, 5> actual{a, b, c, d, e};
        for (std::size_t i = 0; i < actual.size(); ++i) EXPECT_FLOAT_EQ(actual[i], expected[row].values[i]) << "value " << i;
    }
    // The a=1 shows that the tween ending at 0.5 s writes before the callback placed at that time
    // runs.
    EXPECT_EQ(calls, (std::vector<std::string>{"c0@0.25", "c1@0.5 a=1", "end@1", "complete@1"}));
    EXPECT_TRUE(s.IsComplete());
}

TEST_F(SequenceTest, CallbacksAndTweensAtOneTimeKeepTheirOrder) {
    // The bolt pull: out, two callbacks at the pulled-back point, back.
    Transform& bolt = NewTransform("Bolt");
    Sequence s = tweens.CreateSequence();
    s.Append(tweens.MoveLocal(bolt, {0, 0, -0.12f}, 0.25f))
        .AppendCallback([&] { calls.push_back(Format("pulled z={0}", bolt.LocalPosition().z)); })
        .AppendCallback([&] { calls.push_back("eject"); })
        .Append(tweens.MoveLocal(bolt, {0, 0, 0}, 0.25f));
    // Two frames end exactly at 0.25 s, where the way out, the callbacks and the way back meet;
    // the callbacks must see the bolt fully pulled.
    Frame(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"pulled z=-0.12", "eject"}));
    Frame();
    EXPECT_NEAR(bolt.LocalPosition().z, -0.06f, 1e-6f);
    Frame();
    EXPECT_TRUE(s.IsComplete());
}

TEST_F(SequenceTest, EachTweenReadsItsStartWhenItsTurnComes) {
    Transform& t = NewTransform();
    Sequence s = tweens.CreateSequence();
    s.Append(tweens.Move(t, {1, 0, 0}, 0.25f)).AppendInterval(0.25f).Append(tweens.Move(t, {1, 1, 0}, 0.25f));
    Frame(2);
    ExpectVec3Near(t.Position(), {1, 0, 0});
    t.SetPosition({5, 5, 5});  // moved by someone else during the interval
    Frame(2);
    ExpectVec3Near(t.Position(), {5, 5, 5});  // the last move starts now, from here
    Frame();
    // Halfway from {5, 5, 5} to {1, 1, 0}. A start read when the sequence was built would have
    // missed the change made during the interval.
    ExpectVec3Near(t.Position(), {3, 3, 2.5f});
    Frame();
    ExpectVec3Near(t.Position(), {1, 1, 0});
}

TEST_F(SequenceTest, ANestedSequenceInsertedPartWayDecidesTheLength) {
    // A recoil: out, then back; a kick of a child part starts when the recoil turns back.
    struct Case {
        float out, back, kickOut, kickBack, expectedLength;
    } cases[] = {
        {0.25f, 0.5f, 0.125f, 0.25f, 0.75f},  // out + back is longer
        {0.25f, 0.25f, 0.25f, 0.5f, 1.0f},    // out + the kick is longer
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expectedLength);
        float recoil = -1, kick = -1;
        Sequence kickPart = tweens.CreateSequence();
        kickPart.Append(tweens.Float(0.0f, 1.0f, c.kickOut, [&](float v) { kick = v; }))
            .Append(tweens.Float(1.0f, 0.0f, c.kickBack, [&](float v) { kick = v; }));
        Sequence s = tweens.CreateSequence();
        s.Append(tweens.Float(0.0f, 1.0f, c.out, [&](float v) { recoil = v; }))
            .Append(tweens.Float(1.0f, 0.0f, c.back, [&](float v) { recoil = v; }))
            .Insert(c.out, kickPart);
        // The longer branch decides: max(0.25 + 0.5, 0.25 + 0.375) = 0.75 in the first case and
        // max(0.25 + 0.25, 0.25 + 0.75) = 1 in the second.
        EXPECT_FLOAT_EQ(s.Duration(), c.expectedLength);
        Frame(static_cast<int>(c.out / Dt));
        EXPECT_FLOAT_EQ(recoil, 1.0f);
        EXPECT_FLOAT_EQ(kick, 0.0f);  // the kick starts exactly now
        Frame();
        EXPECT_FLOAT_EQ(kick, Dt / c.kickOut);
        // Stops one frame short of the end. In the first case 6 - 2 - 2 = 2 frames follow the 2 +
        // 1 already run, which makes 5 of 6.
        Frame(static_cast<int>(c.expectedLength / Dt) - static_cast<int>(c.out / Dt) - 2);
        EXPECT_TRUE(s.IsActive());
        Frame();
        EXPECT_TRUE(s.IsComplete());
        EXPECT_FLOAT_EQ(recoil, 0.0f);
        EXPECT_FLOAT_EQ(kick, 0.0f);
        EXPECT_FALSE(kickPart.IsActive());
        EXPECT_TRUE(kickPart.IsComplete());
    }
}

TEST_F(SequenceTest, AnEaseOnTheSequenceEasesItsTime) {
    float value = 0, later = -1;
    Sequence s = tweens.CreateSequence();
    s.Append(tweens.Float(0.0f, 1.0f, 0.5f, [&](float v) { value = v; }))
        .Append(tweens.Float(0.0f, 1.0f, 0.5f, [&](float v) { later = v; }))
        .SetEase(Ease::InQuad);
    Frame(4);  // eased time 0.25 of 1
    // 0.5² puts the sequence at 0.25 s, half of the first tween's 0.5 s; the second has not been
    // reached and keeps its -1.
    EXPECT_FLOAT_EQ(value, 0.5f);
    EXPECT_FLOAT_EQ(later, -1.0f);
    Frame(2);  // eased time 0.5625
    EXPECT_FLOAT_EQ(value, 1.0f);
    // 0.75² = 0.5625 s is 0.0625 s into the second tween, an eighth of it.
    EXPECT_FLOAT_EQ(later, 0.125f);
}

TEST_F(SequenceTest, DelaysShiftPlacedTweensAndTheWholeSequence) {
    float value = -1;
    Sequence s = tweens.CreateSequence();
    s.Append(tweens.Float(0.0f, 1.0f, 0.25f, [&](float v) { value = v; }).SetDelay(0.25f)).SetDelay(0.125f);
    // The tween's own delay counts, 0.25 + 0.25, but the delay of the whole sequence does not.
    EXPECT_FLOAT_EQ(s.Duration(), 0.5f);
    Frame(2);
    EXPECT_FLOAT_EQ(value, -1.0f);
    Frame();  // 0.125 + 0.25: it starts
    EXPECT_FLOAT_EQ(value, 0.0f);
    Frame();
    EXPECT_FLOAT_EQ(value, 0.5f);
    Frame();
    EXPECT_TRUE(s.IsComplete());
}

TEST_F(SequenceTest, AnEmptySequenceCompletesOnItsFirstFrame) {
    Sequence s = tweens.CreateSequence().OnComplete([&] { calls.push_back("complete"); });
    // Even with no length the sequence waits for a frame, so a callback added after its creation
    // is not too late.
    s.AppendCallback([&] { calls.push_back("callback"); });
    Frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"callback", "complete"}));
}

TEST_F(SequenceTest, MisplacedTweensAreRefusedWithAWarning) {
    float value = 0;
    Sequence s = tweens.CreateSequence();
    Tween once = Value(value, 0.25f);
    // The first append alone counts, so the sequence is 0.25 s long here; one loop of the endless
    // tween below brings it to 0.5 s.
    s.Append(once).Append(once);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "A tween that has started or is part of a sequence cannot be placed in another sequence."));
    s.Append(s);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "A sequence cannot be placed inside itself."));
    Tween forever = Value(value, 0.25f).SetLoops(-1);
    s.Append(forever);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "A tween that loops forever cannot play inside a sequence; it plays one loop there."));
    EXPECT_FLOAT_EQ(s.Duration(), 0.5f);
    Frame();
    s.Append(Value(value, 1.0f));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "A sequence cannot change once it has started or has been placed in another sequence."));
    EXPECT_FLOAT_EQ(s.Duration(), 0.5f);
    once.SetLoops(3);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "The loops of a tween cannot change once it has started or has been placed in a sequence."));
    // With the frame above this makes 0.625 s, past the end at 0.5 s.
    Frame(4);
    ASSERT_TRUE(s.IsComplete());
    Tween late = Value(value, 1.0f);
    s.Append(late);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "A sequence that has ended cannot take more tweens or callbacks."));
    EXPECT_TRUE(late.IsActive());  // it plays on its own
}
