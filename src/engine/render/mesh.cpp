// Shape generators and mesh merging.
#include "engine/render/mesh.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/render/struct_fields.h"

namespace engine {

namespace {

// Turns shape descriptions into vertex and index data. BuildMesh has each part made by a
// generator, then AppendMesh bakes the part's sizing and placement into its vertices and joins it
// to the result. Most generators describe a surface as a function of column and row that AddGrid
// samples, and their triangles pass through AddTriangle, which drops collapsed ones. The order of
// corners decides which way a face looks, so AppendMesh has to reverse it under a mirroring
// transform.
constexpr int MAX_SEGMENTS = 256;
constexpr std::array<std::string_view, 8> SHAPE_NAMES = {"box",  "sphere", "cylinder",   "capsule",
                                                         "cone", "plane",  "octahedron", "torus"};

// A request of zero or less takes the fallback, and the clamp comes last: with a minimum of 3, a
// request for 2 gives 3 and one for 1000 gives 256.
int Segments(int requested, int fallback, int minimum) {
    return std::clamp(requested > 0 ? requested : fallback, minimum, MAX_SEGMENTS);
}

// The corners must already be in `m`. A dropped triangle leaves its vertices behind, so a mesh can
// hold vertices that no index uses, such as the first one in a sphere's pole row.
void AddTriangle(MeshData& m, uint32_t a, uint32_t b, uint32_t c) {
    const Vec3 &pa = m.positions[a], &pb = m.positions[b], &pc = m.positions[c];
    // Rows that meet in one point (poles, the cone's tip, the two equators of a capsule with no
    // straight part) give triangles with two corners on the same point. They are told by the
    // corners, not by an area: the cross product of two equal edges is zero only where the
    // compiler does not fuse its multiply and subtract, and otherwise a rounding error of
    // either sign, which would keep the triangle facing a random way.
    if (pa == pb || pb == pc || pc == pa) return;
    // Needles whose corners only nearly meet. Products of two floats are exact in double, so
    // the cross product below is the same whether or not the compiler fuses it.
    const glm::dvec3 e1(pb - pa), e2(pc - pa);
    // Both sides grow with the square of the shape's scale, so tiny and huge meshes are judged
    // alike. Two unit edges at a right angle compare 1 with 2e-9 and stay.
    if (glm::length(glm::cross(e1, e2)) <= 1e-9 * (glm::dot(e1, e1) + glm::dot(e2, e2))) return;
    m.indices.insert(m.indices.end(), {a, b, c});
}

struct GridVertex {
    Vec3 position;
    Vec3 normal;
    Vec2 uv;
};

// A (columns + 1) x (rows + 1) vertex grid; `at(column, row)` must make cross(d/dcolumn,
// d/drow) point out of the shape, which fixes the winding.
template <class F>
void AddGrid(MeshData& m, int columns, int rows, F&& at) {
    // Indices are offset by the vertices already present, so several grids can share one mesh, as
    // the six faces of a box do.
    const auto base = static_cast<uint32_t>(m.positions.size());
    // On a closed shape the last column repeats the first one's positions but carries u = 1;
    // sharing vertices there would run the texture backwards across the final segment.
    for (int r = 0; r <= rows; ++r) {
        for (int c = 0; c <= columns; ++c) {
            const GridVertex v = at(c, r);
            m.positions.push_back(v.position);
            const float length = glm::length(v.normal);
            // A zero normal cannot be divided by its length; a cone with neither radius nor height
            // produces one.
            m.normals.push_back(length > 0 ? v.normal / length : Vec3(0, 1, 0));
            m.uvs.push_back(v.uv);
        }
    }
    const auto stride = static_cast<uint32_t>(columns + 1);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            // With 3 columns the stride is 4, so cell (1, 1) of a first grid has a = 5, right = 6,
            // below = 9 and diagonal = 10.
            const uint32_t a = base + static_cast<uint32_t>(r) * stride + static_cast<uint32_t>(c);
            const uint32_t right = a + 1, below = a + stride, diagonal = below + 1;
            // Both triangles turn from the column direction towards the row direction, so they
            // face the same way and share the edge from right to below.
            AddTriangle(m, a, right, below);
            AddTriangle(m, right, diagonal, below);
        }
    }
}

