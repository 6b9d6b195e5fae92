/*
 * Checks clip playback through an animator on a small Enemy, Body, Head hierarchy, and the
 * evaluation of rotation tracks on its own. The fixture builds three clips with simple linear
 * numbers, adds them as states of one controller and gives that to the animator. Most tests then
 * choose a state and call Evaluate with a time step, which moves the child transforms at once, so
 * expected poses can be worked out by hand. The test of game time steps the engine's frames
 * instead.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "EngineTest.h"
#include "anim/Animator.h"

using namespace eng;

namespace {

class AnimatorTest : public EngineTest {
protected:
    // States are added before SetController, and their order matters to the tests: the first one,
    // Idle, is where playback starts, and Clips() lists Hit at index 1 and Die at index 2.
    AnimatorTest() {
        enemy = CreateGameObject("Enemy");
        body = &CreateGameObject("Body", &enemy->GetTransform())->GetTransform();
        head = &CreateGameObject("Head", body)->GetTransform();

        AnimationClip* idle = AnimationClip::Create("Idle");
        idle->SetLooping(true);
        idle->AddPositionKey("Body", 0.0f, {0, 0, 0});
        idle->AddPositionKey("Body", 0.5f, {0, 0.1f, 0});
        idle->AddPositionKey("Body", 1.0f, {0, 0, 0});
        AnimationClip* hit = AnimationClip::Create("Hit");
        // Hit moves both Body and Head while Idle moves Body alone. The cross-fade test relies on
        // that difference to see what happens to a part the new clip does not animate.
        hit->AddPositionKey("Body", 0.0f, {0, 0, 0});
        hit->AddPositionKey("Body", 0.5f, {0, 0, -0.4f});
        hit->AddEulerKey("Head", 0.0f, {0, 0, 0});
        hit->AddEulerKey("Head", 0.5f, {-40, 0, 0});
        AnimationClip* die = AnimationClip::Create("Die");
        // Die turns the body 40 degrees per second, so half of its two seconds gives a pitch of
        // 40.
        die->AddEulerKey("Body", 0.0f, {0, 0, 0});
        die->AddEulerKey("Body", 2.0f, {80, 0, 0});

        controller = AnimatorController::Create("Enemy");
        controller->AddState(0, "Idle", idle);
        controller->AddState(0, "Hit", hit);
        controller->AddState(0, "Die", die);
        animator = enemy->AddComponent<Animator>();
        animator->SetController(controller);
    }

    GameObject* enemy = nullptr;
    Transform* body = nullptr;
    Transform* head = nullptr;
    AnimatorController* controller = nullptr;
    Animator* animator = nullptr;
};

// Pitch as a signed angle: DeltaAngle from zero makes a downward or upward turn comparable with
// the keys, so 320 degrees reads as -40.
float Pitch(const Transform& t) { return DeltaAngle(0.0f, t.LocalEulerAngles().x); }

}  // namespace

// A clip's length is the time of its last key, 0.5 for Hit and 2.0 for Die. HasState answers false
// for an unknown hash.
TEST_F(AnimatorTest, ListsItsClipsWithLengths) {
    const auto& clips = animator->Clips();
    ASSERT_EQ(clips.size(), 3u);
    EXPECT_EQ(clips[1]->GetName(), "Hit");
    EXPECT_FLOAT_EQ(clips[1]->Length(), 0.5f);
    EXPECT_FLOAT_EQ(clips[2]->Length(), 2.0f);
    EXPECT_TRUE(animator->HasState(0, Animator::StringToHash("Die")));
    EXPECT_FALSE(animator->HasState(0, Animator::StringToHash("Dance")));
}

TEST_F(AnimatorTest, StartsInTheFirstStateAndAdvancesOnGameTime) {
    Step();  // the first frame
    EXPECT_TRUE(animator->GetCurrentStateInfo().IsName("Idle"));
    StepSeconds(0.25f);
    // Idle lasts one second, so normalized time equals the seconds played; the extra FrameDelta is
    // the first Step above.
    EXPECT_NEAR(animator->GetCurrentStateInfo().normalizedTime, (0.25f + FrameDelta), 1e-4f);
    Time::SetTimeScale(0.5f);
    // At half speed these 0.5 seconds of frames add 0.25 of game time, which brings the total from
    // 0.25 to 0.5 plus the first frame.
    StepSeconds(0.5f);
    EXPECT_NEAR(animator->GetCurrentStateInfo().normalizedTime, (0.5f + FrameDelta), 1e-4f);
    // The body peaks at 0.1 at 0.5 s and then falls 0.1 in half a second, or 0.2 per second, so
    // one frame past the peak it has dropped by FrameDelta * 0.2.
    EXPECT_NEAR(body->LocalPosition().y, 0.1f - FrameDelta * 0.2f, 1e-4f);
}

TEST_F(AnimatorTest, PlayJumpsToAStateAndEvaluatingZeroAppliesIt) {
    // The last argument is normalized time: 0.5 of Die's two seconds is 1 s, where the pitch is 40
    // degrees.
    animator->Play(Animator::StringToHash("Die"), 0, 0.5f);
    EXPECT_FLOAT_EQ(Pitch(*body), 0.0f);  // nothing moves before an evaluation
    animator->Evaluate(0.0f);
    EXPECT_NEAR(Pitch(*body), 40.0f, 1e-2f);
    const AnimatorStateInfo info = animator->GetCurrentStateInfo(0);
    EXPECT_TRUE(info.IsName("Die"));
    EXPECT_FLOAT_EQ(info.length, 2.0f);
    EXPECT_FLOAT_EQ(info.normalizedTime, 0.5f);
    // A clip that does not loop holds its last pose.
    animator->Evaluate(5.0f);
    EXPECT_NEAR(Pitch(*body), 80.0f, 1e-2f);
    // The pose is held but the count runs on: 1 s plus 5 s over a length of 2 s is 3.
    EXPECT_GT(animator->GetCurrentStateInfo().normalizedTime, 1.0f);
}

TEST_F(AnimatorTest, LoopingClipsWrap) {
    animator->Play("Idle");
    // The pose wraps to 0.25 s, halfway up to the 0.1 peak, while normalizedTime keeps the whole
    // loops and stays at 1.25.
    animator->Evaluate(1.25f);
    EXPECT_NEAR(body->LocalPosition().y, 0.05f, 1e-5f);
    EXPECT_NEAR(animator->GetCurrentStateInfo().normalizedTime, 1.25f, 1e-5f);
}

TEST_F(AnimatorTest, SpeedScalesPlaybackSoAClipFitsADuration) {
    const float hitLength = animator->Clips()[1]->Length();
    // The speed is 0.5 / 0.25 = 2, so the half-second clip takes 0.25 s. Evaluating 0.125 s then
    // plays 0.25 s of the clip, which is half of it, and the head is at -20 of -40 degrees.
    animator->SetSpeed(hitLength / 0.25f);
    animator->Play("Hit");
    animator->Evaluate(0.125f);
    EXPECT_NEAR(animator->GetCurrentStateInfo().normalizedTime, 0.5f, 1e-5f);
    EXPECT_NEAR(Pitch(*head), -20.0f, 1e-2f);
    animator->Evaluate(0.125f);
    EXPECT_NEAR(Pitch(*head), -40.0f, 1e-2f);
    EXPECT_NEAR(body->LocalPosition().z, -0.4f, 1e-5f);
}

TEST_F(AnimatorTest, CrossFadeBlendsFromThePoseItStartsAt) {
    animator->Play("Hit");
    animator->Evaluate(0.5f);  // the end of the hit: body back 0.4, head down 40
    // 0.2 of Idle's one-second length: a 0.2 s blend.
    animator->CrossFade(Animator::StringToHash("Idle"), 0.2f, 0);
    // The target state counts as the current one from the start of the blend, not from its end.
    EXPECT_TRUE(animator->GetCurrentStateInfo().IsName("Idle"));
    EXPECT_TRUE(animator->IsInTransition());
    // A zero step puts the blend weight at zero, so the body must still be exactly where the hit
    // left it; a jump here would show as a pop on screen.
    animator->Evaluate(0.0f);
    EXPECT_NEAR(body->LocalPosition().z, -0.4f, 1e-5f);
    animator->Evaluate(0.1f);
    // Halfway between the held pose and Idle at 0.1 s (z 0, y 0.02).
    EXPECT_NEAR(body->LocalPosition().z, -0.2f, 1e-5f);
    EXPECT_NEAR(body->LocalPosition().y, 0.01f, 1e-5f);
    animator->Evaluate(0.1f);
    EXPECT_FALSE(animator->IsInTransition());
    EXPECT_NEAR(body->LocalPosition().z, 0.0f, 1e-5f);
    // Idle's clock ran during the blend: 0.2 s into it the body has risen 0.04 of the 0.1 it
    // reaches at 0.5 s.
    EXPECT_NEAR(body->LocalPosition().y, 0.04f, 1e-5f);
    // The head is not animated by Idle: it keeps where the hit left it.
    EXPECT_NEAR(Pitch(*head), -40.0f, 1e-2f);
    // A zero duration switches at once.
    animator->CrossFade("Die", 0.0f);
    EXPECT_FALSE(animator->IsInTransition());
    EXPECT_TRUE(animator->GetCurrentStateInfo().IsName("Die"));
}

// At 0.5 s the base layer has the body at (0, 0.1, 0) and Lean holds it at (1, 0, 0). With a
// weight of 0.5 the result is halfway between them, (0.5, 0.05, 0).
TEST_F(AnimatorTest, UpperLayersBlendOverLowerOnesByWeight) {
    AnimationClip* lean = AnimationClip::Create("Lean");
    lean->AddPositionKey("Body", 0.0f, {1, 0, 0});
    const int layer = controller->AddLayer("Upper", 0.5f);
    controller->AddState(layer, "Lean", lean);
    animator->SetController(controller);  // picks up the new layer
    animator->Evaluate(0.5f);
    EXPECT_NEAR(body->LocalPosition().x, 0.5f, 1e-5f);
    EXPECT_NEAR(body->LocalPosition().y, 0.05f, 1e-5f);
}

// Each bad request has its own warning text with the object's name, and a failed Play leaves the
// state that was playing. The missing child is reported on evaluation of the clip that names it.
TEST_F(AnimatorTest, UnknownStatesAndChildrenWarnAndChangeNothing) {
    animator->Play("Die");
    animator->Play("Dance");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Animator on 'Enemy' has no state 'Dance' on layer 0."));
    EXPECT_TRUE(animator->GetCurrentStateInfo().IsName("Die"));
    animator->Play("Idle", 3);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Animator on 'Enemy' has no state 'Idle' on layer 3."));

    AnimationClip* wave = AnimationClip::Create("Wave");
    wave->AddPositionKey("Arm", 0.0f, {0, 1, 0});
    AnimatorController* other = AnimatorController::Create("Other");
    other->AddState(0, "Wave", wave);
    animator->SetController(other);
    animator->Evaluate(0.1f);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Animator on 'Enemy' has no child named 'Arm' for clip 'Wave'."));

    auto* bare = CreateGameObject("Bare")->AddComponent<Animator>();
    bare->Play("Idle");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Animator on 'Bare' has no controller to play 'Idle'."));
}

// Copying keeps the controller but none of the playback: speed goes back to 1 and the copy starts
// in Idle although the original was set to Die at speed 3. The copy moves its own Body, found
// under the twin.
TEST_F(AnimatorTest, CopiesShareTheControllerAndPlayOnTheirOwn) {
    animator->SetSpeed(3.0f);
    animator->Play("Die");
    GameObject* twin = Instantiate(*enemy);
    auto* copy = twin->GetComponent<Animator>();
    EXPECT_EQ(copy->GetController(), controller);
    EXPECT_FLOAT_EQ(copy->Speed(), 1.0f);
    copy->Evaluate(0.5f);
    EXPECT_TRUE(copy->GetCurrentStateInfo().IsName("Idle"));
    EXPECT_NEAR(twin->FindChild("Body")->GetTransform().LocalPosition().y, 0.1f, 1e-5f);
    EXPECT_FLOAT_EQ(body->LocalPosition().y, 0.0f);  // the original's child is untouched
}

// A clip keeps each rotation key's quaternion as it adds the key, in time order however the keys
// came: it evaluates bit for bit as the same keys in a track made by hand, which works them out.
TEST(AnimationTrackTest, AClipsKeptRotationsEvaluateAsTheKeysThemselves) {
    Engine engine;
    AnimationClip* clip = AnimationClip::Create("Turns");
    // The last initializer leaves the kept rotations empty, so this track has to derive them from
    // its keys.
    AnimationTrack byHand{"Head", AnimatedProperty::LocalRotation, {}, {}};
    // Out of time order, a key between two others, and unnormalised values.
    const struct {
        float time;
        Vec3 degrees;
        float scale;
    } keys[] = {{1.0f, {0, 90, 0}, 1.0f}, {0.0f, {10, 0, 0}, 2.0f}, {0.5f, {0, 0, 170}, 0.5f}, {2.0f, {-30, 45, 5}, 1.0f}};
    for (const auto& k : keys) {
        const Quat q = Euler(k.degrees) * k.scale;
        clip->AddRotationKey("Head", k.time, q);
        const Keyframe key{k.time, ToKeyValue(q)};
        // upper_bound finds the first key later than the new one, which keeps the list in time
        // order: 1.0, then 0.0 before it, then 0.5 between them, then 2.0 at the end.
        byHand.keys.insert(std::upper_bound(byHand.keys.begin(), byHand.keys.end(), k.time,
                                            [](float t, const Keyframe& other) { return t < other.time; }),
                           key);
    }
    ASSERT_EQ(clip->Tracks().size(), 1u);
    const AnimationTrack& kept = clip->Tracks()[0];
    ASSERT_EQ(kept.rotations.size(), kept.keys.size());
    // The range starts before the first key and ends after the last, so holding at both ends is
    // compared too. A step of 0.0625 is exact in binary, so samples also land precisely on the key
    // times.
    for (float time = -0.25f; time <= 2.25f; time += 0.0625f) {
        SCOPED_TRACE(time);
        const Vec4 a = kept.Evaluate(time), b = byHand.Evaluate(time);
        // Comparing the bytes demands identical floats; a tolerance would hide a different order
        // of arithmetic between the two paths.
        EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
    }
}
