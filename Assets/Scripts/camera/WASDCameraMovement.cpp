/*
 * Moves the camera straight from the key axes, once per frame in Update. The events subscribed to
 * in OnEnable set the focus and panel locks, and SetMovementLocked sets a third; Update looks at
 * them before anything else. Directions come from the camera's own transform, so walking follows
 * whatever rotation it has at that moment. Bad settings are reported once in Awake but not
 * corrected there; the code that uses them limits them.
 */
#include "camera/WASDCameraMovement.h"

#include <algorithm>
#include <cmath>

#include "bus/GameEventBus.h"
#include "core/Engine.h"
#include "core/Format.h"
#include "core/Log.h"
#include "core/Transform.h"
#include "input/Input.h"

namespace {

// The direction flattened onto the ground, unit length; zero when it points (almost) straight
// up or down, so looking at the floor does not walk the camera in a random direction.
eng::Vec3 Level(eng::Vec3 direction) {
    direction.y = 0.0f;
    const float length = glm::length(direction);
    // Scaling back to length 1 keeps the pace when the view tilts: (0.6, -0.8, 0) loses its height
    // and becomes (1, 0, 0), not (0.6, 0, 0).
    return length > 0.00001f ? direction / length : eng::Vec3(0.0f);
}

}  // namespace

void WASDCameraMovement::HandleFocusStateChanged(const FocusStateChangedEvent& event) { focusLocked = event.Focused; }

void WASDCameraMovement::HandleRoguelikeRewardChoicePanelVisibilityChanged(
    const RoguelikeRewardChoicePanelVisibilityChangedEvent& event) {
    uiLocked = event.Visible;
}

void WASDCameraMovement::Awake() {
    const std::string& owner = GetGameObject().GetName();
    if (moveSpeed < 0.0f)
        eng::Log::Warning(eng::Format("WASDCameraMovement on '{0}': moveSpeed {1} is below 0; using 0.", owner, moveSpeed),
                          this);
    if (sprintMultiplier < 1.0f)
        eng::Log::Warning(
            eng::Format("WASDCameraMovement on '{0}': sprintMultiplier {1} is below 1; using 1.", owner, sprintMultiplier),
            this);
    if (confineToBounds && glm::any(glm::lessThan(movementBounds.extents, eng::Vec3(0.0f))))
        eng::Log::Warning(eng::Format("WASDCameraMovement on '{0}': movementBounds has a negative size; using its "
                                      "absolute size.",
                                      owner),
                          this);
}

void WASDCameraMovement::OnEnable() {
    focusStateChangedSubscription = GameEventBus::Subscribe(this, &WASDCameraMovement::HandleFocusStateChanged);
    roguelikeRewardPanelVisibilitySubscription =
        GameEventBus::Subscribe(this, &WASDCameraMovement::HandleRoguelikeRewardChoicePanelVisibilityChanged);
}

eng::Vec3 WASDCameraMovement::ConfinedPosition(eng::Vec3 position) const {
    if (!confineToBounds) return position;
    const eng::Vec3 a = movementBounds.Min(), b = movementBounds.Max();
    // With a negative extent Min lies above Max, so the corners are sorted per axis before the
    // clamp, which needs low before high.
    return glm::clamp(position, glm::min(a, b), glm::max(a, b));
}

// Every frame, not only when walking: a camera put outside by a slow frame or a teleport comes back.
void WASDCameraMovement::Confine() {
    eng::Transform& transform = GetTransform();
    const eng::Vec3 position = transform.Position();
    const eng::Vec3 confined = ConfinedPosition(position);
    // The transform is written just when the clamp changed something.
    if (confined != position) transform.SetPosition(confined);
}

void WASDCameraMovement::Update() {
    // Returning ahead of Confine matters: while locked, the camera may be moved outside the volume
    // without being pulled back.
    if (movementLocked || uiLocked || (disableWhileFocused && focusLocked)) return;
    Confine();
    float h = eng::Input::GetAxisRaw("Horizontal");
    float v = eng::Input::GetAxisRaw("Vertical");
    const float lengthSquared = h * h + v * v;
    if (lengthSquared <= 0.0f) return;
    // Both axes at 1 give a squared length of 2, and each is cut to about 0.71. Shorter input is
    // kept, so a half-pressed axis still walks slowly.
    if (lengthSquared > 1.0f) {
        // Diagonals are no faster than straight moves.
        const float length = std::sqrt(lengthSquared);
        h /= length;
        v /= length;
    }
    eng::Transform& transform = GetTransform();
    eng::Vec3 forward = transform.Forward();
    eng::Vec3 right = transform.Right();
    if (stayLevel) {
        forward = Level(forward);
        right = Level(right);
    }
    const bool sprinting = eng::Input::GetKey(eng::KeyCode::LeftShift) || eng::Input::GetKey(eng::KeyCode::RightShift);
    // With the defaults this is 3 units per second, or 6 with shift held.
    const float speed = std::max(0.0f, moveSpeed) * (sprinting ? std::max(1.0f, sprintMultiplier) : 1.0f);
    transform.SetPosition(transform.Position() + (v * forward + h * right) * speed * eng::Time::DeltaTime());
    // The step may have crossed the border, so it is corrected before the frame ends.
    Confine();
}

void WASDCameraMovement::OnDisable() {
    focusStateChangedSubscription.Dispose();
    roguelikeRewardPanelVisibilitySubscription.Dispose();
    uiLocked = false;
}