// A flat disc at height y facing up (+1) or down (-1), as a fan around its centre.
void AddDisc(MeshData& m, float radius, float y, float facing, int segments) {
    // The disc brings its own rim vertices because its normals are vertical, while those of the
    // wall it closes are not.
    const auto centre = static_cast<uint32_t>(m.positions.size());
    const Vec3 normal(0, facing, 0);
    m.positions.push_back({0, y, 0});
    m.normals.push_back(normal);
    m.uvs.push_back({0.5f, 0.5f});
    // The first rim point is stored again at the end, so the last triangle can use p + 1 without
    // wrapping round.
    for (int i = 0; i <= segments; ++i) {
        const float phi = 2 * PI * static_cast<float>(i) / static_cast<float>(segments);
        m.positions.push_back({radius * std::cos(phi), y, radius * std::sin(phi)});
        m.normals.push_back(normal);
        m.uvs.push_back({0.5f + 0.5f * std::cos(phi), 0.5f + 0.5f * std::sin(phi)});
    }
    for (int i = 0; i < segments; ++i) {
        const uint32_t p = centre + 1 + static_cast<uint32_t>(i);
        // The rim runs from +x towards +z, and cross(x, z) is -y, so the upward disc takes its rim
        // points in reverse.
        if (facing > 0)
            AddTriangle(m, centre, p + 1, p);
        else
            AddTriangle(m, centre, p, p + 1);
    }
}

float Fraction(int i, int n) { return static_cast<float>(i) / static_cast<float>(n); }

// Polar angle of row `r` of `rows`, exact at the poles so their vertices coincide.
void PolarAngle(int r, int rows, float& sinTheta, float& cosTheta) {
    // In float, sin(PI) is not exactly zero; the bottom pole would become a tiny ring of different
    // points and slip past the equality test in AddTriangle.
    if (r == 0 || r == rows) {
        sinTheta = 0;
        cosTheta = r == 0 ? 1.0f : -1.0f;
        return;
    }
    const float theta = PI * Fraction(r, rows);
    sinTheta = std::sin(theta);
    cosTheta = std::cos(theta);
}

MeshData Finish(MeshData m) {
    m.RecalculateBounds();
    return m;
}

// The part before its own placement, sized as MeshShape documents.
MeshData PartMesh(const MeshShape& s, Mat4& sizing) {
    const Vec3& size = s.size;
    // `sizing` carries the stretch that the generator's arguments cannot express. It stays the
    // identity for the box, plane and octahedron, which are built at their final size.
    sizing = Mat4(1.0f);
    // Capsule and torus are built round from size.x and then stretched in z: x = 2 and z = 3 give
    // 1.5. A zero x would divide by zero, so the ratio falls back to 1.
    const float zRatio = size.x != 0 ? size.z / size.x : 1.0f;
    if (s.shape == "box") return MakeBox(size);
    if (s.shape == "sphere") {
        sizing = glm::scale(Mat4(1.0f), size);
        return MakeSphere(0.5f, Segments(s.segments, 24, 3), Segments(s.rings, 16, 2));
    }
    if (s.shape == "cylinder") {
        sizing = glm::scale(Mat4(1.0f), size);
        return MakeCylinder(0.5f, 1.0f, Segments(s.segments, 24, 3));
    }
    if (s.shape == "cone") {
        sizing = glm::scale(Mat4(1.0f), size);
        return MakeCone(0.5f, 1.0f, Segments(s.segments, 24, 3));
    }
    if (s.shape == "capsule") {
        // Y is left alone because the capsule is built at its full height; stretching it in y
        // afterwards would distort the round caps.
        sizing = glm::scale(Mat4(1.0f), Vec3(1, 1, zRatio));
        return MakeCapsule(size.x * 0.5f, size.y, Segments(s.segments, 24, 3),
                           Segments(s.rings, 6, 1));
    }
    if (s.shape == "plane")
        return MakePlane({size.x, size.z}, Segments(s.segments, 1, 1), Segments(s.rings, 1, 1));
    if (s.shape == "octahedron") return MakeOctahedron(size);
    if (s.shape == "torus") {
        sizing = glm::scale(Mat4(1.0f), Vec3(1, 1, zRatio));
        // Size (1, 0.2, 1) gives a tube radius of 0.1 on a ring of radius 0.4, so the outer
        // diameter is 1. When y exceeds x the ring radius stops at 0 and the tube alone sets the
        // width.
        const float minor = size.y * 0.5f;
        return MakeTorus(std::max(0.0f, size.x * 0.5f - minor), minor, Segments(s.segments, 24, 3),
                         Segments(s.rings, 12, 3));
    }
    return {};
}

