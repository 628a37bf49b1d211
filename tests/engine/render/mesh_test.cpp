// Generated shapes: valid indices, outward normals and winding, closed surfaces of the right
// size; composites; the JSON form of a shape.
#include "engine/render/mesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/render/mesh_cache.h"

namespace {

using engine::MeshData;
using engine::MeshShape;
using engine::PI;
using engine::Vec3;

// The point of the shape's inside nearest to a face: the centre for convex shapes.
using InsideOf = std::function<Vec3(const Vec3& faceCentre)>;

// Builds meshes and tests their geometry without drawing them. ExpectWellFormed compares each
// triangle with a point inside the shape, supplied per case, and Volume shows up holes and flipped
// faces that a check of single triangles can miss. Shapes lists direct builder calls with their
// expected measures; later tests put meshes built from MeshShape descriptions through the same
// checker. The last tests cover the cache, which shares a mesh between equal descriptions, and the
// JSON codec, whose messages LoadErrors collects.
struct ShapeCase {
    std::string name;
    MeshData mesh;
    InsideOf inside;
    float volume;  // 0: an open surface
    // All zeros skips the size check, as for the coarse sphere, whose few vertices need not reach
    // its full width.
    Vec3 size;
};

// For shapes where one point serves as the inside of every face; the face centre passed in is
// ignored.
InsideOf Centre(Vec3 c = Vec3(0)) {
    return [c](const Vec3&) { return c; };
}

// Checks every invariant a renderer relies on; `context` names the case in failures.
void ExpectWellFormed(const MeshData& m, const InsideOf& inside, const std::string& context) {
    SCOPED_TRACE(context);
    ASSERT_FALSE(m.indices.empty());
    ASSERT_EQ(m.indices.size() % 3, 0u);
    ASSERT_EQ(m.normals.size(), m.positions.size());
    ASSERT_EQ(m.uvs.size(), m.positions.size());
    ASSERT_TRUE(m.colors.empty() || m.colors.size() == m.positions.size());
    // Sizes and indices are asserted before the loops below use them to index the arrays. A failed
    // ASSERT leaves only this function, so the calling test goes on to its next check.
    for (uint32_t i : m.indices) ASSERT_LT(i, m.positions.size());
    for (const Vec3& n : m.normals) ASSERT_NEAR(glm::length(n), 1.0f, 1e-4f);
    int wrong = 0, disagreeing = 0, degenerate = 0;
    for (size_t t = 0; t < m.indices.size(); t += 3) {
        const uint32_t ia = m.indices[t], ib = m.indices[t + 1], ic = m.indices[t + 2];
        const Vec3 a = m.positions[ia], b = m.positions[ib], c = m.positions[ic];
        // The cross product points to the side the winding faces, and its length is twice the
        // triangle's area.
        const Vec3 face = glm::cross(b - a, c - a);
        // A triangle without area has no direction. It is counted apart, since its zero products
        // would also count as facing inwards.
        if (glm::length(face) < 1e-9f) {
            ++degenerate;
            continue;
        }
        const Vec3 centre = (a + b + c) / 3.0f;
        // The vector from the inside point to the face leads outward, so a positive product means
        // outward winding.
        if (glm::dot(face, centre - inside(centre)) <= 0) ++wrong;
        for (uint32_t i : {ia, ib, ic})
            if (glm::dot(face, m.normals[i]) <= 0) ++disagreeing;
    }
    EXPECT_EQ(wrong, 0) << "triangles facing inwards";
    EXPECT_EQ(disagreeing, 0) << "vertex normals against their face";
    EXPECT_EQ(degenerate, 0) << "zero-area triangles";
}

// Enclosed volume by the divergence theorem: positive only when every face winds outward, and
// right only when the surface is closed.
float Volume(const MeshData& m) {
    // Many small signed terms are added, so the sum is kept in double to limit rounding.
    double v = 0;
    for (size_t t = 0; t < m.indices.size(); t += 3) {
        const Vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]],
                   c = m.positions[m.indices[t + 2]];
        // The signed volume of the tetrahedron between the origin and this triangle. Faces turned
        // towards the origin subtract what the far faces add too much.
        v += glm::dot(a, glm::cross(b, c)) / 6.0;
    }
    return static_cast<float>(v);
}

