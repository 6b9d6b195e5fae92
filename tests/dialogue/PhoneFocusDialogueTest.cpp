// The telephone on its own: why it rings, what it says, how it rings, and how a call ends.
#include <gtest/gtest.h>

#include <cmath>

#include "EngineTest.h"
#include "EventLog.h"
#include "audio/AudioSource.h"
#include "dialogue/PhoneFocusDialogue.h"
#include "interaction/FocusableObject.h"
#include "render/Camera.h"

namespace {

using Id = PhoneResponseId;

// Puts a telephone with its focus component into an otherwise bare scene with a camera and no
// dialogue box. What the telephone asks to have said is caught in requested, and the tests play
// the missing partners themselves by publishing health, focus and dialogue completion events. The
// event log shows what the telephone publishes in return, and in which order.
class PhoneFocusDialogueTest : public EngineTest {
protected:
    PhoneFocusDialogueTest() {
        eng::GameObject* eye = eng::CreateGameObject("Camera");
        eye->SetTag("MainCamera");
        eye->AddComponent<eng::Camera>();
        eng::GameObject* go = eng::CreateGameObject("Telephone");
        // The object stays inactive until its components, clip and sounds are set, so that
        // switching it on finds them all in place.
        go->SetActive(false);
        go->GetTransform().SetPosition({0.5f, 0.76f, 0.0f});
        go->GetTransform().SetEulerAngles({0.0f, -20.0f, 0.0f});
        focus = go->AddComponent<FocusableObject>();
        // Set to true on purpose, so that a later false can only come from the telephone.
        focus->showFocusActions = true;
        phone = go->AddComponent<PhoneFocusDialogue>();
        // One channel of 3000 samples at 1000 a second makes a clip of 3 s, the length the ring
        // cycle is later matched to.
        ring = engine.Adopt(eng::AudioClip::Create("Ring", 1, 1000, std::vector<float>(3000, 0.2f)));
        phone->ringClip = ring;
        phone->hangUpSoundId = "HangUp";
        phone->firstSelectedRewardCompletionSoundId = "Chime";
        go->SetActive(true);
        sequences = GameEventBus::Subscribe<DialogueSequenceRequestedEvent>(
            [this](const DialogueSequenceRequestedEvent& e) { requested.push_back(e.Lines); });
    }

    void Health(GameCharacter who, int before, int after) {
        // The event carries the new health and the change, not the old health. A fall from 5 to 1
        // is sent as 1 with a change of -4, and 1 - (-4) gives the 5 back.
        GameEventBus::Publish(CharacterHealthChangedEvent(who, after, 5, after - before, "Someone"));
    }
    void PickUp() { GameEventBus::Publish(ObjectFocusStartedEvent(focus)); }
    // The dialogue box reporting the end of what the telephone asked for.
    void FinishTalking(eng::Object* source) { GameEventBus::Publish(DialogueCompletedEvent(source)); }
    std::vector<std::string> LastTexts() const {
        std::vector<std::string> texts;
        if (!requested.empty())
            for (const DialogueLine& line : requested.back()) texts.push_back(line.SpeakerName() + ":" + line.Text());
        return texts;
    }
    float TiltAboutWorldX() const {
        // Multiplying by the inverse rest rotation on the right leaves the turn made in world axes
        // since rest. Its x component is the sine of half the angle, so 8 degrees reads as about
        // 0.0698 and is turned back by doubling the arcsine. The clamp keeps rounding from pushing
        // the value outside what asin accepts.
        const eng::Quat offset = phone->GetTransform().Rotation() * glm::inverse(rest);
        return glm::degrees(2.0f * std::asin(std::clamp(offset.x, -1.0f, 1.0f)));
    }

    EventLog events;
    FocusableObject* focus = nullptr;
    PhoneFocusDialogue* phone = nullptr;
    eng::AudioClip* ring = nullptr;
    // Must match the angles the constructor gives the telephone, or every tilt would be measured
    // from the wrong pose.
    eng::Quat rest = eng::Euler(0.0f, -20.0f, 0.0f);
    std::vector<std::vector<DialogueLine>> requested;
    EventSubscription sequences;
};

}  // namespace