Mat4 Placement(const MeshShape& s) {
    // Read from right to left: scale, then rotate, then translate, so the position is neither
    // scaled nor turned.
    return glm::translate(Mat4(1.0f), s.position) * glm::mat4_cast(EulerToQuat(s.rotation)) *
           glm::scale(Mat4(1.0f), s.scale);
}

const StructFields<MeshShape>& ShapeFields() {
    static const StructFields<MeshShape> fields = [] {
        StructFields<MeshShape> f;
        f.Add("shape", &MeshShape::shape)
            .Add("size", &MeshShape::size)
            .Add("segments", &MeshShape::segments)
            .Add("rings", &MeshShape::rings)
            .Add("position", &MeshShape::position)
            .Add("rotation", &MeshShape::rotation)
            .Add("scale", &MeshShape::scale)
            .Add("color", &MeshShape::color)
            .Check([](const MeshShape& s) -> std::string {
                // PartMesh answers an unknown name with an empty mesh and no message, so this
                // check is what puts the fault into words.
                if (!IsMeshShapeName(s.shape)) {
                    std::string names;
                    for (std::string_view n : SHAPE_NAMES)
                        names += (names.empty() ? "" : ", ") + std::string(n);
                    return "shape: \"" + s.shape + "\" is not one of " + names;
                }
                // Zero is allowed: it flattens the shape, and AddTriangle drops the faces that
                // collapse.
                if (s.size.x < 0 || s.size.y < 0 || s.size.z < 0)
                    return "size: expected no negative sides";
                // Zero passes because Segments reads it as a request for the default count.
                if (s.segments < 0 || s.segments > MAX_SEGMENTS || s.rings < 0 ||
                    s.rings > MAX_SEGMENTS)
                    return "segments and rings: expected 0 to " + std::to_string(MAX_SEGMENTS);
                return "";
            });
        return f;
    }();
    return fields;
}

}  // namespace

void MeshData::RecalculateBounds() {
    if (positions.empty()) {
        bounds = {};
        return;
    }
    // Starting from the first vertex instead of zero keeps the origin out of the bounds of a mesh
    // that lies away from it.
    Vec3 lo = positions[0], hi = positions[0];
    for (const Vec3& p : positions) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    bounds = Bounds::FromMinMax(lo, hi);
}

MeshData MakeBox(const Vec3& size) {
    MeshData m;
    const Vec3 half = size * 0.5f;
    // Each face: its outward normal and an axis along it; the other axis is cross(n, u).
    const std::array<std::pair<Vec3, Vec3>, 6> faces = {{{{1, 0, 0}, {0, 0, -1}},
                                                         {{-1, 0, 0}, {0, 0, 1}},
                                                         {{0, 1, 0}, {1, 0, 0}},
                                                         {{0, -1, 0}, {1, 0, 0}},
                                                         {{0, 0, 1}, {1, 0, 0}},
                                                         {{0, 0, -1}, {-1, 0, 0}}}};
    // Faces do not share vertices, since each corner needs three different normals for hard edges;
    // a full box has 24 vertices and 12 triangles.
    for (const auto& [n, u] : faces) {
        // n and u are perpendicular unit vectors, so cross(u, v) gives n back, which is the
        // outward direction AddGrid relies on.
        const Vec3 v = glm::cross(n, u);
        AddGrid(m, 1, 1, [&](int c, int r) {
            // Doubling fu and fv gives -1 or 1, so the sum is a corner of a cube that `half` then
            // scales. For size (2, 4, 6), the +x face starts at (1, -2, 3).
            const float fu = static_cast<float>(c) - 0.5f, fv = static_cast<float>(r) - 0.5f;
            return GridVertex{(n + u * 2.0f * fu + v * 2.0f * fv) * half,
                              n,
                              {static_cast<float>(c), 1.0f - static_cast<float>(r)}};
        });
    }
    return Finish(std::move(m));
}

