// Sphere casts against single shapes: worked contacts, then seeded random casts checked
// against the overlap tests (the first touch is where overlap begins).
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "engine/physics/shape_cast.h"
#include "engine/physics/shape_overlap.h"

#include "test_shapes.h"

namespace {

using namespace engine;

using engine::testing::Box;

void ExpectNear(const Vec3& actual, const Vec3& expected, const std::string& what) {
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-4f) << what << " axis " << i;
}

TEST(ShapeCast, WorkedContacts) {
    // Half the diagonal of a unit square, 0.7071: how far the yawed box's corner reaches from its
    // centre, and also each component of its diagonal face normals.
    const float s = std::sqrt(0.5f);
    struct Case {
        const char* name;
        WorldShape shape;
        Vec3 origin;
        float radius;
        Vec3 direction;
        float distance;
        Vec3 point, normal;
    };
    // The edge case works out as follows: the centre passes 0.2 above the edge, so a 0.3 sphere
    // touches it while still sqrt(0.09 - 0.04) = 0.2236 short in x, at distance 2.2764. For the
    // yawed corner, the ray runs 0.1 to the side, where the face lies 0.1 further back than the
    // corner: 3 - 0.7071 + 0.1 = 2.3929.
    const Case cases[] = {
        {"ray onto a face", Box(Vec3(-3, 0, 0), Vec3(0.5f)), Vec3(0), 0, Vec3(-1, 0, 0), 2.5f,
         Vec3(-2.5f, 0, 0), Vec3(1, 0, 0)},
        {"sphere onto a face", Box(Vec3(-3, 0, 0), Vec3(0.5f)), Vec3(0, 0.2f, 0), 0.3f,
         Vec3(-1, 0, 0), 2.2f, Vec3(-2.5f, 0.2f, 0), Vec3(1, 0, 0)},
        // Travelling 0.2 above the top face, a 0.3 sphere first meets the near top edge.
        {"sphere onto an edge", Box(Vec3(-3, 0, 0), Vec3(0.5f)), Vec3(0, 0.7f, 0), 0.3f,
         Vec3(-1, 0, 0), 2.5f - std::sqrt(0.09f - 0.04f), Vec3(-2.5f, 0.5f, 0),
         Vec3(std::sqrt(0.05f) / 0.3f, 0.2f / 0.3f, 0)},
        {"ray beside a yawed corner", Box(Vec3(-3, 0, 0), Vec3(0.5f), Vec3(0, 45, 0)),
         Vec3(0, 0, 0.1f), 0, Vec3(-1, 0, 0), 3 - s + 0.1f, Vec3(-3 + s - 0.1f, 0, 0.1f),
         Vec3(s, 0, s)},
        {"sphere onto a sphere", SphereShape{Vec3(0, 0, 5), 1}, Vec3(0), 0.5f, Vec3(0, 0, 1), 3.5f,
         Vec3(0, 0, 4), Vec3(0, 0, -1)},
        {"sphere onto a capsule side", CapsuleShape{Vec3(0, -1, 4), Vec3(0, 1, 4), 0.5f},
         Vec3(0, 0.5f, 0), 0.5f, Vec3(0, 0, 1), 3.0f, Vec3(0, 0.5f, 3.5f), Vec3(0, 0, -1)},
        {"ray down onto a capsule cap", CapsuleShape{Vec3(0, -1, 0), Vec3(0, 1, 0), 0.5f},
         Vec3(0, 5, 0), 0, Vec3(0, -1, 0), 3.5f, Vec3(0, 1.5f, 0), Vec3(0, 1, 0)},
    };
    for (const Case& c : cases) {
        const auto hit = SphereCastShape(c.shape, c.origin, c.radius, c.direction, 10);
        ASSERT_TRUE(hit) << c.name;
        EXPECT_NEAR(hit->distance, c.distance, 1e-4f) << c.name;
        ExpectNear(hit->point, c.point, c.name);
        ExpectNear(hit->normal, c.normal, c.name);
        // A reach 0.01 short of the contact must find nothing, so the limit is held closely and
        // not merely roughly.
        EXPECT_FALSE(SphereCastShape(c.shape, c.origin, c.radius, c.direction, c.distance - 0.01f))
            << c.name << " beyond reach";
        EXPECT_FALSE(SphereCastShape(c.shape, c.origin, c.radius, -c.direction, 10))
            << c.name << " backwards";
    }
}

