#pragma once
// Maths in the engine's conventions: y up, z forward, x right (left-handed); angles in degrees;
// Euler angles applied about z, then x, then y; an offset applied to a rotation as start * offset.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace eng {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline constexpr Vec3 VecForward{0.0f, 0.0f, 1.0f};
inline constexpr Vec3 VecUp{0.0f, 1.0f, 0.0f};
inline constexpr Vec3 VecRight{1.0f, 0.0f, 0.0f};
inline const Quat QuatIdentity{1.0f, 0.0f, 0.0f, 0.0f};

// Rotation of `degrees` about `axis` (any length but zero).
Quat AngleAxis(float degrees, Vec3 axis);
// Rotation from Euler angles in degrees: about z, then x, then y.
Quat Euler(Vec3 degrees);
inline Quat Euler(float x, float y, float z) { return Euler(Vec3{x, y, z}); }
// Euler angles of a rotation, each reported in [0, 360).
Vec3 EulerAngles(Quat q);
// Rotation that looks along `forward` with `up` as the upward hint.
Quat LookRotation(Vec3 forward, Vec3 up = VecUp);
// Shorter-way difference from `from` to `to`, in (-180, 180].
float DeltaAngle(float from, float to);
// An angle brought into [0, 360).
float WrapAngle(float degrees);
// Shortest-arc spherical interpolation, t unclamped (eases may overshoot).
Quat Slerp(Quat a, Quat b, float t);
float QuatAngle(Quat a, Quat b);  // degrees between two rotations
Vec3 Lerp(Vec3 a, Vec3 b, float t);
float Lerp(float a, float b, float t);
float Clamp01(float v);
// A critically damped spring toward `target` (standard smooth damp). `velocity` is carried
// between calls; a `smoothTime` of zero or below jumps. It never passes the target and, held
// long enough, ends exactly on it.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime);
// Approximately equal, within a small relative tolerance.
bool Approximately(float a, float b);

Mat4 TRS(Vec3 position, Quat rotation, Vec3 scale);

}  // namespace eng
