/*
 * Plays tweens and sequences from a pool of nodes that are addressed by index and reused. A new
 * tween gets a node, a link shared with its handles and an entry in the root list. AfterUpdate
 * walks that list, turns frame time into a position and passes it to Seek, which writes a value
 * or, for a sequence, works down through SeekSequence, Pass and Sweep to the children. Only roots,
 * the outermost nodes, are advanced or ended. End marks the whole tree and cuts its links at once,
 * but callbacks and freeing wait in Finish until the move in progress is over.
 */
#include "tween/TweenSystem.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "core/Format.h"
#include "core/Log.h"
#include "tween/TweenNode.h"

namespace eng {

using detail::NoNode;
using detail::TweenEnd;
using detail::TweenKind;
using detail::TweenNode;

namespace {

// Summed frame times must not leave a tween a hair short of its end.
constexpr double EndTolerance = 1e-6;

// NaN, infinity and negative numbers all become 0, so PointAt and Seek never divide by a bad
// duration.
float CheckedSeconds(float seconds, const char* what, const Object* context) {
    if (std::isfinite(seconds) && seconds >= 0.0f) return seconds;
    Log::Warning(Format("Tween {0} {1} is not a usable number of seconds; 0 is used instead.", what, seconds), context);
    return 0.0f;
}

// Loop numbers are whole, so the exact comparison holds. Counting from 0, loops 1, 3 and so on are
// the ones a yoyo plays backward.
bool IsOdd(double loop) { return std::fmod(loop, 2.0) == 1.0; }

// End callbacks are user code: one that fails is reported, and the others still run.
void RunCallback(const std::function<void()>& callback) {
    if (!callback) return;
    try {
        callback();
    } catch (const std::exception& e) {
        Log::Exception(std::string("Tween callback failed: ") + e.what());
    } catch (...) {
        Log::Exception("Tween callback failed: unknown error");
    }
}

}  // namespace

TweenSystem::TweenSystem() : freeHead_(NoNode) {}

TweenSystem::~TweenSystem() {
    // The world has gone: the remaining tweens end without running callbacks.
    for (auto& node : nodes_)
        if (node->link) {
            // Handles may outlive the system, and a null system pointer is how a link says that
            // its tween is over.
            node->link->system = nullptr;
            detail::ReleaseLink(node->link);
            node->link = nullptr;
        }
}

// ---------------------------------------------------------------------------------------------
// Creation

TweenSystem::NodeId TweenSystem::NewNode(TweenKind kind) {
    NodeId id;
    // The node freed last is reused first; the pool grows only when the free list is empty. Nodes
    // are held by pointer, so a TweenNode reference survives that growth, which a callback can
    // cause in the middle of a move.
    if (freeHead_ != NoNode) {
        id = freeHead_;
        freeHead_ = At(id).nextFree;
    } else {
        id = static_cast<NodeId>(nodes_.size());
        nodes_.push_back(std::make_unique<TweenNode>());
    }
    TweenNode& n = At(id);
    n.kind = kind;
    n.inUse = true;
    n.nextFree = NoNode;
    n.createdFrame = Engine::Current().GetTime().frameCount;
    return id;
}

// Only nodes made here enter the root list. Callback nodes come straight from NewNode and have no
// link, so nothing advances them on their own.
TweenSystem::NodeId TweenSystem::NewTween(TweenKind kind, float duration, Object* target) {
    const NodeId id = NewNode(kind);
    TweenNode& n = At(id);
    n.duration = CheckedSeconds(duration, "duration", target);
    if (target) n.target = target;
    n.link = new detail::TweenLink{this, id, 1, false};
    // The generation tells this tween from a later one in the same node: an entry {5, 3} stops
    // matching once Free has raised node 5 to generation 4.
    roots_.push_back({id, n.generation});
    return id;
}

Tween TweenSystem::Handle(NodeId id) const { return Tween(At(id).link); }

Tween TweenSystem::NewTransformTween(TweenKind kind, Transform& target, Vec4 to, float duration) {
    const NodeId id = NewTween(kind, duration, &target);
    At(id).to = to;
    return Handle(id);
}

Tween TweenSystem::Move(Transform& target, Vec3 to, float duration) {
    return NewTransformTween(TweenKind::Position, target, Vec4(to, 0.0f), duration);
}

Tween TweenSystem::MoveLocal(Transform& target, Vec3 to, float duration) {
    return NewTransformTween(TweenKind::LocalPosition, target, Vec4(to, 0.0f), duration);
}

Tween TweenSystem::MoveX(Transform& target, float toX, float duration) {
    return NewTransformTween(TweenKind::PositionX, target, Vec4(toX, 0.0f, 0.0f, 0.0f), duration);
}

Tween TweenSystem::Rotate(Transform& target, Quat to, float duration) {
    return NewTransformTween(TweenKind::Rotation, target, detail::PackRotation(to), duration);
}

Tween TweenSystem::RotateLocal(Transform& target, Quat to, float duration) {
    return NewTransformTween(TweenKind::LocalRotation, target, detail::PackRotation(to), duration);
}

Tween TweenSystem::RotateEuler(Transform& target, Vec3 toDegrees, float duration, RotateMode mode) {
    Tween tween = NewTransformTween(TweenKind::EulerAngles, target, Vec4(toDegrees, 0.0f), duration);
    // Setting the mode after creation is early enough, because the node is not played before a
    // later Seek.
    At(tween.link_->node).rotateMode = mode;
    return tween;
}

Tween TweenSystem::RotateLocalEuler(Transform& target, Vec3 toDegrees, float duration, RotateMode mode) {
    Tween tween = NewTransformTween(TweenKind::LocalEulerAngles, target, Vec4(toDegrees, 0.0f), duration);
    At(tween.link_->node).rotateMode = mode;
    return tween;
}

Tween TweenSystem::Scale(Transform& target, Vec3 to, float duration) {
    return NewTransformTween(TweenKind::LocalScale, target, Vec4(to, 0.0f), duration);
}

// A null `from` means that no start value was given. Otherwise it is copied here, so callers may
// pass the address of a local.
Tween TweenSystem::NewValueTween(std::function<Vec4()> getter, std::function<void(Vec4)> setter, const Vec4* from, Vec4 to,
                                 float duration) {
    const NodeId id = NewTween(TweenKind::Value, duration, nullptr);
    TweenNode& n = At(id);
    n.getValue = std::move(getter);
    n.setValue = std::move(setter);
    n.fromGiven = from != nullptr;
    if (from) n.from = *from;
    n.to = to;
    return Handle(id);
}

// Floats ride in the x of a value tween.
Tween TweenSystem::Float(std::function<float()> getter, std::function<void(float)> setter, float to, float duration) {
    if (!getter || !setter) {
        Log::Warning("A float tween needs both a getter and a setter; none was started.");
        return {};
    }
    return NewValueTween([get = std::move(getter)] { return Vec4(get(), 0.0f, 0.0f, 0.0f); },
                         [set = std::move(setter)](Vec4 v) { set(v.x); }, nullptr, Vec4(to, 0.0f, 0.0f, 0.0f), duration);
}

Tween TweenSystem::Float(float from, float to, float duration, std::function<void(float)> setter) {
    if (!setter) {
        Log::Warning("A float tween needs a setter; none was started.");
        return {};
    }
    const Vec4 start(from, 0.0f, 0.0f, 0.0f);
    return NewValueTween(nullptr, [set = std::move(setter)](Vec4 v) { set(v.x); }, &start, Vec4(to, 0.0f, 0.0f, 0.0f), duration);
}

Tween TweenSystem::Color(std::function<Vec4()> getter, std::function<void(Vec4)> setter, Vec4 to, float duration) {
    if (!getter || !setter) {
        Log::Warning("A colour tween needs both a getter and a setter; none was started.");
        return {};
    }
    return NewValueTween(std::move(getter), std::move(setter), nullptr, to, duration);
}

Tween TweenSystem::Color(Vec4 from, Vec4 to, float duration, std::function<void(Vec4)> setter) {
    if (!setter) {
        Log::Warning("A colour tween needs a setter; none was started.");
        return {};
    }
    return NewValueTween(nullptr, std::move(setter), &from, to, duration);
}

// The length starts at 0 and grows as AddChild places parts.
Sequence TweenSystem::CreateSequence() { return Sequence(At(NewTween(TweenKind::Sequence, 0.0f, nullptr)).link); }

// ---------------------------------------------------------------------------------------------
// Lookups

TweenNode* TweenSystem::Find(const detail::TweenLink* link) const {
    // MarkEnded clears the link's system, so an old handle gets null here and never reaches a node
    // that now belongs to another tween.
    return link && link->system == this ? nodes_[link->node].get() : nullptr;
}

TweenSystem::NodeId TweenSystem::RootOf(NodeId id) const {
    while (At(id).parent != NoNode) id = At(id).parent;
    return id;
}

// An entry goes stale when its tween ends, when its node is reused, or when the tween is placed in
// a sequence, which drives it from then on.
bool TweenSystem::IsRunningRoot(const RootEntry& entry) const {
    const TweenNode& n = At(entry.node);
    return n.inUse && n.generation == entry.generation && n.parent == NoNode && n.end == TweenEnd::None;
}

bool TweenSystem::HasEnded(NodeId root) const { return At(root).end != TweenEnd::None; }

int TweenSystem::ActiveCount() const {
    return static_cast<int>(std::count_if(roots_.begin(), roots_.end(), [this](const RootEntry& e) { return IsRunningRoot(e); }));
}

// ---------------------------------------------------------------------------------------------
// The frame

void TweenSystem::AfterUpdate() {
    const TimeState& time = Engine::Current().GetTime();
    // Tweens created during this loop (by callbacks) wait for the next frame like any other.
    for (std::size_t i = 0; i < roots_.size(); ++i) {
        // Copied, and found by index, because a callback may start a tween and make the list
        // reallocate.
        const RootEntry entry = roots_[i];
        if (!IsRunningRoot(entry)) continue;
        const TweenNode& n = At(entry.node);
        if (n.paused || n.createdFrame == time.frameCount) continue;
        const double deltaTime = n.realTime ? time.unscaledDeltaTime : time.deltaTime;
        if (deltaTime > 0.0) Advance(entry.node, deltaTime);
    }
    // Stale entries are dropped only after the loop, so that indexes hold while it runs. The
    // entries left keep their order.
    roots_.erase(std::remove_if(roots_.begin(), roots_.end(), [this](const RootEntry& e) { return !IsRunningRoot(e); }),
                 roots_.end());
}

void TweenSystem::Advance(NodeId root, double deltaTime) {
    TweenNode& n = At(root);
    if (n.delay > 0.0) {
        // Time beyond the end of the delay is not lost: with 0.010 s left and a frame of 0.016 s,
        // the tween itself moves by 0.006 s.
        n.delay -= deltaTime;
        if (n.delay > EndTolerance) return;
        deltaTime = std::max(0.0, -n.delay);
        n.delay = 0.0;
    }
    MoveRoot(root, n.elapsed + deltaTime, false);
}

// Moves a root and then settles its fate. `complete` ends it at the given position even if that is
// short of its total, as an endless tween needs.
void TweenSystem::MoveRoot(NodeId root, double elapsed, bool complete) {
    TweenNode& n = At(root);
    const double total = n.Total();
    // Snaps to the exact end: with a total of 1, an elapsed time of 0.9999995 becomes 1 and
    // completes.
    if (elapsed + EndTolerance >= total) {
        elapsed = total;
        complete = true;
    }
    bool failed = false;
    // While busy is above 0, End only marks the root, so `n` and its children stay valid whatever
    // the callbacks do.
    ++n.busy;
    try {
        Seek(root, elapsed, root, true);
    } catch (const std::exception& e) {
        Log::Exception(std::string("Tween update failed: ") + e.what() + "; the tween is killed.");
        failed = true;
    } catch (...) {
        Log::Exception("Tween update failed: unknown error; the tween is killed.");
        failed = true;
    }
    --n.busy;
    // A callback or a lost target ended the root during Seek, and End left the finishing to this
    // point. That end takes precedence over a failure or a completion.
    if (n.end != TweenEnd::None) {
        Finish(root);
    } else if (failed) {
        End(root, false);
    } else if (complete) {
        End(root, true);
    } else if (n.completeRequested) {
        // Complete was called from one of the tween's own callbacks. The second move passes true
        // and so ends the root, which keeps this recursion to one level.
        n.completeRequested = false;
        MoveRoot(root, CompletionPoint(n), true);
    }
}

TweenSystem::Point TweenSystem::PointAt(const TweenNode& n, double elapsed) const {
    if (n.duration <= 0.0 || elapsed <= 0.0) return {0.0, 0.0};
    // Rounding up and taking 1 off keeps a loop's end in that loop. With a duration of 2, elapsed
    // 2 is loop 0 at time 2, and 2.5 is loop 1 at 0.5.
    const double loop = std::max(0.0, std::ceil(elapsed / n.duration) - 1.0);
    return {loop, elapsed - loop * n.duration};
}

double TweenSystem::CompletionPoint(const TweenNode& n) const {
    if (n.loops >= 0 || n.duration <= 0.0) return n.Total();
    // With a duration of 1, elapsed 2.5 gives 3, and elapsed 0 gives 1 because at least one loop
    // is played.
    return std::max(1.0, std::ceil(n.elapsed / n.duration)) * n.duration;  // the end of the current loop
}

bool TweenSystem::TargetLost(const TweenNode& n, NodeId root) {
    // Without a token there never was a target, so nothing can be lost. A token whose object has
    // gone ends the whole root, even if only one part of a sequence had that target.
    if (!n.target.Token() || n.target) return false;
    End(root, false);
    return true;
}

// Puts a node at `elapsed` on its own timeline. `root` is what gets ended on trouble, and `fire`
// false moves without running user callbacks.
void TweenSystem::Seek(NodeId id, double elapsed, NodeId root, bool fire) {
    TweenNode& n = At(id);
    if (n.kind == TweenKind::Sequence) {
        SeekSequence(id, elapsed, root, fire);
        return;
    }
    if (TargetLost(n, root)) return;
    // The start is captured on the first move only, so later loops run from the same value.
    if (!n.started) {
        n.started = true;
        CaptureStart(n);
    }
    n.elapsed = elapsed;
    n.freshStart = false;
    const Point p = PointAt(n, elapsed);
    // For a yoyo with a duration of 2, elapsed 2.5 is loop 1 at 0.5; mirrored, that is time 1.5, a
    // fraction of 0.75.
    const bool backward = n.loopType == LoopType::Yoyo && IsOdd(p.loop);
    const double time = backward ? n.duration - p.time : p.time;
    // A zero duration counts as fully played and gives the end value.
    ApplyValue(n, n.Eased(n.duration > 0.0 ? static_cast<float>(time / n.duration) : 1.0f));
    if (fire && n.onUpdate) n.onUpdate();
}

// Plays the whole stretch between the old and the new position, loop by loop, so that a long frame
// skips no child or callback. With a duration of 1, going from 0.8 to 2.3 makes the passes 0.8 to
// 1, 0 to 1 and 0 to 0.3.
void TweenSystem::SeekSequence(NodeId id, double elapsed, NodeId root, bool fire) {
    TweenNode& n = At(id);
    // The old position and flag must be read before they are overwritten below.
    const bool includeStart = n.freshStart;
    const Point from = PointAt(n, n.elapsed);
    const Point to = PointAt(n, elapsed);
    const bool forward = elapsed >= n.elapsed;
    const bool restart = n.loopType == LoopType::Restart;
    const double length = n.duration;
    n.started = true;
    n.freshStart = false;
    n.elapsed = elapsed;
    if (from.loop == to.loop) {
        Pass(id, from.loop, from.time, to.time, includeStart, root, fire);
    } else if (forward) {
        Pass(id, from.loop, from.time, length, includeStart, root, fire);
        for (double loop = from.loop + 1.0; loop <= to.loop && !HasEnded(root); loop += 1.0) {
            // A restart loop begins afresh, so its children go back to their start values and
            // callbacks at time 0 fire again. A yoyo only turns round there, and the previous pass
            // has already covered the turning point.
            if (restart) Rewind(id, root);
            Pass(id, loop, 0.0, loop == to.loop ? to.time : length, restart, root, fire);
        }
    } else {
        // Played backward by an enclosing yoyo: a restart loop is entered at its end.
        Pass(id, from.loop, from.time, 0.0, false, root, fire);
        for (double loop = from.loop - 1.0; loop >= to.loop && !HasEnded(root); loop -= 1.0) {
            // This silent pass puts the children at their end state, from which the next pass
            // plays them back.
            if (restart) Pass(id, loop, 0.0, length, true, root, false);
            Pass(id, loop, length, loop == to.loop ? to.time : 0.0, false, root, fire);
        }
    }
    if (fire && !HasEnded(root) && n.onUpdate) n.onUpdate();
}

void TweenSystem::Pass(NodeId id, double loop, double from, double to, bool includeStart, NodeId root, bool fire) {
    const TweenNode& n = At(id);
    const double length = n.duration;
    // An odd yoyo loop is mirrored: with a length of 3, the pass from 0.5 to 1 becomes 2.5 to 2,
    // which Sweep plays backward.
    const bool backward = n.loopType == LoopType::Yoyo && IsOdd(loop);
    if (backward) {
        from = length - from;
        to = length - to;
    }
    // Both ends go through the same ease, so one pass begins exactly where the last one stopped.
    // The clamp keeps an ease that overshoots within the sequence, and one that turns back makes
    // Sweep run backward for a while.
    if (length > 0.0 && (n.curve || n.ease != Ease::Linear)) {
        // The ease of a sequence eases its time.
        from = length * std::clamp(static_cast<double>(n.Eased(static_cast<float>(from / length))), 0.0, 1.0);
        to = length * std::clamp(static_cast<double>(n.Eased(static_cast<float>(to / length))), 0.0, 1.0);
    }
    Sweep(id, from, to, includeStart && !backward, root, fire);
}

// Plays the children between two times, relying on AddChild to keep them sorted by start. Each
// step checks the root again, since a child's callback may have ended it.
void TweenSystem::Sweep(NodeId id, double from, double to, bool includeStart, NodeId root, bool fire) {
    const auto& children = At(id).children;
    if (to > from || (to == from && includeStart)) {
        for (std::size_t i = 0; i < children.size() && !HasEnded(root); ++i) {
            const detail::SequenceChild c = children[i];
            if (c.start > to) break;
            TweenNode& child = At(c.node);
            if (child.kind == TweenKind::Callback) {
                // The old time is excluded and the new one included, so adjoining sweeps fire a
                // callback once. One at 1.0 fires in the sweep from 0.9 to 1.0, not in that from
                // 1.0 to 1.1.
                if (fire && (c.start > from || (includeStart && c.start == from))) child.action();
                continue;
            }
            const double total = child.Total();
            const double end = c.start + total;
            if (end < from || (end == from && !includeStart)) continue;  // ended before
            // The clamp lands a child exactly on its end when the sweep runs past it: a child from
            // 1 to 2 gets 1, not 1.7, when the sweep reaches 2.7.
            Seek(c.node, std::clamp(to - c.start, 0.0, total), root, fire);
        }
    } else if (to < from) {
        // Latest first, so that where two children move the same value, the earlier one writes
        // last and its value stays.
        for (std::size_t i = children.size(); i-- > 0 && !HasEnded(root);) {
            const detail::SequenceChild c = children[i];
            if (c.start > from) continue;
            TweenNode& child = At(c.node);
            if (child.kind == TweenKind::Callback) {
                // The bounds mirror the forward case: the new time is included and the old one is
                // not, so turning round at a callback does not fire it twice.
                if (fire && c.start >= to && c.start < from) child.action();
                continue;
            }
            const double total = child.Total();
            if (c.start == from || c.start + total < to) continue;  // at its start already, or not reached
            Seek(c.node, std::clamp(to - c.start, 0.0, total), root, fire);
        }
    }
}

// Silently takes every part back to time 0. The freshStart flag then lets a nested sequence
// include what lies at its very start.
void TweenSystem::Rewind(NodeId id, NodeId root) {
    // Latest first, so that the earliest tween of a value leaves its start value.
    const auto& children = At(id).children;
    for (std::size_t i = children.size(); i-- > 0 && !HasEnded(root);) {
        const NodeId childId = children[i].node;
        TweenNode& child = At(childId);
        if (child.kind == TweenKind::Callback) continue;
        if (child.kind == TweenKind::Sequence) {
            // Inner sequences have no value of their own to restore, only children.
            Rewind(childId, root);
        } else if (child.started) {
            if (TargetLost(child, root)) return;
            // Only a started child has a captured start value to write; the others are left alone.
            ApplyValue(child, child.Eased(0.0f));
        }
        child.elapsed = 0.0;
        child.freshStart = true;
    }
}

// ---------------------------------------------------------------------------------------------
// Ends

void TweenSystem::End(NodeId root, bool completed) {
    TweenNode& n = At(root);
    // The first end wins; a later kill or completion changes nothing.
    if (n.end != TweenEnd::None) return;
    n.end = completed ? TweenEnd::Completed : TweenEnd::Killed;
    MarkEnded(root, completed);
    if (n.busy == 0) Finish(root);  // else whoever is moving it finishes it
}

// The result is stored in the link because the node is about to be reused, while handles may still
// ask. Children are cut off too, so no handle to a part stays live.
void TweenSystem::MarkEnded(NodeId id, bool completed) {
    TweenNode& n = At(id);
    if (n.link) {
        n.link->system = nullptr;
        n.link->completed = completed;
    }
    for (const auto& c : n.children) MarkEnded(c.node, completed);
}

// Parts report before the sequence that holds them. onEnd follows either outcome.
void TweenSystem::RunEndCallbacks(NodeId id, bool completed) {
    const TweenNode& n = At(id);
    for (const auto& c : n.children) RunEndCallbacks(c.node, completed);
    RunCallback(completed ? n.onComplete : n.onKill);
    RunCallback(n.onEnd);
}

// Callbacks run before Free because they are stored in the nodes.
void TweenSystem::Finish(NodeId root) {
    TweenNode& n = At(root);
    ++n.busy;  // the callbacks cannot end it again, and its nodes stay put while they run
    RunEndCallbacks(root, n.end == TweenEnd::Completed);
    --n.busy;
    Free(root);
}

void TweenSystem::Free(NodeId id) {
    TweenNode& n = At(id);
    for (const auto& c : n.children) Free(c.node);
    // The contents are moved out first, since destroying a callback may run user code that comes
    // back into the pool.
    TweenNode gone = std::move(n);
    n = TweenNode{};
    // Carried on from the old node rather than reset, or stale root entries would match again.
    n.generation = gone.generation + 1;
    n.nextFree = freeHead_;
    freeHead_ = id;
    detail::ReleaseLink(gone.link);
    // `gone` takes the callbacks and what they hold with it, once the pool is in order again.
}

// Searches nested sequences as well, comparing life tokens.
bool TweenSystem::Moves(NodeId id, const LifeToken* target) const {
    const TweenNode& n = At(id);
    if (n.target.Token() == target) return true;
    return std::any_of(n.children.begin(), n.children.end(), [&](const detail::SequenceChild& c) { return Moves(c.node, target); });
}

// A sequence counts once, however many of its parts move the target. Ended entries stay in the
// list until AfterUpdate, so the indexes hold while callbacks run.
int TweenSystem::KillTweensOf(const Object& target) {
    const LifeToken* token = target.Token();
    int killed = 0;
    // Tweens started by the kill callbacks are not this call's business.
    for (std::size_t i = 0, count = roots_.size(); i < count; ++i) {
        const RootEntry entry = roots_[i];
        if (IsRunningRoot(entry) && Moves(entry.node, token)) {
            End(entry.node, false);
            ++killed;
        }
    }
    return killed;
}

// Killing one part kills the whole sequence around it.
void TweenSystem::Kill(NodeId id) { End(RootOf(id), false); }

void TweenSystem::Complete(NodeId id) {
    const NodeId root = RootOf(id);
    TweenNode& n = At(root);
    if (n.end != TweenEnd::None) return;
    if (n.busy > 0) {
        n.completeRequested = true;  // from one of its own callbacks: once the current move is done
        return;
    }
    // A remaining delay is skipped. A tween that has not started yet still captures its start in
    // this move.
    n.delay = 0.0;
    MoveRoot(root, CompletionPoint(n), true);
}

// ---------------------------------------------------------------------------------------------
// Building sequences

TweenNode* TweenSystem::EditableSequence(const Sequence& sequence) {
    TweenNode* s = Find(sequence.link_);
    if (!s) return nullptr;
    // A running sequence is being walked by Sweep, and an enclosing one has already counted this
    // one's length, so neither may change.
    if (s->started || s->parent != NoNode) {
        Log::Warning("A sequence cannot change once it has started or has been placed in another sequence.");
        return nullptr;
    }
    return s;
}

void TweenSystem::AddChild(NodeId sequence, NodeId child, double start) {
    TweenNode& s = At(sequence);
    At(child).parent = sequence;
    // Among equal starts the new child goes last, so parts placed at the same time play in the
    // order they were added.
    const auto at = std::upper_bound(s.children.begin(), s.children.end(), start,
                                     [](double time, const detail::SequenceChild& c) { return time < c.start; });
    s.children.insert(at, {child, start});
    // With a duration of 2, a child of length 1 placed at 1.5 extends the sequence to 2.5.
    s.duration = std::max(s.duration, start + At(child).Total());
}

void TweenSystem::Place(const Sequence& sequence, const Tween& tween, double at) {
    TweenNode* s = EditableSequence(sequence);
    if (!s) return;
    TweenNode* t = Find(tween.link_);
    if (!t) {
        // An empty handle is passed over quietly; only one that once had a tween earns the
        // warning.
        if (tween.link_) Log::Warning("A tween that has ended cannot be placed in a sequence.");
        return;
    }
    if (t == s) {
        Log::Warning("A sequence cannot be placed inside itself.");
        return;
    }
    // Together with the check on the sequence itself, this rules out cycles: a node that already
    // has a parent can neither take children nor be placed again.
    if (t->started || t->parent != NoNode) {
        Log::Warning("A tween that has started or is part of a sequence cannot be placed in another sequence.");
        return;
    }
    if (t->loops < 0) {
        Log::Warning("A tween that loops forever cannot play inside a sequence; it plays one loop there.");
        t->loops = 1;
    }
    at = std::max(0.0, at);
    // The delay becomes part of the place, because Advance counts delays for roots only. Placed at
    // 2 with a delay of 0.5, the tween starts at 2.5, while joinAt keeps 2.
    const double start = at + t->delay;
    t->delay = 0.0;
    s->joinAt = at;
    AddChild(sequence.link_->node, tween.link_->node, start);
}

void TweenSystem::PlaceCallback(const Sequence& sequence, double at, std::function<void()> action) {
    // Checked before a node is taken, so a refused callback leaves nothing behind in the pool.
    if (!action || !EditableSequence(sequence)) return;
    const NodeId id = NewNode(TweenKind::Callback);
    At(id).action = std::move(action);
    AddChild(sequence.link_->node, id, std::max(0.0, at));
}

bool TweenSystem::CanChangeTiming(const TweenNode& n, const char* setting) const {
    // Once started, elapsed time is measured against the current timing; once placed, the parent's
    // length and order depend on it.
    if (!n.started && n.parent == NoNode) return true;
    Log::Warning(Format("The {0} of a tween cannot change once it has started or has been placed in a sequence.", setting),
                 n.target.GetObject());
    return false;
}

}  // namespace eng