TEST(ShapeCast, AShapeAroundTheOriginIsNotHit) {
    const WorldShape around = Box(Vec3(0), Vec3(1));
    EXPECT_FALSE(SphereCastShape(around, Vec3(0), 0, Vec3(1, 0, 0), 10));
    // The face is at x = 1. From 1.2 the gap of 0.2 is less than the radius, so the sphere starts
    // in overlap and nothing is reported. From 1.4 the gap is 0.4 and it can still travel 0.1
    // before touching.
    EXPECT_FALSE(SphereCastShape(around, Vec3(1.2f, 0, 0), 0.3f, Vec3(-1, 0, 0), 10));
    EXPECT_TRUE(SphereCastShape(around, Vec3(1.4f, 0, 0), 0.3f, Vec3(-1, 0, 0), 10));
}

TEST(ShapeCast, FirstTouchIsWhereOverlapBegins) {
    // A fixed seed repeats the same draws on each run, so a failing case number can be found
    // again.
    std::mt19937 rng(3);
    auto uniform = [&](float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(rng);
    };
    auto point = [&](float r) { return Vec3(uniform(-r, r), uniform(-r, r), uniform(-r, r)); };
    constexpr float MAX_DISTANCE = 12.0f;
    constexpr float EPS = 1e-3f;
    int hits = 0;
    for (int i = 0; i < 3000; ++i) {
        WorldShape shape;
        switch (i % 3) {
            case 0:
                shape = SphereShape{point(1), uniform(0.1f, 1.5f)};
                break;
            case 1:
                shape = Box(point(1),
                            Vec3(uniform(0.1f, 1.5f), uniform(0.1f, 1.5f), uniform(0.1f, 1.5f)),
                            point(180));
                break;
            default:
                shape = CapsuleShape{point(1.5f), point(1.5f), uniform(0.05f, 1)};
        }
        const Vec3 origin = point(5);
        // Aims at a random point near the world origin, around which the shapes lie, so many casts
        // hit while others pass by.
        const Vec3 towards = glm::normalize(point(1.2f) - origin);  // mostly at the shape
        // Shapes go round in threes and rays in fours. As these share no factor, each kind of
        // shape meets both rays and spheres within twelve cases.
        const float radius = i % 4 == 0 ? 0.0f : uniform(0.05f, 1);
        auto overlapsAt = [&](float t, float r) {
            return Overlaps(shape, WorldShape(SphereShape{origin + towards * t, r}));
        };
        const auto hit = SphereCastShape(shape, origin, radius, towards, MAX_DISTANCE);
        const std::string where = "case " + std::to_string(i);
        // A cast that begins in overlap has no first touch, and must report no hit. The sampling
        // below would fail at its first step, so the case ends here.
        if (overlapsAt(0, radius)) {
            EXPECT_FALSE(hit) << where;
            continue;
        }
        // Up to just short of the hit, or along the full distance on a miss, the path must be
        // clear. The sphere is shrunk by EPS so that a graze within rounding does not count as a
        // touch.
        const float reach = hit ? hit->distance - EPS : MAX_DISTANCE;
        for (int k = 0; k <= 300; ++k)
            ASSERT_FALSE(overlapsAt(reach * k / 300.0f, std::max(0.0f, radius - EPS)))
                << where << (hit ? ": touched before the reported hit" : ": missed a touch");
        if (!hit) continue;
        ++hits;
        // Together with the clear path before it, this pins the distance from both sides: no
        // overlap earlier, and overlap here once the sphere is grown by EPS.
        ASSERT_TRUE(overlapsAt(hit->distance, radius + EPS)) << where;
        const Vec3 centre = origin + towards * hit->distance;
        // The contact point must lie on the surface of the moving sphere and, by the next check,
        // on the shape as well. For a ray the radius is 0, so the point is the end of the path
        // itself.
        EXPECT_NEAR(glm::distance(centre, hit->point), radius, EPS) << where;
        EXPECT_TRUE(Overlaps(shape, WorldShape(SphereShape{hit->point, EPS}))) << where;
        // The normal points back against the travel; a dot product near zero is a grazing touch.
        EXPECT_LE(glm::dot(hit->normal, towards), EPS) << where;
    }
    // The checks after a hit prove little if hits are rare, so a good share of the 3000 casts has
    // to reach them.
    EXPECT_GT(hits, 1000);
}

}  // namespace
