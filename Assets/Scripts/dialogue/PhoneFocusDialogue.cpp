// The telephone: ringing (shake and bell in one cycle), pick-up, conversation and hang-up.
#include "dialogue/PhoneFocusDialogue.h"

#include <algorithm>
#include <cmath>

#include "audio/AudioSource.h"
#include "core/Text.h"
#include "interaction/FocusableObject.h"
#include "sound/SoundEffectManager.h"
#include "tween/TweenSystem.h"

// The shake target is chosen in order: the authored one, the focus target, then this object's own
// transform. The focus lookup has to come first because the second choice depends on it.
void PhoneFocusDialogue::Awake() {
    if (!focusableObject) focusableObject = GetComponent<FocusableObject>();
    if (focusableObject) focusableObject->SetFocusActionsVisibleWhenFocused(false);
    if (!ringAnimationTarget) {
        eng::Transform* focusTarget = focusableObject ? focusableObject->Target() : nullptr;
        ringAnimationTarget = focusTarget ? focusTarget : &GetTransform();
    }
    // Taken before any shake has run, so the stored pose is the phone lying still.
    CaptureRestRotation();
}

void PhoneFocusDialogue::OnEnable() {
    objectFocusStartedSubscription = GameEventBus::Subscribe(this, &PhoneFocusDialogue::HandleObjectFocusStarted);
    objectFocusEndedSubscription = GameEventBus::Subscribe(this, &PhoneFocusDialogue::HandleObjectFocusEnded);
    dialogueCompletedSubscription = GameEventBus::Subscribe(this, &PhoneFocusDialogue::HandleDialogueCompleted);
    characterHealthChangedSubscription = GameEventBus::Subscribe(this, &PhoneFocusDialogue::HandleCharacterHealthChanged);
    roguelikeRewardSelectedSubscription = GameEventBus::Subscribe(this, &PhoneFocusDialogue::HandleRoguelikeRewardSelected);
}

// Subscriptions go first, so nothing published while the call is being torn down comes back to
// this component. The low-health flag is left alone: that call stays a single one even if the
// component is enabled again.
void PhoneFocusDialogue::OnDisable() {
    objectFocusStartedSubscription.Dispose();
    objectFocusEndedSubscription.Dispose();
    dialogueCompletedSubscription.Dispose();
    characterHealthChangedSubscription.Dispose();
    roguelikeRewardSelectedSubscription.Dispose();
    // Also gives up the exclusive interaction target. Without it, a phone disabled while ringing
    // would still be announced as the only usable object.
    StopIncomingCall();
    waitingForDialogueCompletion = false;
    pendingDialogueSource = nullptr;
    activeDialogueSource = nullptr;
    pendingCustomDialogueLines.clear();
    activeResponseId = PhoneResponseId::Default;
}

eng::Object* PhoneFocusDialogue::FocusOwner() const { return focusableObject ? focusableObject->Owner() : nullptr; }

// A missing owner or an empty target gives false, so two nulls do not count as a match.
bool PhoneFocusDialogue::ConcernsThePhone(const eng::Ref<eng::Object>& target) const {
    const eng::Object* owner = FocusOwner();
    return owner && target && target.Get() == owner;
}

// --- ringing ---

void PhoneFocusDialogue::StartIncomingCall(PhoneResponseId responseId) {
    // Custom lines win over the response id at pick-up, so leftovers from an earlier request must
    // go or they would be spoken instead.
    pendingCustomDialogueLines.clear();
    pendingDialogueSource = nullptr;
    pendingResponseId = responseId;
    BeginRinging();
}

void PhoneFocusDialogue::StartIncomingCall(const std::vector<DialogueLine>& dialogueLines, eng::Ref<eng::Object> dialogueSource) {
    pendingResponseId = PhoneResponseId::Default;
    pendingCustomDialogueLines = dialogueLines;
    pendingDialogueSource = dialogueSource ? std::move(dialogueSource) : eng::Ref<eng::Object>(this);
    BeginRinging();
}

// A second request while it rings only replaces what the next pick-up says.
void PhoneFocusDialogue::BeginRinging() {
    // This guard pairs each "true" event with the one "false" event sent by StopIncomingCall. Both
    // public overloads store their content before coming here, which is why a repeated request
    // still takes effect.
    if (incomingCallActive) return;
    incomingCallActive = true;
    GameEventBus::Publish(ExclusiveInteractionTargetChangedEvent(FocusOwner(), true));
    StartRingAnimation();
    StartRingSound();
}

void PhoneFocusDialogue::StopIncomingCall() {
    if (incomingCallActive) {
        incomingCallActive = false;
        GameEventBus::Publish(ExclusiveInteractionTargetChangedEvent(FocusOwner(), false));
    }
    // Runs even when no call is active, so the rest pose is put back in any case.
    StopRingAnimation(true);
    StopRingSound();
}

void PhoneFocusDialogue::RestartIncomingCall() {
    // BeginRinging returns early during a call, so the stop is what makes shake and bell begin
    // again. Custom lines and the earlier reason are dropped in favour of the default response.
    StopIncomingCall();
    StartIncomingCall(PhoneResponseId::Default);
}

