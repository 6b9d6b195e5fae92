#pragma once
#include <functional>
#include <vector>

#include "core/Component.h"
#include "core/GameObject.h"
#include "ui/PointerEvents.h"

namespace eng {

class Canvas;
class Graphic;

// One frame of the primary pointer, in screen pixels (origin bottom-left, y up).
struct PointerInput {
    Vec2 position{0.0f};
    bool pressedThisFrame = false;
    bool releasedThisFrame = false;
    Vec2 scrollDelta{0.0f};
};

struct UiRaycastResult {
    GameObject* gameObject = nullptr;
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;
};

// The top-most UI element under a point, and the object that handles its interaction.
struct UiHit {
    GameObject* element = nullptr;
    GameObject* handler = nullptr;  // the element or its first ancestor handling click, submit, drag or scroll
};

// Turns the pointer into UI events: enter and exit as the object under the pointer changes (sent
// to it and every ancestor that gained or lost the pointer), down on press, up and click on
// release (a click only when released over the object that took the press), drag while held,
// scroll. A press goes to what was last presented under the pointer, so an element that appears
// in the frame of the press (shown by that press elsewhere) never takes it. Only overlay canvases are tested; a graphic takes part when it is a raycast target and
// every canvas group above it blocks raycasts, whatever its alpha.
//
// The pointer comes from outside: call Process once a frame, or set `pointerSource` and the
// event system calls it from its Update.
class EventSystem final : public ComponentBase<EventSystem> {
public:
    std::function<PointerInput()> pointerSource;

    EventSystem() = default;
    // Copies the pointer source; the pointer state starts afresh.
    EventSystem(const EventSystem& other);

    // The first enabled event system, or null.
    static EventSystem* Current();

    void Process(const PointerInput& input);

    // Every UI graphic under the point, top-most first. Clears `results` first.
    void RaycastAll(Vec2 position, std::vector<UiRaycastResult>& results) const;
    UiHit HitTest(Vec2 position) const;
    // True when some graphic under the point, or one of its ancestors, handles click, submit,
    // drag or scroll (plain images, labels and panels do not count).
    bool IsPointerOverInteractiveElement(Vec2 position) const;

    static GameObject* FindInteractionHandler(GameObject* object);
    // The object or its first ancestor with an active component implementing H.
    template <class H>
    static GameObject* FindHandler(GameObject* object) {
        for (Transform* t = object ? &object->GetTransform() : nullptr; t; t = t->GetParent())
            for (const auto& c : t->GetGameObject().Components())
                if (c->IsActiveAndEnabled() && ComponentCast<H>(c.get())) return &t->GetGameObject();
        return nullptr;
    }

    GameObject* HoveredObject() const { return hovered_.empty() ? nullptr : hovered_.front().Get(); }
    GameObject* PressedObject() const { return pressed_.Get(); }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void UpdateHover(GameObject* target, const PointerEventData& data);
    GameObject* PressTarget() const;
    void Press(GameObject* target, PointerEventData& data);
    void Release(GameObject* target, PointerEventData& data);

    mutable std::vector<UiRaycastResult> results_;
    std::vector<Ref<GameObject>> hovered_;  // the object under the pointer, then its ancestors
    std::vector<GameObject*> newHover_;
    Ref<GameObject> pressed_;
    Ref<GameObject> clickTarget_;
    Ref<GameObject> dragTarget_;
    bool held_ = false;
    Vec2 pressPosition_{0.0f};
    Vec2 lastPosition_{0.0f};
    bool hasLastPosition_ = false;
};

}  // namespace eng
