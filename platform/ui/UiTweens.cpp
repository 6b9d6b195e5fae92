/*
 * Both overloads hand the tween system a getter and a setter over a raw pointer, so a fade must
 * not outlive its component; SetTarget ties the two together.
 */
#include "ui/UiTweens.h"

#include "tween/TweenSystem.h"
#include "ui/CanvasGroup.h"
#include "ui/Graphic.h"

namespace eng {

Tween FadeAlpha(CanvasGroup& group, float to, float duration) {
    CanvasGroup* g = &group;  // the tween stops before the group goes
    return Tweens().Float([g] { return g->alpha; }, [g](float a) { g->alpha = a; }, to, duration).SetTarget(group);
}

Tween FadeAlpha(Graphic& graphic, float to, float duration) {
    Graphic* g = &graphic;
    return Tweens().Float([g] { return g->Color().w; }, [g](float a) { g->SetAlpha(a); }, to, duration).SetTarget(graphic);
}

}  // namespace eng