void PhoneFocusDialogue::ToggleIncomingCall() {
    if (incomingCallActive) {
        StopIncomingCall();
    } else {
        StartIncomingCall(PhoneResponseId::Default);
    }
}

void PhoneFocusDialogue::CaptureRestRotation() {
    // Captured once only. A later capture could happen in mid-shake and take a tilted pose for the
    // resting one.
    if (hasRingRestWorldRotation || !ringAnimationTarget) return;
    ringRestWorldRotation = ringAnimationTarget->Rotation();
    hasRingRestWorldRotation = true;
}

int PhoneFocusDialogue::ShakesPerBurst() const {
    // A shake is four half cycles: one up, two down, one back. With the defaults that is 4 * 0.06
    // = 0.24 s, and 2.0 / 0.24 = 8.33 gives 8 whole shakes. A burst shorter than one shake still
    // gets one, and a zero or negative half cycle avoids the division.
    const float shake = 4.0f * ringHalfCycleDuration;
    if (shake <= 0.0f) return 1;
    return std::max(1, static_cast<int>(std::floor(ringAnimationBurstDuration / shake)));
}

float PhoneFocusDialogue::RingCycleDuration() const {
    // With the defaults, 8 * 0.24 + 1.0 = 2.92 s. The shakes are whole, so the burst part is 1.92
    // s and not the authored 2.0.
    return static_cast<float>(ShakesPerBurst()) * 4.0f * ringHalfCycleDuration + std::max(0.0f, ringAnimationRestDuration);
}

void PhoneFocusDialogue::StartRingAnimation() {
    eng::Transform* target = ringAnimationTarget.Get();
    if (!target) return;
    CaptureRestRotation();
    // Ends an earlier sequence so that two of them never drive the same rotation.
    StopRingAnimation(false);
    const eng::Vec3 worldX{1.0f, 0.0f, 0.0f};
    const eng::Quat rest = ringRestWorldRotation;
    // The tilt is multiplied on the left of the rest pose, which turns about the world axis
    // however the phone lies on the table.
    const eng::Quat up = eng::AngleAxis(ringRotationAngle, worldX) * rest;
    const eng::Quat down = eng::AngleAxis(-ringRotationAngle, worldX) * rest;
    eng::TweenSystem& tweens = eng::Tweens();
    ringSequence = tweens.CreateSequence();
    for (int shake = ShakesPerBurst(); shake > 0; --shake) {
        // The middle tween gets double time because it covers double the angle: from +8 to -8
        // degrees is 16, the outer two cover 8 each.
        ringSequence.Append(tweens.Rotate(*target, up, ringHalfCycleDuration).SetEase(ringEase))
            .Append(tweens.Rotate(*target, down, 2.0f * ringHalfCycleDuration).SetEase(ringEase))
            .Append(tweens.Rotate(*target, rest, ringHalfCycleDuration).SetEase(ringEase));
    }
    if (ringAnimationRestDuration > 0.0f) ringSequence.AppendInterval(ringAnimationRestDuration);
    // The loop has no end of its own; StopRingAnimation kills it. Real time keeps the shake going
    // at its own pace when the game's time scale changes.
    ringSequence.SetLoops(-1).SetRealTime();
}

void PhoneFocusDialogue::StopRingAnimation(bool restore) {
    ringSequence.Kill();
    ringSequence = {};
    // A kill can land in mid-tilt, so the stored pose is written back on request.
    if (restore && hasRingRestWorldRotation && ringAnimationTarget) ringAnimationTarget->SetRotation(ringRestWorldRotation);
}

void PhoneFocusDialogue::StartRingSound() {
    if (!ringClip) return;
    eng::AudioSource* source = ringAudioSource.Get();
    // Looks for a source in the field, then on this object, and adds one as a last resort. The
    // result is stored because StopRingSound works only through the field.
    if (!source) source = GetComponent<eng::AudioSource>();
    if (!source) {
        source = GetGameObject().AddComponent<eng::AudioSource>();
        source->playOnAwake = false;
    }
    ringAudioSource = source;
    source->clip = ringClip;
    source->volume = ringVolume;
    source->loop = true;
    source->spatialBlend = spatialRingAudio ? 1.0f : 0.0f;
    source->Play();
}

void PhoneFocusDialogue::StopRingSound() {
    if (!ringAudioSource) return;
    ringAudioSource->Stop();
    ringAudioSource->clip = nullptr;
}

// --- calls ---

void PhoneFocusDialogue::HandleCharacterHealthChanged(const CharacterHealthChangedEvent& e) {
    if (firstLowHealthResponseTriggered || e.Character != GameCharacter::Player) return;
    // Health before the change is CurrentHealth - Delta, so this accepts only a drop from 3 or
    // more to 2 or less. Going 3 to 2 gives 2 - (-1) = 3 and rings; 2 to 1 gives 2 and does not;
    // healing 1 to 2 gives 1 and does not.
    if (e.CurrentHealth > 2 || e.CurrentHealth - e.Delta < 3) return;
    firstLowHealthResponseTriggered = true;
    StartIncomingCall(PhoneResponseId::PlayerFirstReachedLowHealth);
}