std::vector<ShapeCase> Shapes() {
    const float R = 1.5f, r = 0.25f;
    // A torus has no single inside point, as its centre lies in the hole. The nearest point on the
    // ring of radius R, in the middle of the tube, is used instead; on the axis all ring points
    // are equally near, so one is picked to avoid normalizing a zero vector.
    InsideOf tube = [R](const Vec3& p) {
        const Vec3 flat(p.x, 0, p.z);
        return glm::length(flat) > 0 ? glm::normalize(flat) * R : Vec3(R, 0, 0);
    };
    // Heights are overall: the capsule of height 3 and radius 0.5 has a straight part of 2, so its
    // volume is PI * 0.25 * 2 plus a sphere of radius 0.5, about 2.09. The plane takes a point
    // below it as its inside, which makes up count as outward.
    return {
        {"box", engine::MakeBox({2, 3, 4}), Centre(), 24, {2, 3, 4}},
        {"sphere", engine::MakeSphere(1, 64, 32), Centre(), 4.0f / 3 * PI, {2, 2, 2}},
        {"coarse sphere", engine::MakeSphere(0.5f, 3, 2), Centre(), 0, {0, 0, 0}},
        {"cylinder", engine::MakeCylinder(0.5f, 2, 64), Centre(), PI * 0.25f * 2, {1, 2, 1}},
        {"capsule",
         engine::MakeCapsule(0.5f, 3, 64, 16),
         Centre(),
         PI * 0.25f * 2 + 4.0f / 3 * PI * 0.125f,
         {1, 3, 1}},
        {"round capsule", engine::MakeCapsule(0.5f, 1, 32, 8), Centre(), 0, {1, 1, 1}},
        {"cone", engine::MakeCone(1, 2, 64), Centre(), PI * 2 / 3, {2, 2, 2}},
        {"plane", engine::MakePlane({4, 6}, 8, 12), Centre({0, -1, 0}), 0, {4, 0, 6}},
        {"octahedron",
         engine::MakeOctahedron({1, 2, 1}),
         Centre(),
         4.0f / 3 * 0.5f * 1 * 0.5f,
         {1, 2, 1}},
        {"torus",
         engine::MakeTorus(R, r, 64, 32),
         tube,
         2 * PI * PI * R * r * r,
         {2 * (R + r), 2 * r, 2 * (R + r)}},
    };
}

TEST(MeshTest, EveryShapeIsWellFormedClosedAndOfItsSize) {
    for (const ShapeCase& c : Shapes()) {
        ExpectWellFormed(c.mesh, c.inside, c.name);
        SCOPED_TRACE(c.name);
        if (c.volume > 0) {
            // Flat facets cut inside the curve, so the volume falls slightly short: a 64-sided
            // cylinder loses about 0.16 percent, well within the 1.5 allowed.
            EXPECT_NEAR(Volume(c.mesh), c.volume, c.volume * 0.015f);
        } else if (c.name != "plane") {
            // Closed shapes listed without a volume still have to enclose a positive one.
            EXPECT_GT(Volume(c.mesh), 0);
        }
        if (c.size != Vec3(0)) {
            const Vec3 measured = c.mesh.bounds.Size();
            EXPECT_NEAR(measured.x, c.size.x, 1e-3f);
            EXPECT_NEAR(measured.y, c.size.y, 1e-3f);
            EXPECT_NEAR(measured.z, c.size.z, 1e-3f);
            EXPECT_NEAR(glm::length(c.mesh.bounds.center), 0, 1e-3f);
        }
    }
}

