/*
 * Moves values between a tween node and what it animates. CaptureStart fills `from`, and
 * ApplyValue later writes a blend of `from` and `to`, so the capture has to come first unless the
 * start was given. Both treat Value tweens through their callbacks and cast the target of the
 * others to Transform, which must therefore still exist.
 */
#include "tween/TweenNode.h"

#include <limits>

#include "core/Transform.h"

namespace eng::detail {

namespace {

Vec4 Pack(Vec3 v) { return {v, 0.0f}; }
Vec3 Unpack3(Vec4 v) { return {v.x, v.y, v.z}; }

Vec3 ShortestTargets(Vec3 from, Vec3 to) {
    // The result may leave 0..360 on purpose: from 350 to 10 the target becomes 370, so a plain
    // blend turns 20 degrees forward instead of 340 back.
    return {from.x + DeltaAngle(from.x, to.x), from.y + DeltaAngle(from.y, to.y), from.z + DeltaAngle(from.z, to.z)};
}

}  // namespace

void ReleaseLink(TweenLink* link) {
    // Whoever gives up the last reference, tween or handle, deletes the link; null is allowed.
    if (link && --link->refs == 0) delete link;
}

double TweenNode::Total() const {
    // Endless loops of zero length count as 0, since infinity would mean a timeline that never
    // ends.
    if (loops < 0) return duration > 0.0 ? std::numeric_limits<double>::infinity() : 0.0;
    return duration * loops;
}

float TweenNode::Eased(float fraction) const { return curve ? curve->Evaluate(fraction) : EaseValue(ease, fraction); }

void CaptureStart(TweenNode& n) {
    if (n.kind == TweenKind::Value) {
        if (!n.fromGiven) n.from = n.getValue();
        return;
    }
    auto* t = static_cast<Transform*>(n.target.Get());
    switch (n.kind) {
        case TweenKind::Position: n.from = Pack(t->Position()); break;
        case TweenKind::LocalPosition: n.from = Pack(t->LocalPosition()); break;
        case TweenKind::PositionX: n.from.x = t->Position().x; break;
        case TweenKind::Rotation: n.from = PackRotation(t->Rotation()); break;
        case TweenKind::LocalRotation: n.from = PackRotation(t->LocalRotation()); break;
        case TweenKind::EulerAngles: n.from = Pack(t->EulerAngles()); break;
        case TweenKind::LocalEulerAngles: n.from = Pack(t->LocalEulerAngles()); break;
        case TweenKind::LocalScale: n.from = Pack(t->LocalScale()); break;
        default: break;
    }
    const bool euler = n.kind == TweenKind::EulerAngles || n.kind == TweenKind::LocalEulerAngles;
    // Needs the `from` just captured, and overwrites `to` with the equivalent nearby angles.
    if (euler && n.rotateMode == RotateMode::Shortest) n.to = Pack(ShortestTargets(Unpack3(n.from), Unpack3(n.to)));
}

void ApplyValue(TweenNode& n, float e) {
    if (n.kind == TweenKind::Value) {
        // `e` can leave 0..1 with back and elastic eases; this form then carries on past either
        // end.
        n.setValue(n.from + (n.to - n.from) * e);
        return;
    }
    auto* t = static_cast<Transform*>(n.target.Get());
    const Vec3 v = Lerp(Unpack3(n.from), Unpack3(n.to), e);
    switch (n.kind) {
        case TweenKind::Position: t->SetPosition(v); break;
        case TweenKind::LocalPosition: t->SetLocalPosition(v); break;
        case TweenKind::PositionX: {
            // Reads the position afresh on each write, so changes made to y and z by others during
            // the tween are kept.
            Vec3 p = t->Position();
            p.x = v.x;
            t->SetPosition(p);
            break;
        }
        // Rotations are blended as quaternions from all four components; `v` above lacks w and is
        // not used for them.
        case TweenKind::Rotation: t->SetRotation(Slerp(UnpackRotation(n.from), UnpackRotation(n.to), e)); break;
        case TweenKind::LocalRotation: t->SetLocalRotation(Slerp(UnpackRotation(n.from), UnpackRotation(n.to), e)); break;
        case TweenKind::EulerAngles: t->SetEulerAngles(v); break;
        case TweenKind::LocalEulerAngles: t->SetLocalEulerAngles(v); break;
        case TweenKind::LocalScale: t->SetLocalScale(v); break;
        default: break;
    }
}

}  // namespace eng::detail
