// Particle billboards face the camera at their size and colour; trail ribbons run from the
// oldest point to the object, as wide as the trail is at each point's age.
#include "frontend/effect_geometry.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/trail_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/world.h"

namespace frontend {
namespace {

using engine::Vec3;

Vec3 At(const EffectVertex& v) { return {v.position[0], v.position[1], v.position[2]}; }

TEST(EffectGeometry, ParticlesAreCameraFacingQuadsOfTheirSize) {
    engine::Material material;
    material.color = {1, 0.5f, 1, 0.5f};
    const engine::Particle particles[2] = {{{1, 2, 3}, 2.0f, {1, 1, 0.5f, 1}, 0.0f},
                                           {{0, 0, 0}, 1.0f, {1, 1, 1, 1}, 90.0f}};
    engine::ParticleDraw draw{particles, glm::translate(engine::Mat4(1.0f), Vec3(10, 0, 0)),
                              &material};
    std::vector<EffectVertex> v;
    AppendParticles(draw, Vec3(1, 0, 0), Vec3(0, 1, 0), v);
    ASSERT_EQ(v.size(), 8u);
    EXPECT_EQ(At(v[0]), Vec3(10, 1, 3));  // lower-left of a 2-wide quad around (11, 2, 3)
    EXPECT_EQ(At(v[2]), Vec3(12, 3, 3));
    EXPECT_FLOAT_EQ(v[0].color[1], 0.5f);  // particle times material
    EXPECT_FLOAT_EQ(v[0].color[2], 0.5f);
    EXPECT_FLOAT_EQ(v[0].color[3], 0.5f);
    EXPECT_EQ(v[0].corner[2], static_cast<float>(EffectShape::SOFT_DISC));
    // Turned a quarter about the view axis, the quad's first corner moves to the lower right.
    EXPECT_NEAR(At(v[4]).x, 10.5f, 1e-5);
    EXPECT_NEAR(At(v[4]).y, -0.5f, 1e-5);
}

TEST(EffectGeometry, ParticleMaterialsPickTheShapeRimAndPaperFlip) {
    struct Case {
        engine::ParticleShape shape;
        float edge;
        float rotation;
        EffectShape drawn;
        float width;  // of the quad, for a particle of size 1
    };
    const Case cases[] = {
        {engine::ParticleShape::SOFT_DISC, 0.0f, 0.0f, EffectShape::SOFT_DISC, 1.0f},
        {engine::ParticleShape::STAR, 1.0f, 0.0f, EffectShape::STAR, 1.0f},
        {engine::ParticleShape::SQUARE, 0.5f, 0.0f, EffectShape::SQUARE, 1.0f},
        // Flat on to the camera a card is full width; edge on it is a thin sliver, never gone.
        {engine::ParticleShape::PAPER, 0.0f, 0.0f, EffectShape::SQUARE, 1.0f},
        {engine::ParticleShape::PAPER, 0.0f, 90.0f / 2.3f, EffectShape::SQUARE, 0.15f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.shape));
        engine::Material material;
        material.particleShape = c.shape;
        material.particleEdge = c.edge;
        const engine::Particle particle{{0, 0, 0}, 1.0f, {1, 1, 1, 1}, c.rotation};
        engine::ParticleDraw draw{std::span(&particle, 1), engine::Mat4(1.0f), &material};
        std::vector<EffectVertex> v;
        AppendParticles(draw, Vec3(1, 0, 0), Vec3(0, 1, 0), v);
        ASSERT_EQ(v.size(), 4u);
        // The shape in the whole part, the rim in the fraction, doubled.
        const float code = v[0].corner[2];
        EXPECT_EQ(std::floor(code), static_cast<float>(c.drawn));
        EXPECT_NEAR(2.0f * (code - std::floor(code)), c.edge, 0.03f);
        EXPECT_NEAR(glm::distance(At(v[0]), At(v[1])), c.width, 1e-4);
        EXPECT_NEAR(glm::distance(At(v[1]), At(v[2])), 1.0f, 1e-4);
    }
}

TEST(EffectGeometry, TrailsAreRibbonsNarrowingWithAge) {
    engine::World world;
    auto* trail = world.scene.CreateObject("Wake")->AddComponent<engine::TrailRenderer>();
    trail->time = 1.0f;
    trail->startWidth = 1.0f;
    trail->endWidth = 0.0f;
    engine::Material material;
    const engine::TrailPoint points[2] = {{{0, 0, 0}, 0.5f}, {{1, 0, 0}, 0.25f}};
    engine::TrailDraw draw{points, Vec3(2, 0, 0), &material, 0.0f, trail};
    std::vector<EffectVertex> v;
    AppendTrail(draw, Vec3(1, 10, 0), v);  // seen from above
    ASSERT_EQ(v.size(), 8u);               // two segments up to the object
    // Across the ribbon (along z, flat towards the camera), half the width at each age.
    EXPECT_NEAR(glm::distance(At(v[0]), At(v[1])), 0.5f, 1e-5);
    EXPECT_NEAR(glm::distance(At(v[4]), At(v[5])), 0.75f, 1e-5);
    EXPECT_NEAR(glm::distance(At(v[6]), At(v[7])), 1.0f, 1e-5);  // the head, age 0
    EXPECT_NEAR(At(v[0]).y, 0.0f, 1e-5);
    EXPECT_NEAR(At(v[6]).x, 2.0f, 1e-5);

    engine::TrailDraw single{std::span(points, 1), Vec3(0, 0, 0), &material, 0.0f, trail};
    v.clear();
    AppendTrail(single, Vec3(1, 10, 0), v);
    EXPECT_TRUE(v.empty());  // one point where the object still is: nothing to draw yet
}

}  // namespace
}  // namespace frontend
