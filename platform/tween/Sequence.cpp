/*
 * Builds a timeline by turning each call into a start time for the tween system: the current end,
 * the start of the tween placed last, or a given time. Each call gets the system through Builder
 * and does nothing without it, yet still returns the sequence so that a chain goes on.
 */
#include "tween/Sequence.h"

#include <cmath>

#include "core/Log.h"
#include "tween/TweenNode.h"
#include "tween/TweenSystem.h"

namespace eng {

// A default-made handle has no link and is ignored silently; only a sequence that has ended warns.
TweenSystem* Sequence::Builder() const {
    TweenSystem* system = System();
    if (!system && link_) Log::Warning("A sequence that has ended cannot take more tweens or callbacks.");
    return system;
}

Sequence& Sequence::Append(const Tween& tween) {
    if (TweenSystem* system = Builder()) system->Place(*this, tween, system->At(link_->node).duration);
    return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    if (TweenSystem* system = Builder()) system->Place(*this, tween, system->At(link_->node).joinAt);
    return *this;
}

Sequence& Sequence::Insert(float time, const Tween& tween) {
    if (TweenSystem* system = Builder()) system->Place(*this, tween, time);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    TweenSystem* system = Builder();
    // Written as a negation so that NaN is refused along with zero and negative pauses.
    if (!system || !(seconds > 0.0f) || !std::isfinite(seconds)) return *this;
    // A pause adds no child: it moves the end, so after 0.24 s of tweens and a 0.5 s pause the
    // next Append starts at 0.74.
    if (detail::TweenNode* s = system->EditableSequence(*this)) s->duration += seconds;
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    if (TweenSystem* system = Builder()) system->PlaceCallback(*this, system->At(link_->node).duration, std::move(callback));
    return *this;
}

Sequence& Sequence::InsertCallback(float time, std::function<void()> callback) {
    if (TweenSystem* system = Builder()) system->PlaceCallback(*this, time, std::move(callback));
    return *this;
}

}  // namespace eng
