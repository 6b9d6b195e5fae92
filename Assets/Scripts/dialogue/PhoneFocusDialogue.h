#pragma once
// The telephone on the table: rings when it has something to say, speaks through the dialogue
// box when picked up, hangs up and puts itself down when the conversation ends.
#include <string>
#include <vector>

#include "bus/GameEventBus.h"
#include "bus/GameEvents.h"
#include "core/GameObject.h"
#include "interaction/InteractionCapabilities.h"
#include "tween/Ease.h"
#include "tween/Sequence.h"

class FocusableObject;
namespace eng {
class AudioClip;
class AudioSource;
}  // namespace eng

// While it rings it is the only object the player can hover or click; while its conversation runs
// the player cannot put it down. What it says depends on why it rang (PhoneResponseId), or on the
// lines a caller handed it (the tutorial).
class PhoneFocusDialogue : public eng::ComponentBase<PhoneFocusDialogue>, public IFocusExitPolicy {
public:
    using PhoneResponseId = ::PhoneResponseId;
    static constexpr const char* SpeakerName = "Phone";

    // Authored settings.
    eng::Ref<FocusableObject> focusableObject;  // the one on the same object when empty
    std::vector<DialogueLine> defaultDialogueLines{{SpeakerName, "。。。。"}};
    std::vector<DialogueLine> healthTooHighDialogueLines{{SpeakerName, "现在还没到时候!"}};
    std::vector<DialogueLine> alreadyUsedThisLevelDialogueLines{{SpeakerName, "不能太贪心!"}};
    std::vector<DialogueLine> firstReachedOneHealthDialogueLines{
        {SpeakerName, "或许你现在可以按按钮了"}, {SpeakerName, "我会给你必要的奖励"}, {SpeakerName, "但你要付出一定代价"}};
    std::vector<DialogueLine> firstSelectedRoguelikeRewardDialogueLines{{SpeakerName, "有趣。。。"},
                                                                        {SpeakerName, "那你应该想到后果的"}};
    float focusExitDelayAfterTextRevealed = 0.75f;
    eng::Ref<eng::AudioClip> hangUpClip;
    std::string hangUpSoundId;
    float hangUpVolumeScale = 1.0f;
    bool playHangUpAtPhonePosition = true;
    eng::Ref<eng::AudioClip> firstSelectedRewardCompletionClip;
    std::string firstSelectedRewardCompletionSoundId;
    float firstSelectedRewardCompletionVolumeScale = 1.0f;
    bool playFirstSelectedRewardCompletionAtPhonePosition = true;
    eng::Ref<eng::Transform> ringAnimationTarget;  // the focus target, else the own transform
    eng::Ref<eng::AudioClip> ringClip;
    float ringVolume = 1.0f;
    bool spatialRingAudio = true;
    float ringRotationAngle = 8.0f;  // degrees about the world x axis
    float ringHalfCycleDuration = 0.06f;
    float ringAnimationBurstDuration = 2.0f;
    float ringAnimationRestDuration = 1.0f;
    eng::Ease ringEase = eng::Ease::InOutSine;
    bool stopIncomingCallWhenFocused = true;

    void StartIncomingCall() { StartIncomingCall(PhoneResponseId::Default); }
    void StartIncomingCall(PhoneResponseId responseId);
    // Custom lines; the source is echoed in the dialogue events and the completed call (the
    // telephone itself when none is given).
    void StartIncomingCall(const std::vector<DialogueLine>& dialogueLines, eng::Ref<eng::Object> dialogueSource);
    void StopIncomingCall();
    void RestartIncomingCall();
    void ToggleIncomingCall();

    bool IncomingCallActive() const { return incomingCallActive; }
    bool IsWaitingForDialogueCompletion() const { return waitingForDialogueCompletion; }
    PhoneResponseId PendingResponseId() const { return pendingResponseId; }
    // The object named in focus events: the owner of the telephone's FocusableObject.
    eng::Object* FocusOwner() const;
    // One shake up, down and back; a burst; the whole cycle with its rest (seconds).
    int ShakesPerBurst() const;
    float RingCycleDuration() const;

    // IFocusExitPolicy: not while the conversation runs.
    bool CanPlayerExitFocus() const override { return !waitingForDialogueCompletion; }

    void HandleObjectFocusStarted(const ObjectFocusStartedEvent& e);
    void HandleObjectFocusEnded(const ObjectFocusEndedEvent& e);
    void HandleDialogueCompleted(const DialogueCompletedEvent& e);
    void HandleCharacterHealthChanged(const CharacterHealthChangedEvent& e);
    void HandleRoguelikeRewardSelected(const RoguelikeRewardSelectedEvent& e);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    bool ConcernsThePhone(const eng::Ref<eng::Object>& target) const;
    void BeginRinging();
    void CaptureRestRotation();
    void StartRingAnimation();
    void StopRingAnimation(bool restore);
    void StartRingSound();
    void StopRingSound();
    const std::vector<DialogueLine>& LinesFor(PhoneResponseId responseId) const;
    void PlayConfiguredSound(eng::AudioClip* clip, const std::string& soundId, float volumeScale, bool atPhonePosition);

    EventSubscription objectFocusStartedSubscription;
    EventSubscription objectFocusEndedSubscription;
    EventSubscription dialogueCompletedSubscription;
    EventSubscription characterHealthChangedSubscription;
    EventSubscription roguelikeRewardSelectedSubscription;
    eng::Sequence ringSequence;
    eng::Ref<eng::AudioSource> ringAudioSource;
    eng::Quat ringRestWorldRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool hasRingRestWorldRotation = false;
    PhoneResponseId pendingResponseId = PhoneResponseId::Default;
    PhoneResponseId activeResponseId = PhoneResponseId::Default;
    std::vector<DialogueLine> pendingCustomDialogueLines;
    eng::Ref<eng::Object> pendingDialogueSource;
    eng::Ref<eng::Object> activeDialogueSource;
    bool incomingCallActive = false;
    bool waitingForDialogueCompletion = false;
    bool firstLowHealthResponseTriggered = false;
};
