#include "physics/ColliderShape.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace eng {

namespace {

constexpr float Infinity = std::numeric_limits<float>::infinity();

// Ray against a box of half size e centred on the origin (all in the box's frame). Returns the
// entry distance and outward normal; fails when the ray starts inside or misses.
bool RayBox(Vec3 ro, Vec3 rd, Vec3 e, float& t, Vec3& normal) {
    float near = -Infinity, far = Infinity;
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(rd[i]) < 1e-12f) {
            if (std::abs(ro[i]) > e[i]) return false;
            continue;
        }
        float t1 = (-e[i] - ro[i]) / rd[i], t2 = (e[i] - ro[i]) / rd[i];
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > near) {
            near = t1;
            axis = i;
        }
        far = std::min(far, t2);
    }
    if (axis < 0 || near > far || near < 0.0f) return false;
    t = near;
    normal = Vec3(0.0f);
    normal[axis] = rd[axis] > 0.0f ? -1.0f : 1.0f;
    return true;
}

// Distance from a point to a box of half size e centred on the origin; negative inside.
float BoxDistance(Vec3 p, Vec3 e) {
    const Vec3 q = glm::abs(p) - e;
    return glm::length(glm::max(q, Vec3(0.0f))) + std::min(std::max(q.x, std::max(q.y, q.z)), 0.0f);
}

// Ray against the set of points within r of a box of half size e (a box with rounded edges and
// corners), in the box's frame; rd has unit length. Returns the entry distance or -1.
float RayRoundedBox(Vec3 ro, Vec3 rd, Vec3 e, float r) {
    if (BoxDistance(ro, e) <= r) return -1.0f;  // starts inside
    // Entry into the box grown by r on every side.
    float near = -Infinity, far = Infinity;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(rd[i]) < 1e-12f) {
            if (std::abs(ro[i]) > e[i] + r) return -1.0f;
            continue;
        }
        float t1 = (-e[i] - r - ro[i]) / rd[i], t2 = (e[i] + r - ro[i]) / rd[i];
        if (t1 > t2) std::swap(t1, t2);
        near = std::max(near, t1);
        far = std::min(far, t2);
    }
    if (near > far || far < 0.0f) return -1.0f;
    const float start = std::max(near, 0.0f);
    Vec3 pos = ro + rd * start;
    // Entering through a face's flat part: at most one coordinate lies beyond the inner box.
    int beyond = 0;
    for (int i = 0; i < 3; ++i) beyond += std::abs(pos[i]) > e[i] ? 1 : 0;
    if (near >= 0.0f && beyond <= 1) return near;
    // Otherwise the ray meets the rounded part first: the corner sphere or one of the three edge
    // cylinders of the corner nearest the entry point. Mirror that corner to +++.
    const Vec3 s(pos.x >= 0.0f ? 1.0f : -1.0f, pos.y >= 0.0f ? 1.0f : -1.0f, pos.z >= 0.0f ? 1.0f : -1.0f);
    ro *= s;
    rd *= s;
    const Vec3 oc = ro - e;
    float best = Infinity;
    {
        const float b = glm::dot(oc, rd), c = glm::dot(oc, oc) - r * r, h = b * b - c;
        if (h >= 0.0f) {
            const float t = -b - std::sqrt(h);
            if (t >= 0.0f) best = t;
        }
    }
    for (int k = 0; k < 3; ++k) {
        const int i = (k + 1) % 3, j = (k + 2) % 3;
        const float a = rd[i] * rd[i] + rd[j] * rd[j];
        if (a < 1e-12f) continue;
        const float b = oc[i] * rd[i] + oc[j] * rd[j];
        const float c = oc[i] * oc[i] + oc[j] * oc[j] - r * r;
        const float h = b * b - a * c;
        if (h < 0.0f) continue;
        const float t = (-b - std::sqrt(h)) / a;
        if (t >= 0.0f && t < best && std::abs(ro[k] + rd[k] * t) <= e[k]) best = t;
    }
    return best < Infinity ? best : -1.0f;
}

}  // namespace

Bounds ColliderShape::WorldBounds() const {
    if (kind == Kind::Sphere) return Bounds(center, Vec3(radius * 2.0f));
    const glm::mat3 m = glm::mat3_cast(rotation);
    Vec3 half(0.0f);
    for (int axis = 0; axis < 3; ++axis) half += glm::abs(m[axis]) * halfExtents[axis];
    return Bounds(center, half * 2.0f);
}

bool ColliderShape::Sweep(const Ray& ray, float sweepRadius, float maxDistance, ShapeHit& hit) const {
    if (kind == Kind::Sphere) {
        const Vec3 oc = ray.origin - center;
        const float reach = radius + sweepRadius;
        const float b = glm::dot(oc, ray.direction), c = glm::dot(oc, oc) - reach * reach;
        if (c <= 0.0f) return false;  // starts inside
        const float h = b * b - c;
        if (h < 0.0f) return false;
        const float t = -b - std::sqrt(h);
        if (t < 0.0f || t > maxDistance) return false;
        const Vec3 toSweep = ray.GetPoint(t) - center;
        hit.distance = t;
        hit.normal = glm::length(toSweep) > 0.0f ? glm::normalize(toSweep) : -ray.direction;
        hit.point = center + hit.normal * radius;
        return true;
    }
    const Quat inverse = glm::inverse(rotation);
    const Vec3 ro = inverse * (ray.origin - center);
    const Vec3 rd = inverse * ray.direction;
    float t = 0.0f;
    Vec3 localPoint, localNormal;
    if (sweepRadius <= 0.0f) {
        if (!RayBox(ro, rd, halfExtents, t, localNormal)) return false;
        localPoint = ro + rd * t;
    } else {
        t = RayRoundedBox(ro, rd, halfExtents, sweepRadius);
        if (t < 0.0f) return false;
        const Vec3 sphereCentre = ro + rd * t;
        localPoint = glm::clamp(sphereCentre, -halfExtents, halfExtents);
        const Vec3 out = sphereCentre - localPoint;
        localNormal = glm::length(out) > 0.0f ? glm::normalize(out) : -rd;
    }
    if (t > maxDistance) return false;
    hit.distance = t;
    hit.point = center + rotation * localPoint;
    hit.normal = rotation * localNormal;
    return true;
}

float ColliderShape::SignedDistance(Vec3 point, Vec3& normal) const {
    if (kind == Kind::Sphere) {
        const Vec3 d = point - center;
        const float length = glm::length(d);
        normal = length > 1e-9f ? d / length : VecUp;
        return length - radius;
    }
    const Vec3 p = glm::inverse(rotation) * (point - center);
    const Vec3 q = glm::clamp(p, -halfExtents, halfExtents);
    if (q != p) {
        const Vec3 out = p - q;
        const float length = glm::length(out);
        normal = rotation * (out / length);
        return length;
    }
    // Inside: out through the nearest face.
    int axis = 0;
    float depth = halfExtents.x - std::abs(p.x);
    for (int i = 1; i < 3; ++i) {
        const float d = halfExtents[i] - std::abs(p[i]);
        if (d < depth) {
            depth = d;
            axis = i;
        }
    }
    Vec3 local(0.0f);
    local[axis] = p[axis] >= 0.0f ? 1.0f : -1.0f;
    normal = rotation * local;
    return -depth;
}

}  // namespace eng
