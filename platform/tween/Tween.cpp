/*
 * Implements the handle as a counted reference to a link shared with the tween. Calls go from the
 * link to the system and on to the node in its pool; once the link's system is null, settings and
 * controls do nothing and queries return false or 0. Completion is the exception, as it is kept in
 * the link itself. Pausing is read and written on the root of the node's sequence, not on the
 * node.
 */
#include "tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/Log.h"
#include "tween/TweenNode.h"
#include "tween/TweenSystem.h"

namespace eng {

using detail::TweenNode;

Tween::Tween(detail::TweenLink* link) : link_(link) {
    if (link_) ++link_->refs;
}

Tween::Tween(const Tween& other) : Tween(other.link_) {}

// Takes over the other handle's reference, so the count stays as it is and the source becomes
// empty.
Tween::Tween(Tween&& other) noexcept : link_(std::exchange(other.link_, nullptr)) {}

Tween& Tween::operator=(const Tween& other) {
    // The copy takes its reference before the old one is released by its destructor, so assigning
    // a handle to itself cannot drop the last reference.
    Tween copy(other);
    std::swap(link_, copy.link_);
    return *this;
}

Tween& Tween::operator=(Tween&& other) noexcept {
    Tween moved(std::move(other));
    std::swap(link_, moved.link_);
    return *this;
}

Tween::~Tween() { detail::ReleaseLink(link_); }

TweenSystem* Tween::System() const { return link_ ? link_->system : nullptr; }

TweenNode* Tween::Node() const {
    TweenSystem* system = System();
    return system ? &system->At(link_->node) : nullptr;
}

bool Tween::IsActive() const { return System() != nullptr; }

bool Tween::IsPlaying() const {
    TweenSystem* system = System();
    return system && !system->At(system->RootOf(link_->node)).paused;
}

// Read from the link, not the node, because it has to answer after the tween has ended.
bool Tween::IsComplete() const { return link_ && link_->completed; }

float Tween::Duration() const {
    const TweenNode* n = Node();
    return n ? static_cast<float>(n->duration) : 0.0f;
}

Tween& Tween::SetEase(Ease ease) {
    if (TweenNode* n = Node()) {
        n->ease = ease;
        // A curve takes precedence over the named ease in TweenNode::Eased, so it has to go for
        // `ease` to count.
        n->curve.reset();
    }
    return *this;
}

Tween& Tween::SetEase(const EaseCurve& curve) {
    if (TweenNode* n = Node()) {
        // Leaves no earlier ease behind when an empty curve is given.
        n->ease = Ease::Linear;
        if (curve.IsEmpty()) {
            n->curve.reset();
        } else {
            n->curve = curve;
        }
    }
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    TweenNode* n = Node();
    if (n && System()->CanChangeTiming(*n, "loops")) {
        // Any negative count means forever and 0 becomes 1: -5 is stored as -1.
        n->loops = loops < 0 ? -1 : std::max(loops, 1);
        n->loopType = type;
    }
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    TweenNode* n = Node();
    // Negative, NaN and infinite delays become 0.
    if (n && System()->CanChangeTiming(*n, "delay")) n->delay = seconds > 0.0f && std::isfinite(seconds) ? seconds : 0.0f;
    return *this;
}

Tween& Tween::SetRealTime(bool realTime) {
    TweenNode* n = Node();
    if (!n) return *this;
    if (n->parent != detail::NoNode) {
        Log::Warning("A tween inside a sequence follows the sequence's clock; set real time on the sequence.", n->target.GetObject());
    } else {
        n->realTime = realTime;
    }
    return *this;
}

Tween& Tween::SetTarget(Object& target) {
    TweenNode* n = Node();
    if (!n) return *this;
    // Transform tweens cast their target to Transform without a check when they read and write
    // values, so another kind of object must not get in here.
    if (n->IsTransformTween()) {
        Log::Warning("A transform tween belongs to its transform; its target cannot change.", &target);
    } else {
        n->target = &target;
    }
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    // There is one slot per event: a new callback replaces the earlier one, and an empty one
    // removes it. The three setters below work alike.
    if (TweenNode* n = Node()) n->onUpdate = std::move(callback);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (TweenNode* n = Node()) n->onComplete = std::move(callback);
    return *this;
}

Tween& Tween::OnKill(std::function<void()> callback) {
    if (TweenNode* n = Node()) n->onKill = std::move(callback);
    return *this;
}

Tween& Tween::OnEnd(std::function<void()> callback) {
    if (TweenNode* n = Node()) n->onEnd = std::move(callback);
    return *this;
}

void Tween::Kill() {
    if (TweenSystem* system = System()) system->Kill(link_->node);
}

void Tween::Complete() {
    if (TweenSystem* system = System()) system->Complete(link_->node);
}

void Tween::Pause() {
    // The flag goes on the root, where IsPlaying reads it, so pausing a nested tween pauses the
    // whole sequence.
    if (TweenSystem* system = System()) system->At(system->RootOf(link_->node)).paused = true;
}

void Tween::Play() {
    if (TweenSystem* system = System()) system->At(system->RootOf(link_->node)).paused = false;
}

// The wait holds its own copy of the handle, which keeps the link and its result alive until the
// routine resumes.
TweenWait Tween::WaitForCompletionOrKill() const { return TweenWait(*this); }

}  // namespace eng