MeshData MakeSphere(float radius, int longitudeSegments, int latitudeSegments) {
    MeshData m;
    // The generators clamp for themselves because they can be called directly, without the limits
    // PartMesh applies.
    const int columns = std::clamp(longitudeSegments, 3, MAX_SEGMENTS);
    const int rows = std::clamp(latitudeSegments, 2, MAX_SEGMENTS);
    // Rows run down from the top pole and columns turn from +x towards +z; at phi = 0 that is
    // cross(+z, -y) = +x, which points outward.
    AddGrid(m, columns, rows, [&](int c, int r) {
        const float phi = 2 * PI * Fraction(c, columns);
        float s, co;
        PolarAngle(r, rows, s, co);
        const Vec3 n(s * std::cos(phi), co, s * std::sin(phi));
        return GridVertex{n * radius, n, {Fraction(c, columns), 1.0f - Fraction(r, rows)}};
    });
    return Finish(std::move(m));
}

MeshData MakeCylinder(float radius, float height, int segments) {
    MeshData m;
    const int columns = std::clamp(segments, 3, MAX_SEGMENTS);
    const float half = height * 0.5f;
    AddGrid(m, columns, 1, [&](int c, int r) {
        const float phi = 2 * PI * Fraction(c, columns);
        const Vec3 n(std::cos(phi), 0, std::sin(phi));
        return GridVertex{Vec3(n.x * radius, r == 0 ? half : -half, n.z * radius),
                          n,
                          {Fraction(c, columns), 1.0f - static_cast<float>(r)}};
    });
    // The caps take the same column count as the wall, so their rim points lie at the same angles.
    AddDisc(m, radius, half, 1, columns);
    AddDisc(m, radius, -half, -1, columns);
    return Finish(std::move(m));
}

MeshData MakeCapsule(float radius, float height, int segments, int rings) {
    MeshData m;
    const int columns = std::clamp(segments, 3, MAX_SEGMENTS);
    const int hemisphereRows = std::clamp(rings, 1, MAX_SEGMENTS);
    // A height too short for both caps is raised to a full sphere: radius 0.5 and height 0.6 give
    // height 1 and no straight part.
    height = std::max(height, 2 * radius);
    const float straight = height * 0.5f - radius;  // centre of each hemisphere
    // Vertex rows: the top hemisphere pole to its equator, then the bottom one's equator to
    // its pole; the band between the two equators is the straight part.
    const int rows = 2 * hemisphereRows + 1;
    AddGrid(m, columns, rows, [&](int c, int r) {
        const bool top = r <= hemisphereRows;
        // With 6 rings, vertex rows 6 and 7 both get k = 6, the equator, once for each hemisphere,
        // and the last row, 13, gets k = 12, the bottom pole.
        const int k = top ? r : r - 1;  // row on a sphere of 2 * hemisphereRows rows
        float s, co;
        PolarAngle(k, 2 * hemisphereRows, s, co);
        const float phi = 2 * PI * Fraction(c, columns);
        const Vec3 n(s * std::cos(phi), co, s * std::sin(phi));
        const Vec3 p = n * radius + Vec3(0, top ? straight : -straight, 0);
        // The v coordinate follows the point's height, not its row, because the straight band and
        // the cap rows differ in length. A capsule of zero height takes 0.5 to avoid dividing by
        // zero.
        return GridVertex{p, n, {Fraction(c, columns), height > 0 ? p.y / height + 0.5f : 0.5f}};
    });
    return Finish(std::move(m));
}

