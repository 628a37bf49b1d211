// The render list: opaque meshes grouped by mesh and material, see-through things back to
// front, culling, and the lights with the sun picked out.
#include "engine/render/render_list.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/render/mesh_renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/world.h"

namespace {

using engine::MeshRenderer;
using engine::MeshShape;
using engine::Vec3;

// Builds render lists from a small scene and checks what lands in each of their parts, in which
// order and with what values. The fixture puts a camera at z -10 and keeps three shared materials
// and two shapes, from which the tests place props. Batches, draw order and lights are matched
// against the renderer and light pointers kept from creation, so each test adds its objects first,
// steps the world where particles or trails need it, and builds the list last.
class RenderListTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* eye = world.scene.CreateObject("Camera");
        eye->transform.SetPosition({0, 0, -10});  // looking along +z at the origin
        camera = eye->AddComponent<engine::Camera>();
        // The blend mode alone sets this material apart from plain, so it is what sends a mesh to
        // the transparent part of the list.
        glass->blend = engine::BlendMode::ALPHA;
        red->color = {1, 0, 0, 1};
        ball.shape = "sphere";
        crate.shape = "box";
    }
    // Gives each call its own object with a single shape, placed in world space. The returned
    // pointer lets a test switch the renderer off, move it, or find it again as the source of a
    // list entry.
    MeshRenderer* Add(const MeshShape& shape, std::shared_ptr<engine::Material> material,
                      const Vec3& position) {
        auto* object = world.scene.CreateObject("Prop");
        object->transform.SetPosition(position);
        auto* r = object->AddComponent<MeshRenderer>();
        r->shapes = {shape};
        r->material.Set(std::move(material));
        return r;
    }

    engine::World world;
    engine::Camera* camera = nullptr;
    std::shared_ptr<engine::Material> plain = std::make_shared<engine::Material>();
    std::shared_ptr<engine::Material> red = std::make_shared<engine::Material>();
    std::shared_ptr<engine::Material> glass = std::make_shared<engine::Material>();
    MeshShape ball, crate;
};

TEST_F(RenderListTest, OpaqueItemsAreGroupedByMeshAndMaterial) {
    std::vector<MeshRenderer*> balls, crates, redBalls;
    // Adding the kinds in turn (ball, crate, red ball, ball and so on) means that no group is
    // contiguous in the scene, so the list has to gather them itself. Red stops after two, giving
    // 3 + 3 + 2 = 8 items.
    for (int i = 0; i < 3; ++i) {
        balls.push_back(Add(ball, plain, {i * 1.0f, 0, 0}));
        crates.push_back(Add(crate, plain, {0, i * 1.0f, 0}));
        if (i < 2) redBalls.push_back(Add(ball, red, {0, 0, i * 1.0f}));
    }
    const engine::RenderList list = engine::BuildRenderList(world.scene, *camera);
    ASSERT_EQ(list.opaque.size(), 8u);
    ASSERT_EQ(list.batches.size(), 3u);

    // Batches in order of first appearance; each one's items contiguous and alike.
    const std::vector<std::pair<std::vector<MeshRenderer*>*, engine::Material*>> expected = {
        {&balls, plain.get()}, {&crates, plain.get()}, {&redBalls, red.get()}};
    // Running total of the items covered so far: the batches must start at 0, 3 and 6, leaving no
    // gap or overlap in the opaque array.
    size_t next = 0;
    for (size_t b = 0; b < expected.size(); ++b) {
        const engine::RenderBatch& batch = list.batches[b];
        const auto& [renderers, material] = expected[b];
        EXPECT_EQ(batch.first, next);
        EXPECT_EQ(batch.count, renderers->size());
        EXPECT_EQ(batch.material, material);
        // Compared by pointer, so renderers with equal shapes have to share one mesh for their
        // batch to form.
        EXPECT_EQ(batch.mesh, renderers->front()->Mesh().get());
        std::set<const MeshRenderer*> sources;
        for (size_t i = batch.first; i < batch.first + batch.count; ++i) {
            EXPECT_EQ(list.opaque[i].mesh, batch.mesh);
            EXPECT_EQ(list.opaque[i].material, batch.material);
            EXPECT_EQ(list.opaque[i].world, list.opaque[i].source->transform->LocalToWorldMatrix());
            sources.insert(list.opaque[i].source);
        }
        // Order inside a batch is left open. As the count is already checked, an item listed twice
        // would leave another out and make the sets differ.
        EXPECT_EQ(sources, std::set<const MeshRenderer*>(renderers->begin(), renderers->end()));
        next += batch.count;
    }
    EXPECT_TRUE(list.transparent.empty());
}

