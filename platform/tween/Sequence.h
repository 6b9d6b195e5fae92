#pragma once
// A timeline of tweens, callbacks and pauses, itself a tween (it can loop, ease, nest).
//
//   eng::Sequence s = eng::Tweens().CreateSequence();
//   s.Append(tweens.MoveLocal(bolt, pulled, 0.12f))   // 0.00 - 0.12
//       .AppendCallback([] { PublishBoltPulled(); })  // 0.12
//       .Append(tweens.MoveLocal(bolt, rest, 0.12f)); // 0.12 - 0.24
#include "tween/Tween.h"

namespace eng {

class Sequence : public Tween {
public:
    Sequence() = default;

    // A tween can be placed once, before it and the sequence have started. A callback runs
    // whenever the timeline passes its time, in either direction (a yoyo loop passes it twice).
    Sequence& Append(const Tween& tween);          // at the current end
    Sequence& Join(const Tween& tween);            // together with the tween placed last
    Sequence& Insert(float time, const Tween& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float time, std::function<void()> callback);

    // The settings of Tween, keeping the Sequence type in a chain. An ease here eases the time
    // of the whole timeline.
    Sequence& SetEase(Ease ease) { return Chain(Tween::SetEase(ease)); }
    Sequence& SetEase(const EaseCurve& curve) { return Chain(Tween::SetEase(curve)); }
    Sequence& SetLoops(int loops, LoopType type = LoopType::Restart) { return Chain(Tween::SetLoops(loops, type)); }
    Sequence& SetDelay(float seconds) { return Chain(Tween::SetDelay(seconds)); }
    Sequence& SetRealTime(bool realTime = true) { return Chain(Tween::SetRealTime(realTime)); }
    Sequence& SetTarget(Object& target) { return Chain(Tween::SetTarget(target)); }
    Sequence& OnUpdate(std::function<void()> callback) { return Chain(Tween::OnUpdate(std::move(callback))); }
    Sequence& OnComplete(std::function<void()> callback) { return Chain(Tween::OnComplete(std::move(callback))); }
    Sequence& OnKill(std::function<void()> callback) { return Chain(Tween::OnKill(std::move(callback))); }
    Sequence& OnEnd(std::function<void()> callback) { return Chain(Tween::OnEnd(std::move(callback))); }

private:
    friend class TweenSystem;
    explicit Sequence(detail::TweenLink* link) : Tween(link) {}
    TweenSystem* Builder() const;  // null, with a warning, once ended
    Sequence& Chain(Tween&) { return *this; }
};

}  // namespace eng
