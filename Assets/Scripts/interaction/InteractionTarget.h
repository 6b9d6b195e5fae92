#pragma once
#include <functional>
#include <string>
#include <vector>

#include "interaction/InspectableItem.h"
#include "interaction/InteractionCapabilities.h"
#include "core/GameObject.h"

// A scene object that can be hovered and clicked; a click runs its authored actions. It can light
// up the outline of an inspectable item on the same object while hovered.
class InteractionTarget : public eng::ComponentBase<InteractionTarget>, public IHoverableTarget, public IInteractableTarget {
public:
    // Authored settings.
    std::string displayName = "Interaction Target";
    bool hoverable = true;
    bool interactable = true;
    eng::Ref<InspectableItem> highlightItem;  // the one on the same object when empty
    std::vector<std::function<void()>> onInteract;

    // IHoverableTarget: the highlight item stands for the target, so both count as one hover.
    std::string DisplayName() const override { return displayName; }
    eng::Object* Owner() override;
    bool CanHover() const override { return IsEnabled() && hoverable; }
    void SetHovered(bool hovered) override;

    // IInteractableTarget
    bool CanInteract() const override { return IsEnabled() && interactable; }
    void Interact() override;

protected:
    void Awake() override;
};
