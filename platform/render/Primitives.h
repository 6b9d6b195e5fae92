#pragma once
#include "core/Math.h"
#include "render/Mesh.h"

// Builders of the primitive shapes a table scene is made of. Every shape is centred on the
// origin with y up; sizes are in world units; `segments` counts facets around a full turn unless
// a builder says otherwise. Parts combine with MeshData::Append.
namespace eng::Primitives {

MeshData Box(Vec3 size);
// A box whose edges and corners are rounded with `radius` (clamped to the smallest half size);
// `quarterSegments` facets per rounded quarter turn.
MeshData RoundedBox(Vec3 size, float radius, int quarterSegments = 4);
MeshData Sphere(float radius, int quarterSegments = 6);
// Along y; `height` includes both hemispherical ends.
MeshData Capsule(float radius, float height, int quarterSegments = 6);
// Along y, with flat caps.
MeshData Cylinder(float radius, float height, int segments = 24);
// A hollow cylinder along y whose ends are closed by flat rings.
MeshData CappedTube(float outerRadius, float innerRadius, float height, int segments = 24);
// Apex up, flat base down.
MeshData Cone(float radius, float height, int segments = 24);
// In the xz plane, facing up.
MeshData Plane(Vec2 size, int subdivisions = 1);
// Around the y axis.
MeshData Torus(float majorRadius, float minorRadius, int majorSegments = 32, int minorSegments = 16);

}  // namespace eng::Primitives
