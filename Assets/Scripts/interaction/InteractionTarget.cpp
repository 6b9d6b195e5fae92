/*
 * Forwards hover to an optional highlight item, which also stands in as owner, and runs the
 * authored click actions in list order, skipping empty ones.
 */
#include "interaction/InteractionTarget.h"

void InteractionTarget::Awake() {
    if (!highlightItem) highlightItem = GetComponent<InspectableItem>();
}

eng::Object* InteractionTarget::Owner() {
    if (InspectableItem* item = highlightItem.Get()) return item;
    return this;
}

void InteractionTarget::SetHovered(bool hovered) {
    if (InspectableItem* item = highlightItem.Get()) item->SetHighlighted(hovered);
}

void InteractionTarget::Interact() {
    for (const std::function<void()>& action : onInteract)
        if (action) action();
}
