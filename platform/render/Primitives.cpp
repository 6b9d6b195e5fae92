/*
 * Builds triangle meshes for simple solids by appending vertices and then triangles that index
 * them. Rounded boxes, spheres and capsules come from RoundedShape with different inner boxes;
 * cylinders and tubes are put together from AddSide and AddRing, and a cone closes its base with
 * AddRing. Those two can add to a mesh that already holds parts. Where a flat cap meets a side,
 * each has its own vertices, since their normals differ. Triangles run counter-clockwise seen from
 * the side their normals point to, and new ones must keep that order.
 */
#include "render/Primitives.h"

#include <algorithm>
#include <cmath>

namespace eng::Primitives {

namespace {

constexpr float Tau = 6.28318530718f;

std::uint32_t AddVertex(MeshData& mesh, Vec3 position, Vec3 normal, Vec2 uv) {
    mesh.vertices.push_back({position, normal, uv, Vec4(1.0f)});
    return static_cast<std::uint32_t>(mesh.vertices.size() - 1);
}

// Rounded shapes fold several grid points onto one spot; their zero-area triangles are left out.
void AddTriangleIfNotFlat(MeshData& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const Vec3 pa = mesh.vertices[a].position;
    const Vec3 n = glm::cross(mesh.vertices[b].position - pa, mesh.vertices[c].position - pa);
    // The cross product is twice the area, so a triangle is dropped when that is at most 1e-7. The
    // limit is absolute: a right angle with legs of 0.001 passes, one with legs of 0.0003 does
    // not.
    if (glm::dot(n, n) > 1e-14f) mesh.AddTriangle(a, b, c);
}

// The quad is split along a-c and each half is tested alone, so one that has collapsed to a
// triangle, as beside a pole or a disc centre, keeps its useful half.
void AddQuadIfNotFlat(MeshData& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    AddTriangleIfNotFlat(mesh, a, b, c);
    AddTriangleIfNotFlat(mesh, a, c, d);
}

// (cos, sin) of step k of s across a quarter turn, exact at both ends.
Vec2 QuarterTurn(int k, int s) {
    // In float, the cosine of a quarter turn does not come out as exactly 0, and octants that
    // share a direction must agree on it to the last bit.
    if (k == 0) return {1.0f, 0.0f};
    if (k == s) return {0.0f, 1.0f};
    const float angle = (Tau / 4.0f) * static_cast<float>(k) / static_cast<float>(s);
    return {std::cos(angle), std::sin(angle)};
}

// The set of points within `radius` of a box of half size `inner`: a sphere grid split into
// octants that are pushed out to the box corners. The quads spanning the gaps between octants
// form the flat faces and the straight parts of the edges.
MeshData RoundedShape(Vec3 inner, float radius, int quarterSegments) {
    const int s = std::max(quarterSegments, 1);
    // Each quadrant, and each half from pole to equator, has s + 1 grid lines, so neighbours own
    // separate copies of their shared boundary. With s = 4 that is 20 columns and 10 rows, or 200
    // vertices before the cap centres.
    const int columns = 4 * (s + 1);
    const int rows = 2 * (s + 1);
    MeshData mesh;
    for (int row = 0; row < rows; ++row) {
        const bool top = row > s;
        // Rows climb from the bottom pole to the top one: with s = 4, rows 0 to 4 run from pole to
        // equator and rows 5 to 9 from equator to pole. Rows 4 and 5 share a direction and differ
        // only in their corners.
        const Vec2 lat = QuarterTurn(top ? row - (s + 1) : s - row, s);  // (cos, sin) up from the equator
        const float sy = top ? 1.0f : -1.0f;
        for (int column = 0; column < columns; ++column) {
            const int quadrant = column / (s + 1);
            const Vec2 q = QuarterTurn(column % (s + 1), s);
            // Turned by whole quadrants exactly, so that neighbouring octants meet without slivers.
            const Vec2 lon = quadrant == 0 ? q : quadrant == 1 ? Vec2(-q.y, q.x) : quadrant == 2 ? -q : Vec2(q.y, -q.x);
            const float sx = (quadrant == 0 || quadrant == 3) ? 1.0f : -1.0f;
            const float sz = quadrant < 2 ? 1.0f : -1.0f;
            const Vec3 normal(lat.x * lon.x, top ? lat.y : -lat.y, lat.x * lon.y);
            const Vec3 corner(sx * inner.x, sy * inner.y, sz * inner.z);
            const Vec2 uv(static_cast<float>(column) / static_cast<float>(columns - 1),
                          static_cast<float>(row) / static_cast<float>(rows - 1));
            AddVertex(mesh, corner + normal * radius, normal, uv);
        }
    }
    // The column wraps, which joins the last quadrant to the first.
    auto at = [columns](int row, int column) { return static_cast<std::uint32_t>(row * columns + column % columns); };
    for (int row = 0; row + 1 < rows; ++row)
        for (int column = 0; column < columns; ++column)
            AddQuadIfNotFlat(mesh, at(row, column), at(row + 1, column), at(row + 1, column + 1), at(row, column + 1));
    // The flat top and bottom faces between the four pole points.
    const float capY = inner.y + radius;
    const std::uint32_t topCentre = AddVertex(mesh, {0.0f, capY, 0.0f}, VecUp, {0.5f, 1.0f});
    const std::uint32_t bottomCentre = AddVertex(mesh, {0.0f, -capY, 0.0f}, -VecUp, {0.5f, 0.0f});
    for (int column = 0; column < columns; ++column) {
        // Within a quadrant the pole points coincide, so just the triangles across the four gaps
        // can have any area; a sphere or capsule gets none.
        AddTriangleIfNotFlat(mesh, topCentre, at(rows - 1, column + 1), at(rows - 1, column));
        AddTriangleIfNotFlat(mesh, bottomCentre, at(0, column), at(0, column + 1));
    }
    return mesh;
}

Vec3 Around(float angle) { return {std::cos(angle), 0.0f, std::sin(angle)}; }

float Turn(int i, int segments) { return Tau * static_cast<float>(i) / static_cast<float>(segments); }

// A ring of side quads between two heights; `outward` picks the side that faces out.
void AddSide(MeshData& mesh, float radius, float bottom, float top, int segments, bool outward) {
    const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
    // One step more than there are segments: the last pair lies on the first but has u = 1, so the
    // texture does not run backwards across the closing quad.
    for (int i = 0; i <= segments; ++i) {
        const Vec3 dir = Around(Turn(i, segments));
        const Vec3 normal = outward ? dir : -dir;
        const float u = static_cast<float>(i) / static_cast<float>(segments);
        AddVertex(mesh, dir * radius + Vec3(0.0f, bottom, 0.0f), normal, {u, 0.0f});
        AddVertex(mesh, dir * radius + Vec3(0.0f, top, 0.0f), normal, {u, 1.0f});
    }
    for (int i = 0; i < segments; ++i) {
        const std::uint32_t a = base + 2 * i, d = a + 1, b = a + 2, c = a + 3;
        if (outward) {
            mesh.AddQuad(a, d, c, b);
        } else {
            mesh.AddQuad(a, b, c, d);
        }
    }
}

// A flat disc (inner radius 0) or ring at height y, facing up or down.
void AddRing(MeshData& mesh, float innerRadius, float outerRadius, float y, int segments, bool up) {
    const Vec3 normal = up ? VecUp : -VecUp;
    const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
    for (int i = 0; i <= segments; ++i) {
        const Vec3 dir = Around(Turn(i, segments));
        const Vec2 uvDir(dir.x * 0.5f, dir.z * 0.5f);
        // Texture coordinates are a view of the disc from above with its centre at 0.5. The outer
        // edge is 0.5 away from it, so in a ring of radii 1 and 2 the inner edge is 0.25 away.
        const float innerShare = outerRadius > 0.0f ? innerRadius / outerRadius : 0.0f;
        AddVertex(mesh, dir * innerRadius + Vec3(0.0f, y, 0.0f), normal, Vec2(0.5f) + uvDir * innerShare);
        AddVertex(mesh, dir * outerRadius + Vec3(0.0f, y, 0.0f), normal, Vec2(0.5f) + uvDir);
    }
    for (int i = 0; i < segments; ++i) {
        const std::uint32_t a = base + 2 * i, b = a + 1, c = a + 3, d = a + 2;
        if (up) {
            AddQuadIfNotFlat(mesh, a, d, c, b);
        } else {
            AddQuadIfNotFlat(mesh, a, b, c, d);
        }
    }
}

}  // namespace

MeshData Box(Vec3 size) {
    const Vec3 half = glm::abs(size) * 0.5f;
    MeshData mesh;
    const Vec3 normals[6] = {VecRight, -VecRight, VecUp, -VecUp, VecForward, -VecForward};
    for (const Vec3& n : normals) {
        // u and v span the face with cross(u, v) = n.
        const Vec3 up = std::abs(n.y) > 0.5f ? VecForward : VecUp;
        // These vectors lie along the axes, so each dot product picks one half size. A 2 by 4 by 6
        // box has half sizes 1, 2 and 3: its faces across y have centres 2 from the origin and
        // reach 1 along x and 3 along z.
        const Vec3 u = glm::cross(up, n) * glm::dot(glm::abs(glm::cross(up, n)), half);
        const Vec3 v = up * glm::dot(glm::abs(up), half);
        const Vec3 centre = n * glm::dot(glm::abs(n), half);
        const std::uint32_t a = AddVertex(mesh, centre - u - v, n, {0.0f, 0.0f});
        const std::uint32_t b = AddVertex(mesh, centre + u - v, n, {1.0f, 0.0f});
        const std::uint32_t c = AddVertex(mesh, centre + u + v, n, {1.0f, 1.0f});
        const std::uint32_t d = AddVertex(mesh, centre - u + v, n, {0.0f, 1.0f});
        mesh.AddQuad(a, b, c, d);
    }
    return mesh;
}

MeshData RoundedBox(Vec3 size, float radius, int quarterSegments) {
    const Vec3 half = glm::abs(size) * 0.5f;
    // The inner box gives up what the radius adds, so the outside keeps its size. Size (2, 1, 4)
    // with radius 0.8 is clamped to 0.5 and leaves an inner half size of (0.5, 0, 1.5).
    radius = std::clamp(radius, 0.0f, std::min({half.x, half.y, half.z}));
    return RoundedShape(half - Vec3(radius), radius, quarterSegments);
}

MeshData Sphere(float radius, int quarterSegments) {
    return RoundedShape(Vec3(0.0f), std::abs(radius), quarterSegments);
}

MeshData Capsule(float radius, float height, int quarterSegments) {
    radius = std::abs(radius);
    // Height 2 with radius 0.5 leaves an inner half height of 0.5. A height below twice the radius
    // gives a plain sphere, which is taller than the height passed in.
    return RoundedShape({0.0f, std::max(std::abs(height) * 0.5f - radius, 0.0f), 0.0f}, radius, quarterSegments);
}

MeshData Cylinder(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    const float h = std::abs(height) * 0.5f;
    MeshData mesh;
    AddSide(mesh, radius, -h, h, segments, true);
    AddRing(mesh, 0.0f, radius, h, segments, true);
    AddRing(mesh, 0.0f, radius, -h, segments, false);
    return mesh;
}

MeshData CappedTube(float outerRadius, float innerRadius, float height, int segments) {
    segments = std::max(segments, 3);
    // std::clamp needs a lower bound no greater than the upper one, so outerRadius must not be
    // negative. An inner radius beyond the outer one is pulled back to it.
    innerRadius = std::clamp(innerRadius, 0.0f, outerRadius);
    const float h = std::abs(height) * 0.5f;
    MeshData mesh;
    AddSide(mesh, outerRadius, -h, h, segments, true);
    AddSide(mesh, innerRadius, -h, h, segments, false);
    AddRing(mesh, innerRadius, outerRadius, h, segments, true);
    AddRing(mesh, innerRadius, outerRadius, -h, segments, false);
    return mesh;
}

MeshData Cone(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    const float h = std::abs(height);
    MeshData mesh;
    const Vec3 apex(0.0f, h * 0.5f, 0.0f);
    for (int i = 0; i < segments; ++i) {
        const float a0 = Turn(i, segments), a1 = Turn(i + 1, segments), mid = 0.5f * (a0 + a1);
        // Perpendicular to the slope: with radius 3 and height 4 the normal is 0.8 outward and 0.6
        // up. Radius and height must not both be zero, as that leaves no length to normalise.
        auto slantNormal = [&](float angle) { return glm::normalize(Around(angle) * h + Vec3(0.0f, radius, 0.0f)); };
        const float u0 = static_cast<float>(i) / static_cast<float>(segments);
        const float u1 = static_cast<float>(i + 1) / static_cast<float>(segments);
        const std::uint32_t b0 = AddVertex(mesh, Around(a0) * radius - apex, slantNormal(a0), {u0, 0.0f});
        // The tip is repeated for each facet, because no single normal suits every direction
        // there; each copy takes the one at the middle of its facet.
        const std::uint32_t top = AddVertex(mesh, apex, slantNormal(mid), {0.5f * (u0 + u1), 1.0f});
        const std::uint32_t b1 = AddVertex(mesh, Around(a1) * radius - apex, slantNormal(a1), {u1, 0.0f});
        mesh.AddTriangle(b0, top, b1);
    }
    AddRing(mesh, 0.0f, radius, -h * 0.5f, segments, false);
    return mesh;
}

MeshData Plane(Vec2 size, int subdivisions) {
    // n quads along a side need n + 1 grid points, so n = 2 makes 9 vertices and 4 quads.
    const int n = std::max(subdivisions, 1);
    MeshData mesh;
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i) {
            const Vec2 uv(static_cast<float>(i) / static_cast<float>(n), static_cast<float>(j) / static_cast<float>(n));
            AddVertex(mesh, {(uv.x - 0.5f) * size.x, 0.0f, (uv.y - 0.5f) * size.y}, VecUp, uv);
        }
    auto at = [n](int i, int j) { return static_cast<std::uint32_t>(j * (n + 1) + i); };
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) mesh.AddQuad(at(i, j), at(i, j + 1), at(i + 1, j + 1), at(i + 1, j));
    return mesh;
}