MeshData MakeCone(float radius, float height, int segments) {
    MeshData m;
    const int columns = std::clamp(segments, 3, MAX_SEGMENTS);
    const float half = height * 0.5f;
    AddGrid(m, columns, 1, [&](int c, int r) {
        // The tip's normal leans the way of the face it closes (half a segment back).
        const float phi = 2 * PI * (Fraction(c, columns) - (r == 0 ? 0.5f / columns : 0.0f));
        // Height and radius trade places because the normal is perpendicular to the slope: radius
        // 3 and height 4 give a side (3, -4) and a normal (4, 3), whose dot product is 0. AddGrid
        // makes it unit length.
        const Vec3 n(height * std::cos(phi), radius, height * std::sin(phi));
        const Vec3 p =
            r == 0 ? Vec3(0, half, 0) : Vec3(radius * std::cos(phi), -half, radius * std::sin(phi));
        return GridVertex{p, n, {Fraction(c, columns), 1.0f - static_cast<float>(r)}};
    });
    AddDisc(m, radius, -half, -1, columns);
    return Finish(std::move(m));
}

MeshData MakePlane(const Vec2& size, int xSegments, int zSegments) {
    MeshData m;
    const int columns = std::clamp(xSegments, 1, MAX_SEGMENTS);
    const int rows = std::clamp(zSegments, 1, MAX_SEGMENTS);
    AddGrid(m, columns, rows, [&](int c, int r) {
        const float u = Fraction(c, columns), v = Fraction(r, rows);
        // z falls as the row grows, because cross(x, -z) is +y; letting it rise would turn the
        // plane face down.
        return GridVertex{{(u - 0.5f) * size.x, 0, (0.5f - v) * size.y}, {0, 1, 0}, {u, 1.0f - v}};
    });
    return Finish(std::move(m));
}

MeshData MakeOctahedron(const Vec3& size) {
    MeshData m;
    const Vec3 half = size * 0.5f;
    for (int octant = 0; octant < 8; ++octant) {
        // Bits 0, 1 and 2 of the octant make x, y and z negative, so octant 5 is (-, +, -).
        const float sx = octant & 1 ? -1.0f : 1.0f, sy = octant & 2 ? -1.0f : 1.0f,
                    sz = octant & 4 ? -1.0f : 1.0f;
        Vec3 a(sx * half.x, 0, 0), b(0, sy * half.y, 0), c(0, 0, sz * half.z);
        // An odd number of negative signs mirrors the corner order, and swapping two corners turns
        // the face outward again.
        if (sx * sy * sz < 0) std::swap(b, c);
        Vec3 n = glm::cross(b - a, c - a);
        // With two or more zero sides the face has no area and its cross product vanishes, so the
        // octant's diagonal supplies a unit normal.
        n = glm::length(n) > 0 ? glm::normalize(n) : Vec3(sx, sy, sz) / std::sqrt(3.0f);
        const auto base = static_cast<uint32_t>(m.positions.size());
        m.positions.insert(m.positions.end(), {a, b, c});
        m.normals.insert(m.normals.end(), {n, n, n});
        m.uvs.insert(m.uvs.end(), {Vec2(0, 0), Vec2(0.5f, 1), Vec2(1, 0)});
        AddTriangle(m, base, base + 1, base + 2);
    }
    return Finish(std::move(m));
}

MeshData MakeTorus(float majorRadius, float minorRadius, int majorSegments, int minorSegments) {
    MeshData m;
    const int columns = std::clamp(majorSegments, 3, MAX_SEGMENTS);
    const int rows = std::clamp(minorSegments, 3, MAX_SEGMENTS);
    AddGrid(m, columns, rows, [&](int c, int r) {
        const float phi = 2 * PI * Fraction(c, columns);
        const float psi = 2 * PI * Fraction(r, rows);
        // The tube starts at its outer edge and turns downward first, hence the minus; at phi =
        // psi = 0 the grid gives cross(+z, -y) = +x, which is outward.
        const Vec3 n(std::cos(psi) * std::cos(phi), -std::sin(psi), std::cos(psi) * std::sin(phi));
        const Vec3 centre(majorRadius * std::cos(phi), 0, majorRadius * std::sin(phi));
        return GridVertex{centre + n * minorRadius, n, {Fraction(c, columns), Fraction(r, rows)}};
    });
    return Finish(std::move(m));
}

