#pragma once
#include <string>

#include "core/GameObject.h"
#include "tween/EaseCurve.h"

namespace eng {
class Camera;
class Shader;
}  // namespace eng

// Set-up only: equips the shotgun with its focus (showing the interaction buttons), its hover
// name and outline, a click collider and its shotgun state when the scene is loaded.
class ShotGunFocusInteraction : public eng::ComponentBase<ShotGunFocusInteraction> {
public:
    // Authored settings.
    eng::Ref<eng::Camera> playerCamera;  // the main camera when empty
    eng::Ref<eng::Transform> shotGun;    // the own transform when empty (older scene data: "revolver")
    std::string itemDisplayName = "ShotGun";
    bool ensureCollider = true;
    const eng::Shader* outlineShader = nullptr;
    const eng::Shader* outlineMaskShader = nullptr;
    float focusDistance = 0.8f;
    eng::Vec3 focusPosition{0.2f, -0.12f, 0.0f};
    eng::Vec3 focusRotation{5.0f, 100.0f, 5.0f};
    eng::Vec3 focusScale{1.5f};
    float transitionDuration = 0.45f;
    eng::EaseCurve transitionCurve;

protected:
    void Awake() override;
};
