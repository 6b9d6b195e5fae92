#pragma once
// Handles to the tweens of the tween system. The system creates and owns every tween; a handle
// is a light reference that stays safe to use after its tween has ended (it then reads as not
// active) and even after the engine has gone.
//
//   eng::Tween fade = eng::Tweens().Float(0.0f, 1.0f, 0.3f, [this](float a) { SetAlpha(a); })
//                         .SetEase(eng::Ease::OutQuad)
//                         .SetTarget(*this)
//                         .OnComplete([this] { fade = {}; });
//   bool completed = co_await fade.WaitForCompletionOrKill();
#include <functional>

#include "core/Routine.h"
#include "tween/Ease.h"

namespace eng {

class EaseCurve;
class Object;
class TweenSystem;
class TweenWait;
namespace detail {
struct TweenLink;
struct TweenNode;
}

enum class LoopType {
    Restart,  // every loop plays from the start
    Yoyo,     // every second loop plays backward
};

// How a tween to Euler angles turns from the angles the engine reports, each in [0, 360).
enum class RotateMode {
    Shortest,        // each angle the shorter way, at most 180 degrees
    FullDifference,  // each angle by the full difference, possibly more than a turn
};

class Tween {
public:
    Tween() = default;
    Tween(const Tween& other);
    Tween(Tween&& other) noexcept;
    Tween& operator=(const Tween& other);
    Tween& operator=(Tween&& other) noexcept;
    ~Tween();

    // Running (or waiting out its delay, or paused): not yet completed or killed. A tween inside
    // a sequence is active as long as the sequence is.
    bool IsActive() const;
    bool IsPlaying() const;  // active and not paused
    bool IsComplete() const;  // ended by completing, not by a kill
    float Duration() const;   // one loop, without the delay; 0 once ended

    // Settings. Timing settings (loops, delay, clock) belong to the outermost tween or sequence,
    // or to a tween before it is placed in a sequence.
    Tween& SetEase(Ease ease);
    Tween& SetEase(const EaseCurve& curve);  // an empty curve eases linearly
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);  // -1 loops forever
    Tween& SetDelay(float seconds);
    Tween& SetRealTime(bool realTime = true);  // real time instead of game time
    // The object the tween belongs to: KillTweensOf finds it by this, and the tween stops once
    // the object is destroyed. Transform tweens belong to their transform from the start.
    Tween& SetTarget(Object& target);

    Tween& OnUpdate(std::function<void()> callback);    // after every move of the value
    Tween& OnComplete(std::function<void()> callback);  // completed
    Tween& OnKill(std::function<void()> callback);      // killed before completing
    Tween& OnEnd(std::function<void()> callback);       // ended for any reason, after the two above

    // Control. On a tween inside a sequence these act on the outermost sequence.
    void Kill();      // stops where it is; the completion callback never runs
    void Complete();  // jumps to the end and completes (an endless loop completes its current loop)
    void Pause();
    void Play();

    // For routines: `bool completed = co_await tween.WaitForCompletionOrKill();`
    TweenWait WaitForCompletionOrKill() const;

    bool operator==(const Tween& other) const { return link_ == other.link_; }
    bool operator!=(const Tween& other) const { return link_ != other.link_; }

protected:
    friend class TweenSystem;
    explicit Tween(detail::TweenLink* link);
    TweenSystem* System() const;      // null once ended
    detail::TweenNode* Node() const;  // null once ended

    detail::TweenLink* link_ = nullptr;
};

// Waits until a tween or sequence has completed or has been killed; yields true for a completion.
// Tweens move after the routines, so the routine resumes on the frame after the end.
class TweenWait : public RoutineWaitBase {
public:
    explicit TweenWait(Tween tween) : tween_(std::move(tween)) {}
    bool Poll() override { return !tween_.IsActive(); }
    bool IsReadyNow() override { return !tween_.IsActive(); }
    bool Result() const { return tween_.IsComplete(); }

private:
    Tween tween_;
};

}  // namespace eng
