// The view tool's framing: a box seen from any angle fills the picture without leaving it.
#include "frontend/orbit_camera.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/camera.h"
#include "engine/scene/game_object.h"
#include "engine/world.h"

namespace frontend {
namespace {

using engine::Bounds;
using engine::Vec3;

TEST(OrbitCameraFraming, EveryCornerInsideAndOneNearTheEdge) {
    struct Case {
        const char* name;
        Bounds box;
        float yaw, pitch;
        int width, height;
    };
    const Case cases[] = {
        {"a prone swimmer, portrait",
         {Vec3(0, 0.3f, 0), Vec3(0.25f, 0.2f, 0.95f)},
         25,
         18,
         540,
         960},
        {"the same from straight behind",
         {Vec3(0, 0.3f, 0), Vec3(0.25f, 0.2f, 0.95f)},
         0,
         0,
         540,
         960},
        {"a wide deck from above, landscape",
         {Vec3(5, -1, 2), Vec3(6, 0.1f, 2)},
         30,
         45,
         1280,
         720},
        {"a tall mast looking up", {Vec3(0, 4, 0), Vec3(0.2f, 4, 0.2f)}, 0, -20, 540, 960},
        {"a cube off the origin", {Vec3(-3, 2, 7), Vec3(0.5f)}, 135, 30, 600, 600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::World world;
        world.screen.width = c.width;
        world.screen.height = c.height;
        auto* camera = world.scene.CreateObject("Camera")->AddComponent<engine::Camera>();
        camera->fieldOfView = 45.0f;
        camera->nearClip = 0.01f;

        OrbitCamera orbit;
        orbit.yaw = c.yaw;
        orbit.pitch = c.pitch;
        orbit.FrameBox(c.box, camera->fieldOfView, world.screen.Aspect());
        orbit.Update(0.0, *camera);

        float widest = 0.0f;  // how far the furthest corner reaches from the centre, 0..0.5
        for (int i = 0; i < 8; ++i) {
            const Vec3 corner = c.box.center + Vec3(i & 1 ? 1.0f : -1.0f, i & 2 ? 1.0f : -1.0f,
                                                    i & 4 ? 1.0f : -1.0f) *
                                                   c.box.extents;
            const Vec3 v = camera->WorldToViewportPoint(corner);
            EXPECT_GT(v.z, 0.0f) << "corner " << i << " behind the camera";
            EXPECT_GE(v.x, 0.0f) << "corner " << i;
            EXPECT_LE(v.x, 1.0f) << "corner " << i;
            EXPECT_GE(v.y, 0.0f) << "corner " << i;
            EXPECT_LE(v.y, 1.0f) << "corner " << i;
            widest = std::max({widest, std::abs(v.x - 0.5f), std::abs(v.y - 0.5f)});
        }
        // As close as it can be: the outermost corner is near the picture's edge, not lost in
        // the middle of a far view.
        EXPECT_GT(widest, 0.4f);
    }
}

}  // namespace
}  // namespace frontend
