#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "core/Math.h"
#include "core/Object.h"

namespace eng {

enum class AnimatedProperty { LocalPosition, LocalRotation, LocalScale };

// A value at a time: x, y, z for positions and scales, a quaternion (x, y, z, w) for rotations.
struct Keyframe {
    float time = 0.0f;
    Vec4 value{0.0f};
};

// Keys of one transform property of one object, found by name below the animated object ("" is
// the animated object itself). Values between keys are interpolated linearly (rotations along
// the shorter arc) and held before the first and after the last key.
struct AnimationTrack {
    std::string path;
    AnimatedProperty property = AnimatedProperty::LocalPosition;
    std::vector<Keyframe> keys;  // in time order
    // ToRotation of each key of a rotation track, kept by the clip as it adds keys (a track made
    // by hand without them works them out as it goes): most frames interpolate between two.
    std::vector<Quat> rotations;

    Vec4 Evaluate(float time) const;
};

// A named set of tracks. Its length is the time of its last key unless set.
class AnimationClip final : public Object {
public:
    explicit AnimationClip(std::string name) : name_(std::move(name)) {}
    // A run-time clip owned by the current engine (freed by Destroy).
    static AnimationClip* Create(std::string name);

    const std::string& GetName() const override { return name_; }
    float Length() const { return length_; }
    void SetLength(float seconds) { length_ = seconds; lengthSet_ = true; }
    bool IsLooping() const { return looping_; }
    void SetLooping(bool looping) { looping_ = looping; }

    void AddPositionKey(std::string_view path, float time, Vec3 position);
    void AddRotationKey(std::string_view path, float time, Quat rotation);
    void AddEulerKey(std::string_view path, float time, Vec3 eulerDegrees);
    void AddScaleKey(std::string_view path, float time, Vec3 scale);
    const std::vector<AnimationTrack>& Tracks() const { return tracks_; }

private:
    void AddKey(std::string_view path, AnimatedProperty property, float time, Vec4 value);

    std::string name_;
    std::vector<AnimationTrack> tracks_;
    float length_ = 0.0f;
    bool lengthSet_ = false;
    bool looping_ = false;
};

// Conversions between transform values and key values.
Vec4 ToKeyValue(Quat rotation);
Quat ToRotation(Vec4 keyValue);

}  // namespace eng
