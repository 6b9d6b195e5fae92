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

Tween::Tween(Tween&& other) noexcept : link_(std::exchange(other.link_, nullptr)) {}

Tween& Tween::operator=(const Tween& other) {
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

bool Tween::IsActive() const { return System() != nullptr; }

bool Tween::IsPlaying() const {
    TweenSystem* system = System();
    return system && !system->At(system->RootOf(link_->node)).paused;
}

bool Tween::IsComplete() const { return link_ && link_->completed; }

float Tween::Duration() const {
    TweenSystem* system = System();
    return system ? static_cast<float>(system->At(link_->node).duration) : 0.0f;
}

Tween& Tween::SetEase(Ease ease) {
    if (TweenSystem* system = System()) {
        TweenNode& n = system->At(link_->node);
        n.ease = ease;
        n.curve.reset();
    }
    return *this;
}

Tween& Tween::SetEase(const EaseCurve& curve) {
    if (TweenSystem* system = System()) {
        TweenNode& n = system->At(link_->node);
        n.ease = Ease::Linear;
        if (curve.IsEmpty()) {
            n.curve.reset();
        } else {
            n.curve = curve;
        }
    }
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    TweenSystem* system = System();
    if (system && system->CanChangeTiming(system->At(link_->node), "loops")) {
        TweenNode& n = system->At(link_->node);
        n.loops = loops < 0 ? -1 : std::max(loops, 1);
        n.loopType = type;
    }
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    TweenSystem* system = System();
    if (system && system->CanChangeTiming(system->At(link_->node), "delay")) {
        TweenNode& n = system->At(link_->node);
        n.delay = seconds > 0.0f && std::isfinite(seconds) ? seconds : 0.0f;
    }
    return *this;
}

Tween& Tween::SetRealTime(bool realTime) {
    if (TweenSystem* system = System()) {
        TweenNode& n = system->At(link_->node);
        if (n.parent != detail::NoNode) {
            Log::Warning("A tween inside a sequence follows the sequence's clock; set real time on the sequence.",
                         n.target.GetObject());
        } else {
            n.realTime = realTime;
        }
    }
    return *this;
}

Tween& Tween::SetTarget(Object& target) {
    if (TweenSystem* system = System()) {
        TweenNode& n = system->At(link_->node);
        if (n.IsTransformTween()) {
            Log::Warning("A transform tween belongs to its transform; its target cannot change.", &target);
        } else {
            n.target = &target;
        }
    }
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    if (TweenSystem* system = System()) system->At(link_->node).onUpdate = std::move(callback);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (TweenSystem* system = System()) system->At(link_->node).onComplete = std::move(callback);
    return *this;
}

Tween& Tween::OnKill(std::function<void()> callback) {
    if (TweenSystem* system = System()) system->At(link_->node).onKill = std::move(callback);
    return *this;
}

Tween& Tween::OnEnd(std::function<void()> callback) {
    if (TweenSystem* system = System()) system->At(link_->node).onEnd = std::move(callback);
    return *this;
}

void Tween::Kill() {
    if (TweenSystem* system = System()) system->Kill(link_->node);
}

void Tween::Complete() {
    if (TweenSystem* system = System()) system->Complete(link_->node);
}

void Tween::Pause() {
    if (TweenSystem* system = System()) system->At(system->RootOf(link_->node)).paused = true;
}

void Tween::Play() {
    if (TweenSystem* system = System()) system->At(system->RootOf(link_->node)).paused = false;
}

TweenWait Tween::WaitForCompletionOrKill() const { return TweenWait(*this); }

}  // namespace eng
