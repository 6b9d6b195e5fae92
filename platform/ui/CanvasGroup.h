#pragma once
#include "core/Component.h"

namespace eng {

// What the canvas groups above an object allow, multiplied and combined down the hierarchy.
struct GroupState {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;

    // This state below `group`.
    GroupState Under(const class CanvasGroup& group) const;
};

// Fades and gates a whole UI subtree: its alpha multiplies every graphic below, `interactable`
// false disables every button below, `blocksRaycasts` false makes everything below invisible to
// pointer hit tests (a group at alpha 0 that still blocks keeps catching the pointer).
class CanvasGroup final : public ComponentBase<CanvasGroup> {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;  // start afresh here instead of combining with groups above

    // The combined state of every enabled group on the object and above it.
    static GroupState StateAt(const GameObject& object);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

}  // namespace eng
