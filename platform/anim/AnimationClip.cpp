/*
 * Builds keyframe tracks and samples them at a given time. The typed add methods turn their values
 * into four-component keys and meet in one private method, which finds or makes the track and
 * inserts in time order. Sampling relies on that order and, for rotations, reuses the quaternions
 * stored beside the keys.
 */
#include "anim/AnimationClip.h"

#include <algorithm>
#include <memory>

#include "core/Engine.h"

namespace eng {

Vec4 ToKeyValue(Quat q) { return {q.x, q.y, q.z, q.w}; }

// Normalizes because a key value need not have unit length, and passes w first as the quaternion
// constructor expects.
Quat ToRotation(Vec4 v) { return glm::normalize(Quat(v.w, v.x, v.y, v.z)); }

Vec4 AnimationTrack::Evaluate(float time) const {
    if (keys.empty()) return Vec4(0.0f);
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // First key later than the time. The returns above leave the time strictly between the first
    // and last key, so there is a key before this one too.
    auto next = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& b = *next;
    const Keyframe& a = *(next - 1);
    const float span = b.time - a.time;
    // Keys at 1 s and 3 s sampled at 1.5 s give 0.5 / 2 = 0.25.
    const float t = span > 0.0f ? (time - a.time) / span : 1.0f;
    if (property == AnimatedProperty::LocalRotation) {
        if (rotations.size() != keys.size()) return ToKeyValue(Slerp(ToRotation(a.value), ToRotation(b.value), t));
        const auto i = static_cast<std::size_t>(next - keys.begin());
        return ToKeyValue(Slerp(rotations[i - 1], rotations[i], t));
    }
    return a.value + (b.value - a.value) * t;
}

AnimationClip* AnimationClip::Create(std::string name) {
    return Engine::Current().Adopt(std::make_unique<AnimationClip>(std::move(name)));
}

void AnimationClip::AddPositionKey(std::string_view path, float time, Vec3 position) {
    AddKey(path, AnimatedProperty::LocalPosition, time, Vec4(position, 0.0f));
}

void AnimationClip::AddRotationKey(std::string_view path, float time, Quat rotation) {
    AddKey(path, AnimatedProperty::LocalRotation, time, ToKeyValue(rotation));
}

void AnimationClip::AddEulerKey(std::string_view path, float time, Vec3 eulerDegrees) {
    AddRotationKey(path, time, Euler(eulerDegrees));
}

void AnimationClip::AddScaleKey(std::string_view path, float time, Vec3 scale) {
    AddKey(path, AnimatedProperty::LocalScale, time, Vec4(scale, 0.0f));
}

void AnimationClip::AddKey(std::string_view path, AnimatedProperty property, float time, Vec4 value) {
    auto track = std::find_if(tracks_.begin(), tracks_.end(),
                              [&](const AnimationTrack& t) { return t.path == path && t.property == property; });
    if (track == tracks_.end()) {
        tracks_.push_back({std::string(path), property, {}, {}});
        track = tracks_.end() - 1;
    }
    // A key at a time already present goes after the existing one, so equal times keep the order
    // in which they were added.
    auto at = std::upper_bound(track->keys.begin(), track->keys.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    // Done before the key goes in, because that insertion can invalidate the iterator this index
    // is taken from.
    if (property == AnimatedProperty::LocalRotation)
        track->rotations.insert(track->rotations.begin() + (at - track->keys.begin()), ToRotation(value));
    track->keys.insert(at, {time, value});
    if (!lengthSet_) length_ = std::max(length_, time);
}

}  // namespace eng
