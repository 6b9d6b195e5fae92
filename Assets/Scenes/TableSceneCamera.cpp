// The authored settings of the player's camera controls in the table scene.
#include "TableSceneParts.h"

#include "camera/LimitedCameraLook.h"
#include "camera/WASDCameraMovement.h"
#include "interaction/InspectableItemHoverInteractor.h"
#include "core/Engine.h"
#include "core/GameObject.h"
#include "input/InputSystem.h"

namespace TableScene {

// On the desktop the mouse points and a right-button drag looks; on a touch screen a drag looks
// and a tap points (the picker acts when the finger lifts without travelling).
void ConfigureCameraControls(eng::GameObject& camera) {
    // A right-button drag across half a 1920-pixel window turns the head about 58 degrees.
    eng::Engine::Current().GetSystem<eng::InputSystem>().mouseAxisScale = 0.03f;
    const bool touch = eng::Screen::State().touch;
    if (auto* look = camera.GetComponent<LimitedCameraLook>())
        look->lookActivation = touch ? LimitedCameraLook::LookActivation::PrimaryDrag
                                     : LimitedCameraLook::LookActivation::SecondaryButtonHeld;
    if (auto* picker = camera.GetComponent<InspectableItemHoverInteractor>())
        picker->pressActivation = touch ? InspectableItemHoverInteractor::PressActivation::Tap
                                        : InspectableItemHoverInteractor::PressActivation::ButtonDown;
    if (auto* walk = camera.GetComponent<WASDCameraMovement>()) {
        // The lit floor is 8 by 8 metres around the table; the walk keeps half a metre from its edge,
        // above the floor and below the lamp.
        walk->confineToBounds = true;
        walk->movementBounds = eng::Bounds::FromMinMax({-3.5f, 0.5f, -3.5f}, {3.5f, 2.1f, 3.5f});
    }
}

}  // namespace TableScene
