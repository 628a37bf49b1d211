// Camera matrices, viewport conversions and the choice of the main camera.
#include "engine/render/camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/world.h"

namespace {

using engine::Camera;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

// Checks a camera's projection and its viewport conversions, then how a scene picks and orders its
// cameras. The fixture owns a World, and its helper puts each camera on a new scene object there,
// so cameras made in one test share a scene. Viewport points hold x and y as fractions of the
// view, 0 to 1 from left to right and bottom to top, and z as the distance along the camera's
// forward axis.
class CameraTest : public ::testing::Test {
protected:
    Camera* MakeCamera(const Vec3& position, const Vec3& euler, const char* tag = "Untagged") {
        auto* object = world.scene.CreateObject("Camera");
        object->SetTag(tag);
        object->transform.SetPosition(position);
        object->transform.SetEulerAngles(euler);
        return object->AddComponent<Camera>();
    }
    engine::World world;
};

void ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(CameraTest, FollowCameraSeesTheSwimmerNearTheMiddle) {
    world.screen = {540, 960};
    // The same offset is tried at the origin and far from it, because the result must depend on
    // the offset alone.
    for (const Vec3 swimmer : {Vec3(0, 0, 0), Vec3(-37.5f, -1.0f, 0.35f)}) {
        Camera* camera = MakeCamera(swimmer + Vec3(2.65f, 2.57f, 1.0f), {31.215f, -108.68f, 0});
        camera->fieldOfView = 70;
        const Vec3 v = camera->WorldToViewportPoint(swimmer);
        EXPECT_GT(v.x, 0.3f);
        EXPECT_LT(v.x, 0.7f);
        EXPECT_GT(v.y, 0.3f);
        EXPECT_LT(v.y, 0.7f);
        EXPECT_GT(v.z, 0.0f);
        // Depth is measured along forward, so a point off the centre line is nearer in z than in a
        // straight line, here about 3.82.
        EXPECT_LT(v.z, glm::length(Vec3(2.65f, 2.57f, 1.0f)));
    }
}

TEST_F(CameraTest, ViewportAxesFollowTheWorldConventions) {
    // Looking along +z from the origin: right is +x, up is +y.
    Camera* ahead = MakeCamera({0, 0, 0}, {0, 0, 0});
    ahead->fieldOfView = 60;
    ExpectNear(ahead->WorldToViewportPoint({0, 0, 5}), {0.5f, 0.5f, 5}, 1e-5f);
    // The field of view is vertical: half of 60 degrees is 30, so at depth 5 the top edge is 5 *
    // tan 30, about 2.89 up.
    const float top = 5 * std::tan(30 * engine::DEG_TO_RAD);
    ExpectNear(ahead->WorldToViewportPoint({0, top, 5}), {0.5f, 1, 5}, 1e-5f);
    // The half width is the half height times the aspect ratio, which puts this point on the right
    // edge.
    ExpectNear(ahead->WorldToViewportPoint({top * ahead->Aspect(), 0, 5}), {1, 0.5f, 5}, 1e-5f);
    EXPECT_LT(ahead->WorldToViewportPoint({0, 0, -5}).z, 0);  // behind

    // Facing -x like a racer: +z is to the right, and a downward pitch lifts the horizon.
    Camera* racer = MakeCamera({0, 0, 0}, {0, -90, 0});
    ExpectNear(racer->WorldToViewportPoint({-5, 0, 0}), {0.5f, 0.5f, 5}, 1e-5f);
    EXPECT_GT(racer->WorldToViewportPoint({-5, 0, 1}).x, 0.5f);
    Camera* pitched = MakeCamera({0, 0, 0}, {20, 0, 0});
    EXPECT_GT(pitched->WorldToViewportPoint({0, 0, 5}).y, 0.5f);
}

TEST_F(CameraTest, ProjectionMapsNearAndFarToTheClipRange) {
    Camera* camera = MakeCamera({1, 2, 3}, {10, 40, 0});
    camera->nearClip = 0.5f;
    camera->farClip = 200;
    // The near plane must land on -1 and the far plane on 1 after the divide by w. The off-centre
    // x and y show that depth does not depend on them.
    for (const auto& [distance, ndcZ] : {std::pair{0.5f, -1.0f}, std::pair{200.0f, 1.0f}}) {
        const Vec3 world = camera->ViewportToWorldPoint({0.3f, 0.6f, distance});
        const Vec4 clip = camera->ViewProjectionMatrix() * Vec4(world, 1);
        EXPECT_NEAR(clip.z / clip.w, ndcZ, 1e-3f);
        EXPECT_GT(clip.w, 0);
    }
}

TEST_F(CameraTest, ViewportAndWorldPointsRoundTrip) {
    struct Case {
        engine::Screen screen;
        Vec3 viewport;
    };
    const Case cases[] = {
        {{540, 960}, {0.5f, 0.5f, 10}},    {{540, 960}, {0, 0, 1}},
        {{540, 960}, {1, 1, 50}},          {{960, 540}, {0.2f, 0.9f, 3.3f}},
        {{960, 540}, {0.75f, 0.1f, 0.4f}},
    };
    // Pitch, yaw and roll are all non-zero, so a wrong rotation order or sign cannot cancel out.
    Camera* camera = MakeCamera({4, 1.5f, -2}, {31.215f, -108.68f, 5});
    camera->fieldOfView = 70;
    for (const Case& c : cases) {
        world.screen = c.screen;
        const Vec3 world = camera->ViewportToWorldPoint(c.viewport);
        // Viewport z is the offset projected on forward, not its length; the two agree only at the
        // view's centre.
        EXPECT_NEAR(glm::dot(world - camera->transform->Position(), camera->transform->Forward()),
                    c.viewport.z, 1e-3f);
        ExpectNear(camera->WorldToViewportPoint(world), c.viewport, 1e-4f);

        const Camera::Ray ray = camera->ViewportPointToRay(Vec2(c.viewport));
        EXPECT_NEAR(glm::length(ray.direction), 1, 1e-5f);
        // The ray starts on the near plane, so its origin converts back with a depth of nearClip.
        ExpectNear(camera->WorldToViewportPoint(ray.origin), {Vec2(c.viewport), camera->nearClip},
                   1e-4f);
        // Points along one ray share their viewport x and y. Depth is left out, as it grows by
        // less than 25 for a slanted ray.
        const Vec3 along = camera->WorldToViewportPoint(ray.GetPoint(25));
        EXPECT_NEAR(along.x, c.viewport.x, 1e-4f);
        EXPECT_NEAR(along.y, c.viewport.y, 1e-4f);
    }
}

TEST_F(CameraTest, MainPrefersTheTaggedCameraAndSkipsInactiveOnes) {
    EXPECT_EQ(Camera::Main(world.scene), nullptr);
    Camera* plain = MakeCamera({}, {});
    EXPECT_EQ(Camera::Main(world.scene), plain);
    Camera* tagged = MakeCamera({}, {}, "MainCamera");
    EXPECT_EQ(Camera::Main(world.scene), tagged);
    tagged->SetEnabled(false);
    EXPECT_EQ(Camera::Main(world.scene), plain);
    tagged->SetEnabled(true);
    // The component is enabled again first, so only the inactive object can rule the camera out
    // here.
    tagged->gameObject->SetActive(false);
    EXPECT_EQ(Camera::Main(world.scene), plain);
}

TEST_F(CameraTest, DrawOrderFollowsDepth) {
    Camera* ui = MakeCamera({}, {});
    ui->depth = 5;
    Camera* scene = MakeCamera({}, {});
    scene->depth = -1;
    Camera* off = MakeCamera({}, {});
    off->SetEnabled(false);
    // The lowest depth is drawn first. The ui camera was made first, so creation order would give
    // the wrong list.
    EXPECT_EQ(Camera::AllInDrawOrder(world.scene), (std::vector<Camera*>{scene, ui}));
}

}  // namespace
