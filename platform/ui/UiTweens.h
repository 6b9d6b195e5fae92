#pragma once
// Fades of screen elements on the tween system: the tween belongs to the faded component, so it
// stops with it and is found by KillTweensOf.
#include "tween/Tween.h"

namespace eng {

class CanvasGroup;
class Graphic;

// The group's alpha (it multiplies every graphic below) from its current value to `to`.
Tween FadeAlpha(CanvasGroup& group, float to, float duration);
// Only the alpha of the graphic's colour, from its current value to `to`.
Tween FadeAlpha(Graphic& graphic, float to, float duration);

}  // namespace eng