std::span<const std::string_view> MeshShapeNames() { return SHAPE_NAMES; }

bool IsMeshShapeName(std::string_view name) {
    return std::find(SHAPE_NAMES.begin(), SHAPE_NAMES.end(), name) != SHAPE_NAMES.end();
}

void AppendMesh(MeshData& into, const MeshData& part, const Mat4& transform) {
    const glm::mat3 linear(transform);
    // The cofactor matrix carries normals without inverting (flattening scales stay defined);
    // its sign follows the determinant, which mirroring makes negative.
    const glm::mat3 cofactor(glm::cross(linear[1], linear[2]), glm::cross(linear[2], linear[0]),
                             glm::cross(linear[0], linear[1]));
    const bool mirrored = glm::determinant(linear) < 0;
    const float sign = mirrored ? -1.0f : 1.0f;

    // Taken before anything is appended: with 24 vertices present, the part's index 2 becomes 26.
    // `part` must not be `into` itself, since the loop reads the size of one while growing the
    // other.
    const auto base = static_cast<uint32_t>(into.positions.size());
    const bool colors = !into.colors.empty() || !part.colors.empty();
    // Earlier vertices get their colours before new positions are pushed, so the count matches and
    // later colours line up with their vertices.
    if (colors && into.colors.empty()) into.colors.assign(into.positions.size(), Color{});
    for (size_t i = 0; i < part.positions.size(); ++i) {
        into.positions.push_back(Vec3(transform * Vec4(part.positions[i], 1.0f)));
        // Mirroring in x, scale (-1, 1, 1), leaves a +x normal unchanged under the cofactor
        // matrix; the sign then turns it to -x, where that side now faces.
        const Vec3 n = sign * (cofactor * part.normals[i]);
        const float length = glm::length(n);
        // Flattening can leave a normal without direction, as a y scale of 0 does to a sideways
        // one; the part's own normal is kept then.
        into.normals.push_back(length > 1e-12f ? n / length : part.normals[i]);
        into.uvs.push_back(i < part.uvs.size() ? part.uvs[i] : Vec2(0));
        if (colors) into.colors.push_back(i < part.colors.size() ? part.colors[i] : Color{});
    }
    for (size_t i = 0; i + 2 < part.indices.size(); i += 3) {
        const uint32_t a = base + part.indices[i], b = base + part.indices[i + 1],
                       c = base + part.indices[i + 2];
        if (mirrored)
            into.indices.insert(into.indices.end(), {a, c, b});
        else
            into.indices.insert(into.indices.end(), {a, b, c});
    }
    into.RecalculateBounds();
}

MeshData BuildMesh(const MeshShape& shape) { return BuildMesh(std::span(&shape, 1)); }

MeshData BuildMesh(std::span<const MeshShape> shapes) {
    // Decided once for the whole list, so a single coloured part gives every part explicit
    // colours.
    const bool colors = std::any_of(shapes.begin(), shapes.end(),
                                    [](const MeshShape& s) { return s.color != Color{}; });
    MeshData out;
    for (const MeshShape& s : shapes) {
        Mat4 sizing;
        MeshData part = PartMesh(s, sizing);
        if (colors) part.colors.assign(part.positions.size(), s.color);
        // Sizing reaches the vertices before the placement, so the part's rotation turns the
        // finished proportions.
        AppendMesh(out, part, Placement(s) * sizing);
    }
    out.RecalculateBounds();
    return out;
}

Json FieldCodec<MeshShape>::Save(const MeshShape& shape, const FieldSaveContext& ctx) {
    return ShapeFields().Save(shape, ctx);
}

// Uses the same field table as Save, so the names written and the names read cannot drift apart.
bool FieldCodec<MeshShape>::Load(MeshShape& shape, const Json& j, FieldLoadContext& ctx) {
    return ShapeFields().Load(shape, j, ctx);
}

}  // namespace engine
