#pragma once
// Inside the tween system: one tween, sequence or sequence callback, kept in the system's pool.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "core/Math.h"
#include "core/Object.h"
#include "tween/Ease.h"
#include "tween/EaseCurve.h"
#include "tween/Tween.h"

namespace eng {

namespace detail {

// Shared by a tween and its handles; outlives both the tween and the system.
struct TweenLink {
    TweenSystem* system = nullptr;  // null once the tween has ended
    std::uint32_t node = 0;
    std::uint32_t refs = 1;  // the tween's share plus one per handle
    bool completed = false;
};
void ReleaseLink(TweenLink* link);

enum class TweenKind : std::uint8_t {
    Position, LocalPosition, PositionX, Rotation, LocalRotation, EulerAngles, LocalEulerAngles, LocalScale,
    Value,
    Sequence, Callback,
};

enum class TweenEnd : std::uint8_t { None, Completed, Killed };

inline constexpr std::uint32_t NoNode = 0xffffffffu;

struct SequenceChild {
    std::uint32_t node;
    double start;  // on the sequence's timeline
};

struct TweenNode {
    TweenKind kind = TweenKind::Callback;
    bool inUse = false;
    std::uint32_t generation = 0;
    std::uint32_t parent = NoNode;    // the sequence it is placed in
    std::uint32_t nextFree = NoNode;  // in the pool's free list
    TweenLink* link = nullptr;        // none for sequence callbacks
    std::uint64_t createdFrame = 0;

    // Timeline. `elapsed` runs over every loop: 0 .. duration × loops.
    double duration = 0.0;
    int loops = 1;  // -1: forever
    LoopType loopType = LoopType::Restart;
    double delay = 0.0;  // still to wait (folded into the start when placed in a sequence)
    double elapsed = 0.0;
    bool started = false;     // start values captured
    bool freshStart = true;   // at its very beginning by a start or a restart: a pass from here includes time 0
    bool paused = false;
    bool realTime = false;
    bool completeRequested = false;  // Complete() called while it was being moved
    int busy = 0;                    // moving it or running its end callbacks
    TweenEnd end = TweenEnd::None;

    Ease ease = Ease::Linear;
    std::optional<EaseCurve> curve;

    // The value: positions, scales and Euler angles in xyz, rotations as quaternions (x, y, z, w),
    // floats in x.
    Ref<Object> target;
    Vec4 from{0.0f};
    Vec4 to{0.0f};
    bool fromGiven = false;
    RotateMode rotateMode = RotateMode::Shortest;
    std::function<Vec4()> getValue;  // none when the start value is given
    std::function<void(Vec4)> setValue;

    // A sequence: children by start time; `joinAt` is where the child placed last starts.
    std::vector<SequenceChild> children;
    double joinAt = 0.0;
    std::function<void()> action;  // a sequence callback

    std::function<void()> onUpdate, onComplete, onKill, onEnd;

    bool IsValueTween() const { return kind < TweenKind::Sequence; }
    bool IsTransformTween() const { return kind < TweenKind::Value; }
    // The whole timeline; an endless loop of nothing is nothing.
    double Total() const;
    float Eased(float fraction) const;
};

inline Vec4 PackRotation(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Quat UnpackRotation(Vec4 v) { return {v.w, v.x, v.y, v.z}; }

// Reads the start value from the live target.
void CaptureStart(TweenNode& node);
// Writes the value at eased fraction `e` of the way.
void ApplyValue(TweenNode& node, float e);

}  // namespace detail
}  // namespace eng
