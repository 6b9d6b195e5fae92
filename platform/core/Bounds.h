#pragma once
#include "core/Math.h"

namespace eng {

// An axis-aligned box given by its centre and half size.
struct Bounds {
    Vec3 center{0.0f};
    Vec3 extents{0.0f};

    Bounds() = default;
    Bounds(Vec3 centre, Vec3 size) : center(centre), extents(size * 0.5f) {}
    static Bounds FromMinMax(Vec3 min, Vec3 max) { return Bounds((min + max) * 0.5f, max - min); }

    Vec3 Size() const { return extents * 2.0f; }
    Vec3 Min() const { return center - extents; }
    Vec3 Max() const { return center + extents; }

    // Grows the box to enclose a point or another box.
    void Encapsulate(Vec3 point);
    void Encapsulate(const Bounds& other);
    void Expand(float amount) { extents += Vec3(amount * 0.5f); }

    bool Contains(Vec3 point) const;
    bool Intersects(const Bounds& other) const;

    // The axis-aligned box enclosing this box after a transformation.
    Bounds Transformed(const Mat4& matrix) const;
};

}  // namespace eng