TEST(MeshTest, PlaneGridHasTheRequestedSubdivisions) {
    const MeshData plane = engine::MakePlane({10, 10}, 8, 4);
    // 8 by 4 cells need 9 by 5 vertices, 45 in all, and two triangles per cell make 64.
    EXPECT_EQ(plane.VertexCount(), 9u * 5u);
    EXPECT_EQ(plane.TriangleCount(), 8u * 4u * 2u);
    for (const Vec3& n : plane.normals) EXPECT_EQ(n, Vec3(0, 1, 0));
}

TEST(MeshTest, EveryNamedShapeBuildsFromItsDescription) {
    for (std::string_view name : engine::MeshShapeNames()) {
        MeshShape shape;
        shape.shape = std::string(name);
        // For the torus, a width of 1 gives an outer radius of 0.5 and a height of 0.4 a tube
        // radius of 0.2. The middle of the tube is then 0.3 from the axis, the radius used below.
        shape.size = {1, 0.4f, 1};
        const MeshData m = engine::BuildMesh(shape);
        const InsideOf inside =
            name == "torus"
                ? InsideOf([](const Vec3& p) { return glm::normalize(Vec3(p.x, 0, p.z)) * 0.3f; })
                : Centre(name == "plane" ? Vec3(0, -1, 0) : Vec3(0));
        ExpectWellFormed(m, inside, std::string(name));
        EXPECT_NEAR(m.bounds.Size().x, 1, 1e-3f) << name;
        EXPECT_NEAR(m.bounds.Size().z, 1, 1e-3f) << name;
    }
    MeshShape unknown;
    unknown.shape = "blob";
    // An unknown shape name yields an empty mesh rather than a failure.
    EXPECT_TRUE(engine::BuildMesh(unknown).indices.empty());
}

TEST(MeshTest, CompositePlacesEachPartAndKeepsNormalsOutward) {
    MeshShape body;
    body.shape = "capsule";
    body.size = {0.4f, 1.2f, 0.3f};
    MeshShape cap;
    cap.shape = "sphere";
    cap.size = {0.3f, 0.3f, 0.3f};
    cap.position = {0, 0.7f, 0};
    cap.color = engine::Color::FromBytes(230, 40, 40);
    MeshShape mirrored;  // a mirroring scale must not turn the part inside out
    mirrored.shape = "cone";
    mirrored.position = {2, 0, 0};
    mirrored.rotation = {0, 0, 90};
    // The scale factors multiply to -0.5, and a negative product mirrors the part, which reverses
    // its triangles' winding. The volume check below would turn negative if that were not
    // compensated.
    mirrored.scale = {-1, 0.5f, 1};
    const std::vector<MeshShape> parts = {body, cap, mirrored};
    const MeshData m = engine::BuildMesh(parts);

    size_t expectedVertices = 0;
    for (const MeshShape& s : parts) expectedVertices += engine::BuildMesh(s).VertexCount();
    EXPECT_EQ(m.VertexCount(), expectedVertices);
    ASSERT_EQ(m.colors.size(), m.VertexCount());
    // One coloured part gives the whole mesh colours, and parts without their own get the default.
    EXPECT_EQ(m.colors.front(), engine::Color{});
    // Parts are appended in order, so the cap's first vertex comes right after the body's last.
    EXPECT_EQ(m.colors[engine::BuildMesh(body).VertexCount()], cap.color);
    // The cap is centred at 0.7 with a radius of 0.15, so its top is at 0.85.
    EXPECT_NEAR(m.bounds.Max().y, 0.85f, 1e-3f);

    // Each part on its own, against its own centre.
    for (const MeshShape& s : parts) {
        ExpectWellFormed(engine::BuildMesh(s), Centre(s.position), s.shape);
        EXPECT_GT(Volume(engine::BuildMesh(s)), 0) << s.shape;
    }
    EXPECT_TRUE(engine::BuildMesh(std::vector<MeshShape>{body}).colors.empty());
}

