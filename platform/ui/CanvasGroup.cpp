#include "ui/CanvasGroup.h"

#include <algorithm>

#include "core/GameObject.h"
#include "ui/RectTransform.h"
#include "ui/UiSystem.h"

namespace eng {

GroupState GroupState::Under(const CanvasGroup& group) const {
    const GroupState base = group.ignoreParentGroups ? GroupState{} : *this;
    return {base.alpha * std::clamp(group.alpha, 0.0f, 1.0f), base.interactable && group.interactable,
            base.blocksRaycasts && group.blocksRaycasts};
}

GroupState CanvasGroup::StateAt(const GameObject& object) {
    // Collected bottom-up: each group found combines with what lies above it, unless it ignores it.
    GroupState state;
    for (const Transform* t = &object.GetTransform(); t; t = t->GetParent()) {
        // An awake group has registered with its RectTransform; one that is not awake is inactive.
        const RectTransform* rect = RectTransform::Of(t->GetGameObject());
        const CanvasGroup* group = rect ? rect->GetParts().group : nullptr;
        if (!group || !group->IsActiveAndEnabled()) continue;
        state = {state.alpha * std::clamp(group->alpha, 0.0f, 1.0f), state.interactable && group->interactable,
                 state.blocksRaycasts && group->blocksRaycasts};
        if (group->ignoreParentGroups) break;
    }
    return state;
}

void CanvasGroup::Awake() { RectTransform::Attach(*this); }

void CanvasGroup::OnEnable() { UiSystem::Get().MarkChanged(*this); }

void CanvasGroup::OnDisable() { UiSystem::Get().MarkChanged(*this); }

void CanvasGroup::OnDestroy() {
    if (RectTransform* rect = GetComponent<RectTransform>()) rect->Detach(*this);
}

}  // namespace eng
