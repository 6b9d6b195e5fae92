/*
 * Finds the outline that belongs to a button and switches it on or off, doing nothing when there
 * is none.
 */
#include "interaction/UIButtonHoverOutline.h"

void UIButtonHoverOutline::Awake() {
    if (!outline) outline = GetComponent<eng::Outline>();
    if (!outline) outline = GetGameObject().GetComponentInChildren<eng::Outline>(true);
    if (hideOutlineOnAwake) SetOutlineVisible(false);
}

void UIButtonHoverOutline::SetOutlineVisible(bool visible) {
    if (eng::Outline* effect = outline.Get()) effect->SetEnabled(visible);
}
