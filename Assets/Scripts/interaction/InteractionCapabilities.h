#pragma once
// What a scene object can do under the pointer. The picker never knows concrete classes: it looks
// for these interfaces on the hit object and up its parent chain.
#include <string>

namespace eng {
class Object;
}

// Shows a name while the pointer is over it. SetHovered(true) and SetHovered(false) come exactly
// once each per hover; targets with the same Owner count as one hover target.
class IHoverableTarget {
public:
    virtual ~IHoverableTarget();
    virtual std::string DisplayName() const = 0;
    virtual eng::Object* Owner() = 0;
    virtual bool CanHover() const = 0;
    virtual void SetHovered(bool hovered) = 0;
};

// Can be lifted into view. IsFocused stays true for as long as the object considers itself
// focused; Owner is the object named in the focus events.
class IFocusableTarget {
public:
    virtual ~IFocusableTarget();
    virtual eng::Object* Owner() = 0;
    virtual bool IsFocused() const = 0;
    virtual bool CanFocus() const = 0;
    // Whether the interaction buttons appear while it is focused.
    virtual bool ShowFocusActions() const = 0;
    virtual void SetFocused(bool focused) = 0;
};

// Reacts to a click: Interact() is called once per press while CanInteract holds.
class IInteractableTarget {
public:
    virtual ~IInteractableTarget();
    virtual bool CanInteract() const = 0;
    virtual void Interact() = 0;
};

// Found on or above the focused object: false keeps the player from leaving the focus by
// pressing elsewhere.
class IFocusExitPolicy {
public:
    virtual ~IFocusExitPolicy();
    virtual bool CanPlayerExitFocus() const = 0;
};
