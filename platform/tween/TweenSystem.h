#pragma once
// The tween system: creates, owns and drives every tween and sequence of an engine, once a
// frame after the components' updates and the routines. Game-time tweens follow the scaled
// clock (and stand still at time scale 0); real-time ones follow the real clock.
//
// A tween starts on the first frame after the one that created it, after its delay; its start
// value is read from the target then. A tween placed in a sequence starts at its place there.
// Creating a tween allocates; running it does not.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/Engine.h"
#include "tween/Sequence.h"
#include "tween/Tween.h"

namespace eng {

namespace detail {
struct TweenNode;
enum class TweenKind : std::uint8_t;
}

class TweenSystem final : public EngineSystem {
public:
    TweenSystem();
    ~TweenSystem() override;
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    void AfterUpdate() override;

    // Transform tweens: to the given world or local value; the transform is their target.
    Tween Move(Transform& target, Vec3 to, float duration);
    Tween MoveLocal(Transform& target, Vec3 to, float duration);
    Tween MoveX(Transform& target, float toX, float duration);  // world x only
    Tween Rotate(Transform& target, Quat to, float duration);
    Tween RotateLocal(Transform& target, Quat to, float duration);
    Tween RotateEuler(Transform& target, Vec3 toDegrees, float duration, RotateMode mode = RotateMode::Shortest);
    Tween RotateLocalEuler(Transform& target, Vec3 toDegrees, float duration, RotateMode mode = RotateMode::Shortest);
    Tween Scale(Transform& target, Vec3 to, float duration);  // local scale

    // Values: from the getter's value at the start, or from a given value. Give them a target
    // (SetTarget) when the setter reaches into an object, so that they stop when it goes.
    Tween Float(std::function<float()> getter, std::function<void(float)> setter, float to, float duration);
    Tween Float(float from, float to, float duration, std::function<void(float)> setter);
    Tween Color(std::function<Vec4()> getter, std::function<void(Vec4)> setter, Vec4 to, float duration);
    Tween Color(Vec4 from, Vec4 to, float duration, std::function<void(Vec4)> setter);

    Sequence CreateSequence();

    // Kills, without completing, every tween and sequence that moves `target` (a sequence also
    // when only one of its parts does). Returns how many were killed.
    int KillTweensOf(const Object& target);

    // Tweens and sequences still running (those inside sequences not counted).
    int ActiveCount() const;

private:
    friend class Tween;
    friend class Sequence;
    using NodeId = std::uint32_t;
    // A place on a timeline: the loop, and the time within it (0 only at the very start of the
    // first loop, else in (0, duration], so that the end of a loop stays the end).
    struct Point {
        double loop;
        double time;
    };
    struct RootEntry {
        NodeId node;
        std::uint32_t generation;
    };

    detail::TweenNode& At(NodeId id) const { return *nodes_[id]; }
    detail::TweenNode* Find(const detail::TweenLink* link) const;
    NodeId RootOf(NodeId id) const;
    bool IsRunningRoot(const RootEntry& entry) const;

    // creation
    NodeId NewNode(detail::TweenKind kind);
    NodeId NewTween(detail::TweenKind kind, float duration, Object* target);
    Tween NewTransformTween(detail::TweenKind kind, Transform& target, Vec4 to, float duration);
    Tween NewValueTween(std::function<Vec4()> getter, std::function<void(Vec4)> setter, const Vec4* from, Vec4 to,
                        float duration);
    Tween Handle(NodeId id) const;

    // timeline
    void Advance(NodeId root, double deltaTime);
    void MoveRoot(NodeId root, double elapsed, bool complete);
    void Seek(NodeId id, double elapsed, NodeId root, bool fire);
    void SeekSequence(NodeId id, double elapsed, NodeId root, bool fire);
    void Pass(NodeId id, double loop, double from, double to, bool includeStart, NodeId root, bool fire);
    void Sweep(NodeId id, double from, double to, bool includeStart, NodeId root, bool fire);
    void Rewind(NodeId id, NodeId root);
    bool TargetLost(const detail::TweenNode& node, NodeId root);
    bool HasEnded(NodeId root) const;
    Point PointAt(const detail::TweenNode& node, double elapsed) const;
    double CompletionPoint(const detail::TweenNode& node) const;

    // ends
    void End(NodeId root, bool completed);
    void MarkEnded(NodeId id, bool completed);
    void RunEndCallbacks(NodeId id, bool completed);
    void Finish(NodeId root);
    void Free(NodeId id);
    bool Moves(NodeId id, const LifeToken* target) const;

    // what the handles ask for
    detail::TweenNode* EditableSequence(const Sequence& sequence);
    void Place(const Sequence& sequence, const Tween& tween, double at);
    void PlaceCallback(const Sequence& sequence, double at, std::function<void()> action);
    void AddChild(NodeId sequence, NodeId child, double start);
    bool CanChangeTiming(const detail::TweenNode& node, const char* setting) const;
    void Kill(NodeId id);
    void Complete(NodeId id);

    std::vector<std::unique_ptr<detail::TweenNode>> nodes_;
    NodeId freeHead_;
    std::vector<RootEntry> roots_;  // in creation order
};

// The tween system of the current engine.
inline TweenSystem& Tweens() { return Engine::Current().GetSystem<TweenSystem>(); }

}  // namespace eng