void PhoneFocusDialogue::HandleRoguelikeRewardSelected(const RoguelikeRewardSelectedEvent&) {
    StartIncomingCall(PhoneResponseId::PlayerSelectedRoguelikeReward);
}

const std::vector<DialogueLine>& PhoneFocusDialogue::LinesFor(PhoneResponseId responseId) const {
    switch (responseId) {
        case PhoneResponseId::PlayerHealthTooHighForRoguelikeButton: return healthTooHighDialogueLines;
        case PhoneResponseId::RoguelikeButtonAlreadyUsedThisLevel: return alreadyUsedThisLevelDialogueLines;
        case PhoneResponseId::PlayerFirstReachedLowHealth: return firstReachedOneHealthDialogueLines;
        case PhoneResponseId::PlayerSelectedRoguelikeReward: return firstSelectedRoguelikeRewardDialogueLines;
        default: return defaultDialogueLines;
    }
}

void PhoneFocusDialogue::HandleObjectFocusStarted(const ObjectFocusStartedEvent& e) {
    if (!ConcernsThePhone(e.FocusTarget)) return;
    if (stopIncomingCallWhenFocused) StopIncomingCall();
    // The pending request becomes the active one and the pending fields are reset below, so
    // picking the phone up again without a new call speaks the default lines.
    activeResponseId = pendingResponseId;
    const bool custom = !pendingCustomDialogueLines.empty();
    std::vector<DialogueLine> lines = custom ? pendingCustomDialogueLines : LinesFor(activeResponseId);
    // Custom lines that came empty still answer to their caller.
    activeDialogueSource = pendingDialogueSource ? pendingDialogueSource : eng::Ref<eng::Object>(this);
    // From here CanPlayerExitFocus refuses. This and the active source are set before the request
    // is published, so a completion arriving during Publish is still recognised.
    waitingForDialogueCompletion = true;
    pendingResponseId = PhoneResponseId::Default;
    pendingCustomDialogueLines.clear();
    pendingDialogueSource = nullptr;
    GameEventBus::Publish(DialogueSequenceRequestedEvent(std::move(lines), activeDialogueSource, true, focusExitDelayAfterTextRevealed));
}

void PhoneFocusDialogue::HandleObjectFocusEnded(const ObjectFocusEndedEvent& e) {
    if (!ConcernsThePhone(e.FocusTarget)) return;
    // Focus may end before the dialogue does; a completion that arrives afterwards is then
    // ignored.
    waitingForDialogueCompletion = false;
    activeResponseId = PhoneResponseId::Default;
    activeDialogueSource = nullptr;
}

void PhoneFocusDialogue::HandleDialogueCompleted(const DialogueCompletedEvent& e) {
    // The source tells this conversation from others that report completion on the same bus.
    if (!waitingForDialogueCompletion || !(e.Source == activeDialogueSource)) return;
    // Copied because the fields are cleared before the events go out. A listener can then start a
    // new call without its state being wiped here, and the exit request finds the focus policy
    // already allowing it.
    const PhoneResponseId responseId = activeResponseId;
    const eng::Ref<eng::Object> source = activeDialogueSource;
    waitingForDialogueCompletion = false;
    if (responseId == PhoneResponseId::PlayerSelectedRoguelikeReward)
        PlayConfiguredSound(firstSelectedRewardCompletionClip.Get(), firstSelectedRewardCompletionSoundId,
                            firstSelectedRewardCompletionVolumeScale, playFirstSelectedRewardCompletionAtPhonePosition);
    activeResponseId = PhoneResponseId::Default;
    activeDialogueSource = nullptr;
    PlayConfiguredSound(hangUpClip.Get(), hangUpSoundId, hangUpVolumeScale, playHangUpAtPhonePosition);
    GameEventBus::Publish(PhoneDialogueCompletedEvent(this, responseId, source));
    GameEventBus::Publish(FocusExitRequestedEvent(FocusOwner()));
}

void PhoneFocusDialogue::PlayConfiguredSound(eng::AudioClip* clip, const std::string& soundId, float volumeScale,
                                             bool atPhonePosition) {
    const std::optional<eng::Vec3> position =
        atPhonePosition ? std::optional<eng::Vec3>(GetTransform().Position()) : std::nullopt;
    // A clip takes precedence over the id. With no clip the id goes out on the bus, and a blank id
    // means no sound.
    if (!clip) {
        if (!eng::IsNullOrWhiteSpace(soundId)) GameEventBus::Publish(SoundEffectRequestedEvent(soundId, position, volumeScale));
        return;
    }
    if (SoundEffectManager* manager = SoundEffectManager::Instance()) {
        if (position) {
            manager->PlayClipAtPosition(clip, *position, volumeScale);
        } else {
            manager->PlayClip(clip, volumeScale);
        }
    } else if (position) {
        eng::AudioSource::PlayClipAtPoint(clip, *position, volumeScale);
    }
}
