#include "core/Bounds.h"

namespace eng {

void Bounds::Encapsulate(Vec3 point) { *this = FromMinMax(glm::min(Min(), point), glm::max(Max(), point)); }

void Bounds::Encapsulate(const Bounds& other) {
    *this = FromMinMax(glm::min(Min(), other.Min()), glm::max(Max(), other.Max()));
}

bool Bounds::Contains(Vec3 point) const {
    const Vec3 d = glm::abs(point - center);
    return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
}

bool Bounds::Intersects(const Bounds& other) const {
    const Vec3 d = glm::abs(other.center - center);
    const Vec3 reach = extents + other.extents;
    return d.x <= reach.x && d.y <= reach.y && d.z <= reach.z;
}

Bounds Bounds::Transformed(const Mat4& m) const {
    // The new half size along each world axis is the sum of the absolute projections of the
    // transformed local axes, which encloses all eight corners exactly.
    const Vec3 centre = Vec3(m * Vec4(center, 1.0f));
    Vec3 half(0.0f);
    for (int axis = 0; axis < 3; ++axis) half += glm::abs(Vec3(m[axis])) * extents[axis];
    Bounds result;
    result.center = centre;
    result.extents = half;
    return result;
}

}  // namespace eng