MeshData Torus(float majorRadius, float minorRadius, int majorSegments, int minorSegments) {
    majorSegments = std::max(majorSegments, 3);
    minorSegments = std::max(minorSegments, 3);
    MeshData mesh;
    for (int i = 0; i <= majorSegments; ++i) {
        const Vec3 ring = Around(Turn(i, majorSegments));
        for (int j = 0; j <= minorSegments; ++j) {
            const float tube = Turn(j, minorSegments);
            // Points away from the axis at tube angle 0 and straight up after a quarter turn. The
            // same unit vector also places the vertex on the tube.
            const Vec3 normal = ring * std::cos(tube) + VecUp * std::sin(tube);
            const Vec2 uv(static_cast<float>(i) / static_cast<float>(majorSegments),
                          static_cast<float>(j) / static_cast<float>(minorSegments));
            AddVertex(mesh, ring * majorRadius + normal * minorRadius, normal, uv);
        }
    }
    auto at = [minorSegments](int i, int j) { return static_cast<std::uint32_t>(i * (minorSegments + 1) + j); };
    // Both seams have duplicate vertices, so i + 1 and j + 1 need no wrapping.
    for (int i = 0; i < majorSegments; ++i)
        for (int j = 0; j < minorSegments; ++j) mesh.AddQuad(at(i, j), at(i, j + 1), at(i + 1, j + 1), at(i + 1, j));
    return mesh;
}

}  // namespace eng::Primitives
