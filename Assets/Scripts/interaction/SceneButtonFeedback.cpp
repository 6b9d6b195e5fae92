/*
 * Turns a reported scene click into a short dip of a transform and a sound. The click handler
 * first checks that the clicked transform belongs to this button, then PlayFeedback runs movement
 * and sound one after the other, so a missing sound manager does not stop the movement. The
 * movement depends on one rest position, captured once: each run starts from it and disabling
 * returns the target to it.
 */
#include "interaction/SceneButtonFeedback.h"

#include <algorithm>
#include <utility>

#include "sound/SoundEffectManager.h"
#include "core/Log.h"
#include "core/Text.h"
#include "tween/TweenSystem.h"

namespace {
constexpr float MinimumDuration = 0.01f;
}

void SceneButtonFeedback::Awake() {
    if (!animatedTarget) animatedTarget = &GetTransform();
    CaptureRestLocalPosition();
}

void SceneButtonFeedback::OnEnable() {
    if (playOnSceneInteract)
        sceneInteractableClickedSubscription = GameEventBus::Subscribe(this, &SceneButtonFeedback::HandleSceneInteractableClicked);
}

void SceneButtonFeedback::OnDisable() {
    sceneInteractableClickedSubscription.Dispose();
    // The member is emptied before Kill runs, so it no longer refers to the old sequence whatever
    // the kill sets off.
    std::exchange(activeSequence, {}).Kill();
    // Disabling in mid-press would otherwise leave the target at its dipped height.
    if (eng::Transform* target = animatedTarget.Get(); target && hasRestLocalPosition)
        target->SetLocalPosition(restLocalPosition);
}

void SceneButtonFeedback::HandleSceneInteractableClicked(const SceneInteractableClickedEvent& e) {
    if (IsRelated(e.HitTransform.Get()) || IsRelated(eng::TransformOf(e.InteractableOwner.Get()))) PlayFeedback();
}

bool SceneButtonFeedback::IsRelated(const eng::Transform* transform) const {
    if (!transform) return false;
    const eng::Transform& own = GetTransform();
    const eng::Transform* target = animatedTarget.Get();
    if (transform == &own || transform == target) return true;
    if (!matchChildHits) return false;
    // A transform above the button counts as well as one below it, but for a separate animated
    // target only those below it do.
    return transform->IsChildOf(own) || own.IsChildOf(*transform) || (target && transform->IsChildOf(*target));
}

void SceneButtonFeedback::CaptureRestLocalPosition() {
    // Only the first capture counts; a later one during a dip would record the lowered position as
    // rest.
    if (hasRestLocalPosition || !animatedTarget) return;
    restLocalPosition = animatedTarget->LocalPosition();
    hasRestLocalPosition = true;
}

void SceneButtonFeedback::PlayFeedback() {
    CaptureRestLocalPosition();
    PlayAnimation();
    PlaySound();
}

void SceneButtonFeedback::PlayAnimation() {
    eng::Transform* target = animatedTarget.Get();
    if (!target) return;
    CaptureRestLocalPosition();
    std::exchange(activeSequence, {}).Kill();
    target->SetLocalPosition(restLocalPosition);
    eng::TweenSystem& tweens = eng::Tweens();
    // With a rest height of 1.0 and the default offset of -0.04, the pressed height is 0.96 in the
    // parent's space.
    const eng::Vec3 pressed = restLocalPosition + eng::Vec3(0.0f, pressedLocalYOffset, 0.0f);
    activeSequence = tweens.CreateSequence();
    activeSequence.Append(tweens.MoveLocal(*target, pressed, std::max(MinimumDuration, pressDuration)).SetEase(pressEase))
        .Append(tweens.MoveLocal(*target, restLocalPosition, std::max(MinimumDuration, releaseDuration)).SetEase(releaseEase))
        .OnEnd([this] { activeSequence = {}; });
}

void SceneButtonFeedback::PlaySound() {
    SoundEffectManager* manager = SoundEffectManager::Instance();
    if (!manager) {
        eng::Log::Warning("Cannot play scene button sound because no SoundEffectManager exists in the scene.", this);
        return;
    }
    const eng::Vec3 position = GetTransform().Position();
    if (eng::AudioClip* sound = clip.Get()) {
        if (playAtButtonPosition) {
            manager->PlayClipAtPosition(sound, position, volumeScale);
        } else {
            manager->PlayClip(sound, volumeScale);
        }
        return;
    }
    // With neither a clip nor an id the button stays silent, without a warning.
    if (eng::IsNullOrWhiteSpace(soundId)) return;
    if (playAtButtonPosition) {
        manager->PlayAtPosition(soundId, position, volumeScale);
    } else {
        manager->Play(soundId, volumeScale);
    }
}
