/*
 * Turns pointer samples into enter, exit, down, drag, up, click and scroll calls on component
 * handlers. Process raycasts once, then updates hover, then handles a press or a drag, then a
 * release, then scrolling. Release depends on the targets that Press stored, so a press must come
 * first within a sample. Hover and press targets are held as references between frames, and
 * OnDisable ends whatever is still in progress.
 */
#include "ui/EventSystem.h"

#include <algorithm>

#include "ui/Canvas.h"
#include "ui/CanvasGroup.h"
#include "ui/Graphic.h"
#include "ui/UiSystem.h"

namespace eng {

namespace {
// Calls `f` on every active component of the object that implements H.
template <class H, class F>
void Execute(GameObject* object, F&& f) {
    // Lookups such as FindHandler return null when nothing handles an event, so callers can pass
    // their result straight in.
    if (!object) return;
    const auto& components = object->Components();
    // Indexed, with the size read at each step, since a handler can change the object's component
    // list.
    for (std::size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        if (!c->IsActiveAndEnabled()) continue;
        if (H* handler = ComponentCast<H>(c)) f(*handler);
    }
}
}  // namespace

EventSystem::EventSystem(const EventSystem& other) : ComponentBase<EventSystem>(other), pointerSource(other.pointerSource) {}

EventSystem* EventSystem::Current() { return UiSystem::Get().CurrentEventSystem(); }

void EventSystem::OnEnable() { UiSystem::Get().Register(this); }

void EventSystem::OnDisable() {
    UiSystem::Get().Unregister(this);
    PointerEventData data;
    data.position = lastPosition_;
    for (auto& ref : hovered_) Execute<IPointerExitHandler>(ref.Get(), [&](auto& h) { h.OnPointerExit(data); });
    hovered_.clear();
    // A press still in progress gets its pointer up but no click, since the pointer was not
    // released over the target.
    if (held_) Execute<IPointerUpHandler>(pressed_.Get(), [&](auto& h) { h.OnPointerUp(data); });
    pressed_ = clickTarget_ = dragTarget_ = nullptr;
    held_ = false;
    // The first sample after enabling again then reports no movement, instead of a jump from the
    // old position.
    hasLastPosition_ = false;
}

void EventSystem::Update() {
    if (pointerSource) Process(pointerSource());
}

void EventSystem::RaycastAll(Vec2 position, std::vector<UiRaycastResult>& results) const {
    results.clear();
    // Where things were drawn (the draw list is refreshed first when anything was enabled, disabled
    // or resized since); groups and raycast flags are read afresh.
    for (const UiDrawItem* item : UiSystem::Get().ItemsUnder(position)) {
        const Graphic* graphic = item->graphic;
        // A graphic that fails this test or the next is passed over, so one beneath it can still
        // be hit.
        if (!graphic->raycastTarget || item->canvas->renderMode != CanvasRenderMode::ScreenSpaceOverlay) continue;
        if (!CanvasGroup::StateAt(graphic->GetGameObject()).blocksRaycasts) continue;
        results.push_back({&graphic->GetGameObject(), item->graphic, item->canvas});
    }
}

UiHit EventSystem::HitTest(Vec2 position) const {
    // HitTest, IsPointerOverInteractiveElement and Process share this buffer, and each call
    // replaces its contents.
    RaycastAll(position, results_);
    if (results_.empty()) return {};
    GameObject* element = results_.front().gameObject;
    // The handler can be null while the element is set, as over a plain panel with no interactive
    // ancestor.
    return {element, FindInteractionHandler(element)};
}

bool EventSystem::IsPointerOverInteractiveElement(Vec2 position) const {
    RaycastAll(position, results_);
    return std::any_of(results_.begin(), results_.end(),
                       [](const UiRaycastResult& r) { return r.gameObject && FindInteractionHandler(r.gameObject); });
}

GameObject* EventSystem::FindInteractionHandler(GameObject* object) {
    for (Transform* t = object ? &object->GetTransform() : nullptr; t; t = t->GetParent())
        for (const auto& c : t->GetGameObject().Components()) {
            if (!c->IsActiveAndEnabled()) continue;
            Component* p = c.get();
            // Handlers for enter, exit, down or up alone do not make an object interactive here.
            if (ComponentCast<IPointerClickHandler>(p) || ComponentCast<ISubmitHandler>(p) ||
                ComponentCast<IDragHandler>(p) || ComponentCast<IScrollHandler>(p))
                return &t->GetGameObject();
        }
    return nullptr;
}

void EventSystem::Process(const PointerInput& input) {
    RaycastAll(input.position, results_);
    GameObject* target = results_.empty() ? nullptr : results_.front().gameObject;
    PointerEventData data;
    data.position = input.position;
    // The first sample has no predecessor, so its delta is zero rather than the distance from the
    // origin.
    data.delta = hasLastPosition_ ? input.position - lastPosition_ : Vec2(0.0f);
    data.scrollDelta = input.scrollDelta;
    data.hovered = target;
    // These describe the press from earlier samples; Press overwrites both when a new one starts.
    data.pressPosition = pressPosition_;
    data.pressed = pressed_.Get();
    lastPosition_ = input.position;
    hasLastPosition_ = true;

    UpdateHover(target, data);
    // Press and release can arrive in the same sample. Both are then handled, in this order, so a
    // quick tap still clicks. Dragging starts with a later sample.
    if (input.pressedThisFrame) {
        Press(PressTarget(), data);
    } else if (held_ && data.delta != Vec2(0.0f)) {
        // The drag target was fixed at the press, so it keeps receiving movement after the pointer
        // has left it.
        Execute<IDragHandler>(dragTarget_.Get(), [&](auto& h) { h.OnDrag(data); });
    }
    if (input.releasedThisFrame) Release(target, data);
    if (input.scrollDelta != Vec2(0.0f))
        Execute<IScrollHandler>(FindHandler<IScrollHandler>(target), [&](auto& h) { h.OnScroll(data); });
}

void EventSystem::UpdateHover(GameObject* target, const PointerEventData& data) {
    newHover_.clear();
    for (Transform* t = target ? &target->GetTransform() : nullptr; t; t = t->GetParent())
        newHover_.push_back(&t->GetGameObject());
    // The chains are compared in order from the innermost object up, so moving an object to
    // another parent counts as a change even under a still pointer.
    const bool same = newHover_.size() == hovered_.size() &&
                      std::equal(newHover_.begin(), newHover_.end(), hovered_.begin(),
                                 [](GameObject* a, const Ref<GameObject>& b) { return b == a; });
    if (same) return;
    // When the pointer moves from one sibling to another, their common ancestors are in both
    // chains, so only the siblings and what lies below them get exit and enter.
    for (auto& ref : hovered_) {
        GameObject* old = ref.Get();
        if (old && std::find(newHover_.begin(), newHover_.end(), old) == newHover_.end())
            Execute<IPointerExitHandler>(old, [&](auto& h) { h.OnPointerExit(data); });
    }
    for (GameObject* now : newHover_) {
        const bool had = std::any_of(hovered_.begin(), hovered_.end(), [now](const Ref<GameObject>& r) { return r == now; });
        if (!had) Execute<IPointerEnterHandler>(now, [&](auto& h) { h.OnPointerEnter(data); });
    }
    // Replaced only after both loops, which need the previous chain to tell what was lost and
    // gained.
    hovered_.clear();
    for (GameObject* now : newHover_) hovered_.emplace_back(now);
}

// The player pressed on what was on screen: a graphic that appeared in this frame (a button shown
// by the very press that is being handled) cannot take it.
GameObject* EventSystem::PressTarget() const {
    const UiSystem& ui = UiSystem::Get();
    for (const UiRaycastResult& result : results_)
        if (ui.WasPresentedToPointer(*result.graphic)) return result.gameObject;
    return nullptr;
}

void EventSystem::Press(GameObject* target, PointerEventData& data) {
    held_ = true;
    pressPosition_ = data.position;
    data.pressPosition = data.position;
    // Each target is looked up separately because different ancestors may handle each event: a
    // button in a list can take the click while the list takes the drag.
    GameObject* down = FindHandler<IPointerDownHandler>(target);
    clickTarget_ = FindHandler<IPointerClickHandler>(target);
    dragTarget_ = FindHandler<IDragHandler>(target);
    // Without a down handler the click target counts as the pressed object, so it can still
    // receive the pointer up.
    pressed_ = down ? down : clickTarget_.Get();
    data.pressed = pressed_.Get();
    Execute<IPointerDownHandler>(down, [&](auto& h) { h.OnPointerDown(data); });
}

void EventSystem::Release(GameObject* target, PointerEventData& data) {
    // Pointer up goes to the object that was pressed, wherever the pointer is now.
    Execute<IPointerUpHandler>(pressed_.Get(), [&](auto& h) { h.OnPointerUp(data); });
    GameObject* click = FindHandler<IPointerClickHandler>(target);
    // The handling objects are compared, not the graphics: pressing a button's label and releasing
    // on its background clicks, as both lead to the same button. The null check keeps a press and
    // release over nothing from matching.
    if (click && clickTarget_ == click) Execute<IPointerClickHandler>(click, [&](auto& h) { h.OnPointerClick(data); });
    pressed_ = clickTarget_ = dragTarget_ = nullptr;
    held_ = false;
}

}  // namespace eng
