#include "core/Math.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace eng {

namespace {
constexpr double Pi = 3.14159265358979323846;
constexpr double DegToRad = Pi / 180.0;
constexpr double RadToDeg = 180.0 / Pi;
}  // namespace

Quat AngleAxis(float degrees, Vec3 axis) {
    return glm::angleAxis(static_cast<float>(degrees * DegToRad), glm::normalize(axis));
}

Quat Euler(Vec3 d) {
    return AngleAxis(d.y, VecUp) * AngleAxis(d.x, VecRight) * AngleAxis(d.z, VecForward);
}

float WrapAngle(float degrees) {
    float a = std::fmod(degrees, 360.0f);
    if (a < 0.0f) a += 360.0f;
    if (a >= 360.0f) a = 0.0f;  // rounding of tiny negatives
    return a;
}

Vec3 EulerAngles(Quat q) {
    // For R = Ry * Rx * Rz: m12 = -sin x, m10 = cos x sin z, m11 = cos x cos z,
    // m02 = sin y cos x, m22 = cos y cos x. Computed in double: asin is touchy near the poles.
    const double w = q.w, x = q.x, y = q.y, z = q.z;
    const double m12 = 2.0 * (y * z - w * x);
    double ex, ey, ez;
    if (std::abs(m12) < 0.999999) {
        const double m10 = 2.0 * (x * y + w * z);
        const double m11 = 1.0 - 2.0 * (x * x + z * z);
        const double m02 = 2.0 * (x * z + w * y);
        const double m22 = 1.0 - 2.0 * (x * x + y * y);
        ex = std::asin(-m12);
        ez = std::atan2(m10, m11);
        ey = std::atan2(m02, m22);
    } else {
        // Looking straight up or down: z is folded into y.
        const double m00 = 1.0 - 2.0 * (y * y + z * z);
        const double m20 = 2.0 * (x * z - w * y);
        ex = m12 < 0 ? Pi / 2.0 : -Pi / 2.0;
        ey = std::atan2(-m20, m00);
        ez = 0.0;
    }
    return {WrapAngle(static_cast<float>(ex * RadToDeg)), WrapAngle(static_cast<float>(ey * RadToDeg)),
            WrapAngle(static_cast<float>(ez * RadToDeg))};
}

Quat LookRotation(Vec3 forward, Vec3 up) {
    if (glm::dot(forward, forward) < 1e-12f) return QuatIdentity;
    Vec3 f = glm::normalize(forward);
    Vec3 r = glm::cross(up, f);
    if (glm::dot(r, r) < 1e-12f) r = glm::cross(std::abs(f.y) < 0.9f ? VecUp : VecRight, f);
    r = glm::normalize(r);
    Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns: right, up, forward
    return glm::normalize(glm::quat_cast(m));
}

float DeltaAngle(float from, float to) {
    float d = std::fmod(to - from, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

Quat Slerp(Quat a, Quat b, float t) {
    float cosTheta = glm::dot(a, b);
    if (cosTheta < 0.0f) {
        b = -b;
        cosTheta = -cosTheta;
    }
    if (cosTheta > 0.9995f) return glm::normalize(a + t * (b - a));
    const float theta = std::acos(std::min(cosTheta, 1.0f));
    const float s = std::sin(theta);
    return (std::sin((1.0f - t) * theta) / s) * a + (std::sin(t * theta) / s) * b;
}

float QuatAngle(Quat a, Quat b) {
    // 4 atan2(|a - b|, |a + b|) keeps its precision for nearly equal rotations, where acos does not.
    if (glm::dot(a, b) < 0.0f) b = -b;
    const glm::vec4 va(a.x, a.y, a.z, a.w), vb(b.x, b.y, b.z, b.w);
    return static_cast<float>(4.0 * std::atan2(glm::length(va - vb), glm::length(va + vb)) * RadToDeg);
}

Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
float Lerp(float a, float b, float t) { return a + (b - a) * t; }
float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
    if (smoothTime <= 0.0f) {
        velocity = 0.0f;
        return target;
    }
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * e;
    float result = target + (change + temp) * e;
    // Never pass the target.
    if ((target - current > 0.0f) == (result > target)) {
        result = target;
        velocity = 0.0f;
    }
    // Close to the target a step can be smaller than the float spacing there, and the value would
    // stall short of it for good; finish the approach instead.
    const float spacing = std::numeric_limits<float>::epsilon() *
                          std::max({std::abs(target), std::abs(current), std::numeric_limits<float>::min()});
    if (result == current && deltaTime > 0.0f && std::abs(change) * x <= 2.0f * spacing) {
        result = target;
        velocity = 0.0f;
    }
    return result;
}

bool Approximately(float a, float b) {
    return std::abs(a - b) <= std::max(1e-6f * std::max(std::abs(a), std::abs(b)), 1e-6f);
}

Mat4 TRS(Vec3 position, Quat rotation, Vec3 scale) {
    Mat4 m = glm::mat4_cast(rotation);
    m[0] *= scale.x;
    m[1] *= scale.y;
    m[2] *= scale.z;
    m[3] = Vec4(position, 1.0f);
    return m;
}

}  // namespace eng