TEST_F(PhoneFocusDialogueTest, EachResponseSpeaksItsOwnLinesAsThePhone) {
    struct Case {
        Id id;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {Id::Default, {"Phone:。。。。"}},
        {Id::PlayerHealthTooHighForRoguelikeButton, {"Phone:现在还没到时候!"}},
        {Id::RoguelikeButtonAlreadyUsedThisLevel, {"Phone:不能太贪心!"}},
        {Id::PlayerFirstReachedLowHealth, {"Phone:或许你现在可以按按钮了", "Phone:我会给你必要的奖励", "Phone:但你要付出一定代价"}},
        {Id::PlayerSelectedRoguelikeReward, {"Phone:有趣。。。", "Phone:那你应该想到后果的"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToString(c.id));
        phone->StartIncomingCall(c.id);
        PickUp();
        EXPECT_EQ(LastTexts(), c.texts);
        // Ends this call before the next case starts one on the same telephone.
        FinishTalking(phone);
    }
    // The telephone hides the focus buttons and answers every call as itself.
    EXPECT_FALSE(focus->showFocusActions);
    for (const std::string& json : events.Of("DialogueSequenceRequestedEvent")) {
        EXPECT_NE(json.find("\"Source\":\"Telephone\""), std::string::npos) << json;
        EXPECT_NE(json.find("\"CompleteWhenFullyRevealed\":true,\"CompletionDelay\":0.75"), std::string::npos) << json;
    }
}

TEST_F(PhoneFocusDialogueTest, OnlyThePlayersFirstFallToLowHealthRings) {
    struct Case {
        GameCharacter who;
        int before, after;
        bool rings;
    };
    // The order matters, as the cases share one telephone. The fall from 2 to 1 starts low already
    // and 4 to 3 does not reach low health, so neither uses up the single ring that 5 to 1 then
    // gets.
    const Case cases[] = {
        {GameCharacter::Enemy, 3, 2, false}, {GameCharacter::Player, 2, 1, false}, {GameCharacter::Player, 4, 3, false},
        {GameCharacter::Player, 5, 1, true},  // the first fall from 3 or more to 2 or less
        {GameCharacter::Player, 3, 2, false}, // never again while the telephone lives
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.before << " -> " << c.after);
        // Ends the call of the case before; otherwise the last case would still see the one
        // started by 5 to 1.
        phone->StopIncomingCall();
        Health(c.who, c.before, c.after);
        EXPECT_EQ(phone->IncomingCallActive(), c.rings);
        if (c.rings) {
            EXPECT_EQ(phone->PendingResponseId(), Id::PlayerFirstReachedLowHealth);
        }
    }
}

TEST_F(PhoneFocusDialogueTest, ASecondRequestWhileRingingOnlyChangesWhatThePickUpSays) {
    Health(GameCharacter::Player, 3, 2);
    phone->StartIncomingCall(Id::PlayerHealthTooHighForRoguelikeButton);
    // One change event for two requests: the telephone became the exclusive target on the first,
    // and the second only swapped the pending response.
    EXPECT_EQ(events.Count("ExclusiveInteractionTargetChangedEvent"), 1);
    PickUp();
    EXPECT_EQ(LastTexts(), std::vector<std::string>{"Phone:现在还没到时候!"});
    EXPECT_FALSE(phone->IncomingCallActive());
    EXPECT_EQ(events.Of("ExclusiveInteractionTargetChangedEvent").back(),
              R"({"type":"ExclusiveInteractionTargetChangedEvent","Target":"Telephone","Active":false})");
    // Picked up again with nothing pending, it says nothing much.
    FinishTalking(phone);
    PickUp();
    EXPECT_EQ(LastTexts(), std::vector<std::string>{"Phone:。。。。"});
}

TEST_F(PhoneFocusDialogueTest, TwoRewardsInOneChoiceRingOnceAndTheCallEndsWithTheChimeAndTheHangUp) {
    GameEventBus::Publish(RoguelikeRewardSelectedEvent(RoguelikeRewardInfo(RoguelikeRewardId::AddGold4), 0));
    GameEventBus::Publish(RoguelikeRewardSelectedEvent(RoguelikeRewardInfo(RoguelikeRewardId::HealPlayer2), 1));
    // The second reward finds the telephone already ringing and does not start another call.
    EXPECT_EQ(events.Count("ExclusiveInteractionTargetChangedEvent"), 1);
    PickUp();
    EXPECT_FALSE(phone->CanPlayerExitFocus());
    // The focus component sits on the same game object as the telephone, yet does not count: the
    // source has to be the telephone component itself.
    FinishTalking(focus);  // another source's dialogue is not this call's
    EXPECT_FALSE(phone->CanPlayerExitFocus());
    events.Clear();
    FinishTalking(phone);
    EXPECT_TRUE(phone->CanPlayerExitFocus());
    // The whole ending runs inside the one published completion, with no step: chime, hang-up, the
    // telephone's own completion, then the request to leave focus. The log was cleared just
    // before, so nothing earlier is in this list.
    EXPECT_EQ(events.Types(), (std::vector<std::string>{"DialogueCompletedEvent", "SoundEffectRequestedEvent", "SoundEffectRequestedEvent",
                                                        "PhoneDialogueCompletedEvent", "FocusExitRequestedEvent"}));
    const std::vector<std::string> sounds = events.Of("SoundEffectRequestedEvent");
    EXPECT_NE(sounds[0].find("\"SoundId\":\"Chime\""), std::string::npos);
    EXPECT_NE(sounds[1].find("\"SoundId\":\"HangUp\""), std::string::npos);
    EXPECT_NE(sounds[1].find("\"WorldPosition\":[0.5,0.76,0]"), std::string::npos) << sounds[1];
    EXPECT_NE(events.Of("PhoneDialogueCompletedEvent")[0].find("\"ResponseId\":\"PlayerSelectedRoguelikeReward\""), std::string::npos);
    EXPECT_EQ(events.Of("FocusExitRequestedEvent")[0], R"({"type":"FocusExitRequestedEvent","FocusTarget":"Telephone"})");
}

