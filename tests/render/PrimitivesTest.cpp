/*
 * Checks the generated meshes by geometry instead of by stored vertex lists. Shapes go through two
 * helpers: ExpectWellFormed tests structure and winding triangle by triangle, and SignedVolume
 * reduces a closed mesh to one number that can be compared with the textbook formula. The later
 * tests cover combining parts, first inside one MeshData through Append, then as separate
 * sub-meshes of a Mesh asset. Only that last test needs the engine fixture; the others work on
 * plain data.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "EngineTest.h"
#include "ExpectVec.h"
#include "render/Mesh.h"
#include "render/Primitives.h"

using namespace eng;

namespace {

constexpr float Pi = 3.14159265f;

// Enclosed volume by the divergence theorem: positive only when every triangle winds outward.
float SignedVolume(const MeshData& mesh) {
    // Each term is the signed volume of the tetrahedron between the origin and one triangle. On a
    // closed surface the parts outside the solid cancel, so the origin may lie anywhere. The sum
    // is kept in double because many small terms of both signs are added.
    double volume = 0.0;
    for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
        const Vec3 a = mesh.vertices[mesh.indices[i]].position;
        const Vec3 b = mesh.vertices[mesh.indices[i + 1]].position;
        const Vec3 c = mesh.vertices[mesh.indices[i + 2]].position;
        volume += glm::dot(a, glm::cross(b, c)) / 6.0;
    }
    return static_cast<float>(volume);
}

// Every index is in range, every normal has unit length, and each triangle's face agrees with
// the normals of its corners.
void ExpectWellFormed(const MeshData& mesh, const char* name) {
    ASSERT_FALSE(mesh.indices.empty()) << name;
    ASSERT_EQ(mesh.indices.size() % 3, 0u) << name;
    // The range check has to come before the triangle loop, which uses these indices to read
    // vertices.
    for (std::uint32_t index : mesh.indices) ASSERT_LT(index, mesh.vertices.size()) << name;
    for (const MeshVertex& v : mesh.vertices) ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-4f) << name;
    for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
        const MeshVertex& a = mesh.vertices[mesh.indices[i]];
        const MeshVertex& b = mesh.vertices[mesh.indices[i + 1]];
        const MeshVertex& c = mesh.vertices[mesh.indices[i + 2]];
        const Vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        // The cross product is twice the triangle's area, so zero length means a collapsed
        // triangle, whose winding could not be judged below.
        ASSERT_GT(glm::length(face), 0.0f) << name << " triangle " << i / 3 << " is flat";
        for (const MeshVertex* v : {&a, &b, &c})
            ASSERT_GT(glm::dot(face, v->normal), 0.0f) << name << " triangle " << i / 3 << " winds inward";
    }
}

class MeshTest : public EngineTest {};

}  // namespace

TEST(PrimitivesTest, ShapesAreClosedOutwardAndTheRightSize) {
    struct Case {
        const char* name;
        MeshData mesh;
        Vec3 size;
        float volume;
        float tolerance;  // share of the volume the facets may lose
    };
    // A box with rounded edges is its inner box grown by the radius: slabs, quarter cylinders and
    // eighth spheres.
    const float a = 1.6f, b = 0.6f, c = 0.6f, r = 0.2f;
    // With these numbers: 0.576 + 0.912 + 0.352 + 0.034, about 1.873, against 2 for the
    // sharp-edged box.
    const float roundedBoxVolume =
        a * b * c + 2.0f * r * (a * b + b * c + c * a) + Pi * r * r * (a + b + c) + 4.0f / 3.0f * Pi * r * r * r;
    // Outer disc minus hole, times the height: Pi * (0.25 - 0.09) * 2, about 1.005.
    const float tubeVolume = Pi * (0.5f * 0.5f - 0.3f * 0.3f) * 2.0f;
    const Case cases[] = {
        {"box", Primitives::Box({1, 2, 3}), {1, 2, 3}, 6.0f, 1e-5f},
        {"rounded box", Primitives::RoundedBox({2, 1, 1}, 0.2f, 8), {2, 1, 1}, roundedBoxVolume, 0.003f},
        {"sphere", Primitives::Sphere(0.5f, 12), Vec3(1.0f), 4.0f / 3.0f * Pi * 0.125f, 0.01f},
        {"capsule", Primitives::Capsule(0.5f, 3.0f, 12), {1, 3, 1}, Pi * 0.25f * 2.0f + 4.0f / 3.0f * Pi * 0.125f, 0.01f},
        {"cylinder", Primitives::Cylinder(0.5f, 2.0f, 64), {1, 2, 1}, Pi * 0.25f * 2.0f, 0.005f},
        {"capped tube", Primitives::CappedTube(0.5f, 0.3f, 2.0f, 64), {1, 2, 1}, tubeVolume, 0.005f},
        {"cone", Primitives::Cone(0.5f, 1.5f, 64), {1, 1.5f, 1}, Pi * 0.25f * 1.5f / 3.0f, 0.005f},
        {"torus", Primitives::Torus(1.0f, 0.25f, 64, 32), {2.5f, 0.5f, 2.5f}, 2.0f * Pi * Pi * 1.0f * 0.0625f, 0.01f},
    };
    for (const Case& shape : cases) {
        ExpectWellFormed(shape.mesh, shape.name);
        const Bounds bounds = shape.mesh.ComputeBounds();
        ExpectVecNear(bounds.center, Vec3(0.0f), 1e-4f);
        ExpectVecNear(bounds.Size(), shape.size, 1e-3f);
        // The tolerance is relative because flat facets cut inside the curve. A regular 64-gon
        // inscribed in a circle covers about 0.16% less area, well within the 0.5% given to the
        // cylinder.
        EXPECT_NEAR(SignedVolume(shape.mesh), shape.volume, shape.volume * shape.tolerance) << shape.name;
    }
}

TEST(PrimitivesTest, PlaneFacesUp) {
    const MeshData plane = Primitives::Plane({4, 2}, 3);
    ExpectWellFormed(plane, "plane");
    // Three cells per side need 4 * 4 vertices, and each of the 9 cells takes two triangles, so 6
    // indices.
    EXPECT_EQ(plane.vertices.size(), 16u);
    EXPECT_EQ(plane.indices.size(), 3u * 3u * 6u);
    ExpectVecNear(plane.ComputeBounds().Size(), {4, 0, 2});
    for (const MeshVertex& v : plane.vertices) EXPECT_EQ(v.normal, VecUp);
}

TEST(PrimitivesTest, AppendedPartsArePlacedTintedAndKeepTheirWinding) {
    MeshData gun;
    // The quarter turn about Y lays the box's length of 4 along X, so it spans x -2 to 2 and z 1.5
    // to 2.5.
    gun.Append(Primitives::Box({1, 1, 1}), TRS({0, 0, 2}, Euler(0, 90, 0), {1, 1, 4}), {0.5f, 0.5f, 0.5f, 1});
    // A negative scale on one axis reverses triangle winding, so Append has to turn the triangles
    // back for the checks below to pass.
    gun.Append(Primitives::Cylinder(0.5f, 1.0f), TRS({0, 3, 0}, QuatIdentity, {-1, 1, 1}));  // mirrored
    ExpectWellFormed(gun, "combined");
    const Bounds b = gun.ComputeBounds();
    ExpectVecNear(b.Min(), {-2.0f, -0.5f, -0.5f}, 1e-3f);
    ExpectVecNear(b.Max(), {2.0f, 3.5f, 2.5f}, 1e-3f);
    EXPECT_EQ(gun.vertices.front().color, Vec4(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(gun.vertices.back().color, Vec4(1.0f));
    EXPECT_NEAR(SignedVolume(gun), 4.0f + Pi * 0.25f, 0.02f);
}

TEST_F(MeshTest, KeepsOneIndexRangePerPart) {
    const MeshData box = Primitives::Box(Vec3(1.0f));
    MeshData barrel;
    barrel.Append(Primitives::Cylinder(0.1f, 1.0f, 12), TRS({0, 0, 1}, Euler(90, 0, 0), Vec3(1.0f)));
    Mesh* mesh = Mesh::Create("Gun", {box, barrel});
    ASSERT_EQ(mesh->SubMeshCount(), 2);
    EXPECT_EQ(mesh->SubMeshes()[0].indexStart, 0u);
    EXPECT_EQ(mesh->SubMeshes()[0].indexCount, box.indices.size());
    EXPECT_EQ(mesh->SubMeshes()[1].indexStart, box.indices.size());
    EXPECT_EQ(mesh->SubMeshes()[1].indexCount, barrel.indices.size());
    EXPECT_EQ(mesh->Vertices().size(), box.vertices.size() + barrel.vertices.size());
    // Second part's indices point at its own vertices.
    for (std::uint32_t i = 0; i < mesh->SubMeshes()[1].indexCount; ++i)
        EXPECT_GE(mesh->Indices()[box.indices.size() + i], box.vertices.size());
    // X and Y come from the box; Z comes from the barrel, which is 1 long, turned along Z and
    // centred at 1, so it ends at 1.5.
    ExpectVecNear(mesh->LocalBounds().Max(), {0.5f, 0.5f, 1.5f}, 1e-4f);
}
