#pragma once
#include <string>

#include "bus/GameEventBus.h"
#include "bus/GameEvents.h"
#include "audio/AudioClip.h"
#include "core/GameObject.h"
#include "tween/Ease.h"
#include "tween/Sequence.h"

// Makes a clickable 3D object dip, spring back and sound when the picker reports a click on it,
// without knowing the clicked target's own code.
class SceneButtonFeedback : public eng::ComponentBase<SceneButtonFeedback> {
public:
    // Authored settings.
    eng::Ref<eng::Transform> animatedTarget;  // the own transform when empty
    bool playOnSceneInteract = true;
    bool matchChildHits = true;  // also clicks on objects above or below the button
    float pressedLocalYOffset = -0.04f;
    float pressDuration = 0.06f;    // at least 0.01
    float releaseDuration = 0.12f;  // at least 0.01
    eng::Ease pressEase = eng::Ease::OutQuad;
    eng::Ease releaseEase = eng::Ease::OutBack;
    std::string soundId;
    eng::Ref<eng::AudioClip> clip;  // played directly; takes precedence over soundId
    float volumeScale = 1.0f;       // 0 to 1
    bool playAtButtonPosition = true;

    void PlayFeedback();
    // Restarts from the rest position, so quick clicks never stack their dips.
    void PlayAnimation();
    void PlaySound();

    bool IsAnimating() const { return activeSequence.IsActive(); }

    void HandleSceneInteractableClicked(const SceneInteractableClickedEvent& e);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    bool IsRelated(const eng::Transform* transform) const;
    void CaptureRestLocalPosition();

    EventSubscription sceneInteractableClickedSubscription;
    eng::Sequence activeSequence;
    eng::Vec3 restLocalPosition{0.0f};
    bool hasRestLocalPosition = false;
};
