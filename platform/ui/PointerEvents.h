#pragma once
#include "core/Math.h"

namespace eng {

class GameObject;

// The pointer as one frame's UI events see it. Positions are screen pixels, origin at the
// bottom-left corner of the window, y up.
struct PointerEventData {
    Vec2 position{0.0f};
    Vec2 delta{0.0f};          // movement since the previous frame
    Vec2 pressPosition{0.0f};  // where the primary button went down
    Vec2 scrollDelta{0.0f};
    GameObject* hovered = nullptr;  // top-most UI object under the pointer
    GameObject* pressed = nullptr;  // object that took the press
};

// Capabilities a UI component can have; the event system finds them on the object under the
// pointer or its nearest ancestor that has them.
class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(const PointerEventData& pointer) = 0;
};

class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(const PointerEventData& pointer) = 0;
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& pointer) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& pointer) = 0;
};

class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& pointer) = 0;
};

class ISubmitHandler {
public:
    virtual ~ISubmitHandler() = default;
    virtual void OnSubmit() = 0;
};

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& pointer) = 0;
};

class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(const PointerEventData& pointer) = 0;
};

}  // namespace eng