TEST(MeshTest, StretchedSphereNormalsAreThoseOfTheEllipsoid) {
    MeshShape egg;
    egg.shape = "sphere";
    egg.size = {2, 4, 1};
    const MeshData m = engine::BuildMesh(egg);
    const Vec3 semi = egg.size * 0.5f;
    for (size_t i = 0; i < m.VertexCount(); i += 7) {
        const Vec3 p = m.positions[i];
        // An ellipsoid's normal is the position divided by the squared half sizes. With half sizes
        // 1, 2 and 0.5, the point (0.6, 1.6, 0) has a normal along (0.6, 0.4, 0), not along the
        // point itself.
        const Vec3 expected = glm::normalize(p / (semi * semi));
        EXPECT_GT(glm::dot(m.normals[i], expected), 0.9999f) << i;
    }
}

TEST(MeshCacheTest, EqualDescriptionsShareOneMesh) {
    engine::MeshCache cache;
    MeshShape a;
    a.shape = "torus";
    MeshShape b = a;
    b.size.y = 0.2f;
    const std::vector<MeshShape> one = {a}, same = {a}, other = {b}, two = {a, b};
    const auto first = cache.Get(one);
    EXPECT_EQ(cache.Get(same), first);
    EXPECT_NE(cache.Get(other), first);
    EXPECT_NE(cache.Get(two), first);
    // The three entries are the torus, the flatter torus and the pair; asking for the equal list
    // added none.
    EXPECT_EQ(cache.Size(), 3u);
    // The results for the other two lists were not kept, so nothing outside the cache holds those
    // meshes.
    cache.DropUnused();
    EXPECT_EQ(cache.Size(), 1u);  // `first` still holds its mesh
    EXPECT_EQ(cache.Get(same), first);
}

// Collects messages so a test can count and compare them; references to scene objects are ignored.
class LoadErrors : public engine::FieldLoadContext {
public:
    void ResolveObjectLater(std::string, std::function<void(engine::GameObject*)>) override {}
    void Error(const std::string& message) override { errors.push_back(message); }
    std::vector<std::string> errors;
};

TEST(MeshShapeCodecTest, ReadsMembersAndNamesTheFaultyOne) {
    struct Case {
        const char* json;
        const char* error;  // "" when it loads
    };
    const Case cases[] = {
        {R"({"shape": "cone", "size": [1, 2, 1], "rotation": [0, 90, 0], "color": "#ff0000"})", ""},
        {R"({"shape": "blob"})", "shape: \"blob\" is not one of box, sphere"},
        {R"({"sise": [1, 1, 1]})", "sise: unknown member"},
        {R"({"segments": "many"})", "segments: expected a whole number"},
        {R"({"size": [1, 2]})", "size: expected a list of 3 numbers"},
        {R"({"size": [1, -2, 1]})", "size: expected no negative sides"},
        {R"({"segments": 100000})", "segments and rings: expected 0 to 256"},
        {R"("box")", "expected an object"},
    };
    for (const Case& c : cases) {
        MeshShape shape;
        LoadErrors ctx;
        const bool ok =
            engine::FieldCodec<MeshShape>::Load(shape, engine::Json::parse(c.json), ctx);
        // Only the cone row has an empty error, so the values it must load are written out here.
        if (*c.error == '\0') {
            EXPECT_TRUE(ok) << c.json;
            EXPECT_EQ(shape.shape, "cone");
            EXPECT_EQ(shape.size, Vec3(1, 2, 1));
            EXPECT_EQ(shape.color, engine::Color(1, 0, 0, 1));
            continue;
        }
        EXPECT_FALSE(ok) << c.json;
        // One fault has to give exactly one message, with no follow-up errors.
        ASSERT_EQ(ctx.errors.size(), 1u) << c.json;
        EXPECT_EQ(ctx.errors[0].rfind(c.error, 0), 0u) << ctx.errors[0];
    }
}

}  // namespace