TEST_F(PhoneFocusDialogueTest, CustomLinesAnswerToTheirCallerAndEndAsADefaultCall) {
    eng::GameObject* caller = eng::CreateGameObject("Caller");
    phone->StartIncomingCall({DialogueLine("Phone", "你好")}, caller);
    PickUp();
    EXPECT_EQ(LastTexts(), std::vector<std::string>{"Phone:你好"});
    // With a caller given, the caller is the dialogue's source, so even the telephone's own
    // completion is ignored.
    FinishTalking(phone);  // not the caller's dialogue
    EXPECT_EQ(events.Count("PhoneDialogueCompletedEvent"), 0);
    FinishTalking(caller);
    EXPECT_EQ(events.Of("PhoneDialogueCompletedEvent").back(),
              R"({"type":"PhoneDialogueCompletedEvent","Phone":"Telephone","ResponseId":"Default","DialogueSource":"Caller"})");
    // Empty custom lines still speak for their caller, with the default line.
    phone->StartIncomingCall({}, caller);
    PickUp();
    EXPECT_EQ(LastTexts(), std::vector<std::string>{"Phone:。。。。"});
    EXPECT_NE(events.Of("DialogueSequenceRequestedEvent").back().find("\"Source\":\"Caller\""), std::string::npos);
    // Put down mid-call, it forgets the call without a word.
    GameEventBus::Publish(ObjectFocusEndedEvent(focus));
    EXPECT_TRUE(phone->CanPlayerExitFocus());
    FinishTalking(caller);
    // Still the one completion from the first custom call; the abandoned call added none.
    EXPECT_EQ(events.Count("PhoneDialogueCompletedEvent"), 1);
}

TEST_F(PhoneFocusDialogueTest, OneRingCycleIsEightShakesAboutTheWorldXAxisAndARestInStepWithTheBell) {
    ASSERT_EQ(phone->ShakesPerBurst(), 8);
    EXPECT_FLOAT_EQ(phone->RingCycleDuration(), 2.92f);
    // Eight shakes fill 1.92 s, and a rest of 1.08 s makes the cycle 3 s, so shaking and sound
    // stay in step from one ring to the next.
    phone->ringAnimationRestDuration = 1.08f;  // the clip is 3 s long
    phone->StartIncomingCall();
    auto* bell = phone->GetComponent<eng::AudioSource>();
    ASSERT_NE(bell, nullptr);
    EXPECT_TRUE(bell->IsPlaying());
    EXPECT_TRUE(bell->loop);
    EXPECT_FLOAT_EQ(bell->spatialBlend, 1.0f);
    float highest = 0.0f, lowest = 0.0f;
    for (int i = 0; i < 1920; ++i) {  // the burst, a millisecond at a time
        engine.Step(0.001f);
        highest = std::max(highest, TiltAboutWorldX());
        lowest = std::min(lowest, TiltAboutWorldX());
    }
    EXPECT_NEAR(highest, 8.0f, 0.05f);
    EXPECT_NEAR(lowest, -8.0f, 0.05f);
    // 1920 + 1075 steps reach 2.995 s, stopping just short of the next burst, which would break
    // the stillness check.
    for (int i = 0; i < 1075; ++i) {  // the rest: still
        engine.Step(0.001f);
        ASSERT_NEAR(TiltAboutWorldX(), 0.0f, 0.05f) << i;
    }
    for (int i = 0; i < 40; ++i) engine.Step(0.001f);  // the next burst starts with the bell's next ring
    EXPECT_GT(TiltAboutWorldX(), 1.0f);
    // After 3035 steps the bell should be 0.035 s into its second round. The remainder by 3 gives
    // the same answer whether its time wraps at the loop or keeps growing.
    EXPECT_NEAR(std::fmod(bell->Time(), 3.0f), 0.035f, 0.02f);
    Step(7);
    phone->StopIncomingCall();
    // Checked without a step: stopping puts the telephone back in its rest pose at once, wherever
    // the shake had got to.
    EXPECT_NEAR(TiltAboutWorldX(), 0.0f, 1e-3f);
    EXPECT_FALSE(bell->IsPlaying());
    EXPECT_FALSE(bell->clip);
}
