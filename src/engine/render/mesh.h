// Procedural meshes: the vertex data a renderer uploads, generators of the basic shapes, and
// composites of several placed shapes merged into one mesh.
//
// Every generator centres its shape on the origin with y up. Triangles wind counter-clockwise
// about their outward normal (cross(b - a, c - a) points out of the shape). Because the world's
// x right / y up / z forward axes are left-handed as displayed, front faces show clockwise on
// screen: a GL renderer sets glFrontFace(GL_CW) to cull back faces.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/bounds.h"
#include "engine/scene/field_codec.h"

namespace engine {

struct MeshData {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;      // unit length, one per position
    std::vector<Vec2> uvs;          // one per position
    std::vector<Color> colors;      // empty, or one per position
    std::vector<uint32_t> indices;  // three per triangle
    Bounds bounds;

    size_t VertexCount() const { return positions.size(); }
    size_t TriangleCount() const { return indices.size() / 3; }
    void RecalculateBounds();
};

// Default segment counts keep a phone's vertex budget in mind.
MeshData MakeBox(const Vec3& size);
MeshData MakeSphere(float radius, int longitudeSegments = 24, int latitudeSegments = 16);
MeshData MakeCylinder(float radius, float height, int segments = 24);
// `height` is the full length, caps included (at least 2 * radius); `rings` per hemisphere.
MeshData MakeCapsule(float radius, float height, int segments = 24, int rings = 6);
// Base at -height / 2, tip at +height / 2.
MeshData MakeCone(float radius, float height, int segments = 24);
// In the xz plane facing +y, `size` = (x, z), subdivided into a grid (water surfaces).
MeshData MakePlane(const Vec2& size, int xSegments = 1, int zSegments = 1);
// A gem: tips at ±size / 2 on each axis, flat faces.
MeshData MakeOctahedron(const Vec3& size);
// A ring lying in the xz plane around +y (a buoy ring).
MeshData MakeTorus(float majorRadius, float minorRadius, int majorSegments = 24,
                   int minorSegments = 12);

// One part of a composite mesh. `size` is the bounding box of the part before it is placed:
//   box, octahedron: width, height, depth     sphere: diameters (unequal ones give an ellipsoid)
//   cylinder, cone, capsule: x / z diameters, y height       plane: x and z (y ignored)
//   torus: x / z outer diameters, y tube thickness
// `segments` / `rings` of 0 take the generator's defaults (plane: x and z subdivisions).
struct MeshShape {
    std::string shape = "box";
    Vec3 size{1.0f};
    int segments = 0;
    int rings = 0;
    Vec3 position{0.0f};
    Vec3 rotation{0.0f};  // Euler degrees
    Vec3 scale{1.0f};
    Color color;  // vertex colour of this part (multiplies the material colour)

    // Parts in code read as one line: MeshShape::Of("capsule", {0.2f, 0.6f, 0.2f}).Segmented(12, 4)
    static MeshShape Of(std::string_view shape, const Vec3& size) {
        MeshShape s;
        s.shape = std::string(shape);
        s.size = size;
        return s;
    }
    MeshShape Segmented(int segmentCount, int ringCount) const {
        MeshShape s = *this;
        s.segments = segmentCount;
        s.rings = ringCount;
        return s;
    }
    MeshShape Placed(const Vec3& at, const Vec3& eulerDegrees = Vec3(0.0f)) const {
        MeshShape s = *this;
        s.position = at;
        s.rotation = eulerDegrees;
        return s;
    }

    friend bool operator==(const MeshShape&, const MeshShape&) = default;
};

std::span<const std::string_view> MeshShapeNames();
bool IsMeshShapeName(std::string_view name);

// The part alone, placed by its position / rotation / scale (an unknown shape gives no triangles).
MeshData BuildMesh(const MeshShape& shape);
// Every part merged into one mesh. Vertex colours are filled only when some part is not white.
MeshData BuildMesh(std::span<const MeshShape> shapes);

// Appends `part` carried by `transform`: normals follow it and a mirroring transform keeps the
// winding outward. When only one side has vertex colours the other side's vertices get white.
void AppendMesh(MeshData& into, const MeshData& part, const Mat4& transform);

template <>
struct FieldCodec<MeshShape> {
    static constexpr const char* TYPE = "meshShape";
    static Json Save(const MeshShape& shape, const FieldSaveContext& ctx);
    static bool Load(MeshShape& shape, const Json& j, FieldLoadContext& ctx);
};

}  // namespace engine