// The props are added as middle, nearest, farthest, so keeping scene order would fail. With the
// camera at z -10 they lie about 20, 5 and 50 ahead.
TEST_F(RenderListTest, SeeThroughThingsAreSortedBackToFront) {
    MeshRenderer* middle = Add(ball, glass, {0, 0, 10});
    MeshRenderer* nearest = Add(ball, glass, {1, 0, -5});
    MeshRenderer* farthest = Add(crate, glass, {-2, 1, 40});
    Add(ball, plain, {0, 0, 0});

    auto makeEffect = [&](float z) {
        auto* ps = world.scene.CreateObject("Splash")->AddComponent<engine::ParticleSystem>();
        ps->transform->SetPosition({0, 0, z});
        // No steady emission, so the burst of three is the only source of particles and the count
        // below is exact.
        ps->rateOverTime = 0;
        ps->bursts = {{0, 3}};
        return ps;
    };
    auto* nearSplash = makeEffect(0);
    auto* farSplash = makeEffect(20);
    world.Step();

    const engine::RenderList list = engine::BuildRenderList(world.scene, *camera);
    ASSERT_EQ(list.transparent.size(), 3u);
    EXPECT_EQ(list.transparent[0].source, farthest);
    EXPECT_EQ(list.transparent[1].source, middle);
    EXPECT_EQ(list.transparent[2].source, nearest);
    EXPECT_NEAR(list.transparent[1].depth, 20, 1e-3f);
    EXPECT_EQ(list.opaque.size(), 1u);

    // Particle systems are sorted in a list of their own, apart from the glass meshes: 30 ahead
    // comes before 10.
    ASSERT_EQ(list.particles.size(), 2u);
    EXPECT_EQ(list.particles[0].source, farSplash);
    EXPECT_EQ(list.particles[1].source, nearSplash);
    EXPECT_EQ(list.particles[0].particles.size(), 3u);
}

TEST_F(RenderListTest, LeavesOutWhatCannotBeSeen) {
    Add(ball, plain, {0, 0, 0});
    Add(ball, plain, {0, 0, -20});   // behind the camera
    Add(ball, plain, {500, 0, 5});   // far to the side
    Add(ball, plain, {0, 0, 2000});  // past the far plane
    Add(ball, plain, {0, 0, 1})->SetEnabled(false);
    Add(ball, plain, {0, 0, 2})->gameObject->SetActive(false);
    MeshRenderer* edge = Add(ball, plain, {0, 0, 0});  // centre just outside, mesh reaching in
    // Half the height of the view at the prop's distance of 10; with a field of view of 60
    // degrees, for example, about 5.77. The centre then sits 0.4 above the upper edge, so culling
    // by centre alone would lose it.
    const float halfHeight = 10 * std::tan(camera->fieldOfView * 0.5f * engine::DEG_TO_RAD);
    edge->transform->SetPosition({0, halfHeight + 0.4f, 0});

    const engine::RenderList list = engine::BuildRenderList(world.scene, *camera);
    // The first ball and the edge one remain.
    EXPECT_EQ(list.opaque.size(), 2u);
}

TEST_F(RenderListTest, CarriesTrailsTextsAndLightsWithTheSun) {
    auto* trail = world.scene.CreateObject("Wake")->AddComponent<engine::TrailRenderer>();
    auto* board = world.scene.CreateObject("Board")->AddComponent<engine::TextMesh>();
    board->text = "Stage 3";
    // Never given a text, so it must add no entry: only the board is expected in the texts.
    world.scene.CreateObject("Empty")->AddComponent<engine::TextMesh>();
    auto* fill = world.scene.CreateObject("Fill")->AddComponent<engine::Light>();
    auto* sun = world.scene.CreateObject("Sun")->AddComponent<engine::Light>();
    // Turned away from the default, so that the direction check below can't pass with an unrotated
    // light.
    sun->transform->SetEulerAngles({50, -30, 0});
    sun->intensity = 1.2f;
    world.Step();

    engine::RenderList list = engine::BuildRenderList(world.scene, *camera);
    ASSERT_EQ(list.trails.size(), 1u);
    EXPECT_EQ(list.trails[0].source, trail);
    EXPECT_EQ(list.trails[0].points.size(), 1u);
    ASSERT_EQ(list.texts.size(), 1u);
    EXPECT_EQ(list.texts[0].source, board);
    ASSERT_EQ(list.lights.size(), 2u);
    EXPECT_EQ(list.sunIndex, 0);  // no sun named: the first directional light

    world.renderSettings.sun = sun;
    // Refills the same list, now with settings that name the sun. The lights keep their order,
    // fill first; only the index moves from 0 to 1.
    engine::BuildRenderList(world.scene, *camera, list, &world.renderSettings);
    ASSERT_EQ(list.sunIndex, 1);
    EXPECT_EQ(list.lights[1].source, sun);
    EXPECT_FLOAT_EQ(list.lights[1].intensity, 1.2f);
    EXPECT_NEAR(glm::distance(list.lights[1].direction, sun->transform->Forward()), 0, 1e-6f);
    EXPECT_EQ(list.lights[0].source, fill);
}

}  // namespace
