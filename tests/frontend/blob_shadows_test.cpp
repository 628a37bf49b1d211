// Blob shadows fall on the highest surface big enough under a caster, fade with its height,
// and come biggest first; a caster wholly under water shows through the surface above it.
#include "frontend/blob_shadows.h"

#include <gtest/gtest.h>

namespace frontend {
namespace {

using engine::Bounds;
using engine::RenderItem;
using engine::Vec3;

RenderItem Item(Vec3 center, Vec3 extents, bool castShadow = true) {
    RenderItem item;
    item.worldBounds = {center, extents};
    item.castShadow = castShadow;
    return item;
}

// A flat water surface at y = -0.2 swelling 0.05 above it, 20 across.
const engine::Material& Water() {
    static const engine::Material water = [] {
        engine::Material m;
        m.shader = engine::ShaderKind::WATER;
        m.water.waveAmplitude = 0.05f;
        return m;
    }();
    return water;
}

RenderItem WaterSurface() {
    RenderItem item = Item({0, -0.2f, 0}, {10, 0, 10}, false);
    item.material = &Water();
    return item;
}

TEST(BlobShadows, LandOnTheHighestBigEnoughSurfaceBelow) {
    const std::vector<RenderItem> opaque = {
        Item({0, -2, 0}, {10, 0.5f, 10}, false),  // pool floor, top at -1.5
        Item({0, 0.5f, 0}, {0.5f, 0.5f, 0.5f}),   // a crate standing at y = 0
        Item({0, 1.3f, 0}, {0.2f, 0.2f, 0.2f}),   // a gem above the crate
        Item({20, 0.5f, 0}, {0.5f, 0.5f, 0.5f}),  // a crate off the floor's edge
    };
    const std::vector<RenderItem> transparent = {Item({0, -0.05f, 0}, {10, 0.05f, 10}, false)};
    std::vector<ShadowBlob> blobs;
    FindShadowBlobs(opaque, transparent, blobs);
    ASSERT_EQ(blobs.size(), 2u);
    // The crate on the water surface (top 0), the gem on the crate (top 1.0), none off the edge.
    EXPECT_NEAR(blobs[0].center.y, 0.0f, 0.02f);
    EXPECT_GT(blobs[0].radius.x, 0.5f);
    EXPECT_NEAR(blobs[1].center.y, 1.0f, 0.02f);
    EXPECT_LT(blobs[1].opacity, blobs[0].opacity);  // the gem floats 0.1 above it
}

TEST(BlobShadows, SmallSurfacesAndNonCastersMakeNone) {
    std::vector<ShadowBlob> blobs;
    // An arm resting on a body of about its own size drops nothing on the body.
    FindShadowBlobs(std::vector<RenderItem>{Item({0, 0, 0}, {0.3f, 0.2f, 0.3f}),
                                            Item({0, 0.3f, 0}, {0.3f, 0.1f, 0.3f})},
                    {}, blobs);
    EXPECT_TRUE(blobs.empty());
    FindShadowBlobs(std::vector<RenderItem>{Item({0, 0, 0}, {5, 0.1f, 5}, false),
                                            Item({0, 0.6f, 0}, {0.5f, 0.5f, 0.5f}, false)},
                    {}, blobs);
    EXPECT_TRUE(blobs.empty());
}

TEST(BlobShadows, HighAboveTheGroundTheShadowIsGone) {
    std::vector<ShadowBlob> blobs;
    FindShadowBlobs(std::vector<RenderItem>{Item({0, 0, 0}, {5, 0.1f, 5}, false),
                                            Item({0, 30, 0}, {0.5f, 0.5f, 0.5f})},
                    {}, blobs);
    EXPECT_TRUE(blobs.empty());
}

TEST(BlobShadows, UnderWaterABodyShowsThroughTheSurfaceAboveIt) {
    const Vec3 size{0.4f, 0.15f, 0.15f};
    struct Case {
        const char* what;
        float centerY;
        bool shows;
    } cases[] = {
        {"a hand's depth", -0.8f, true},
        {"a diver's depth", -1.4f, true},
        {"past the depth water hides", -4.5f, false},
        // A kicking leg just under the water is no shape of its own.
        {"grazing the surface", -0.4f, false},
        {"breaking the surface", -0.25f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<ShadowBlob> blobs;
        FindShadowBlobs(std::vector<RenderItem>{Item({1, c.centerY, 2}, size)},
                        std::vector<RenderItem>{WaterSurface()}, blobs);
        ASSERT_EQ(blobs.size(), c.shows ? 1u : 0u);
        if (!c.shows) continue;
        // Over the body, on the swell's crests, about the body's own size.
        EXPECT_TRUE(blobs[0].submerged);
        EXPECT_FLOAT_EQ(blobs[0].center.x, 1.0f);
        EXPECT_FLOAT_EQ(blobs[0].center.z, 2.0f);
        EXPECT_NEAR(blobs[0].center.y, -0.15f, 0.02f);
        EXPECT_GE(blobs[0].radius.x, size.x);
        EXPECT_LT(blobs[0].radius.x, size.x * 1.5f);
    }

    // The deeper body is the fainter one.
    std::vector<ShadowBlob> shallow, deep;
    FindShadowBlobs(std::vector<RenderItem>{Item({0, -0.8f, 0}, size)},
                    std::vector<RenderItem>{WaterSurface()}, shallow);
    FindShadowBlobs(std::vector<RenderItem>{Item({0, -1.4f, 0}, size)},
                    std::vector<RenderItem>{WaterSurface()}, deep);
    ASSERT_EQ(shallow.size(), 1u);
    ASSERT_EQ(deep.size(), 1u);
    EXPECT_GT(shallow[0].opacity, deep[0].opacity);
    EXPECT_GT(deep[0].opacity, 0.1f);

    // A lane's water over the wider, lower planes of an open sea: the shape lies on the lane's.
    RenderItem sea = WaterSurface();
    sea.worldBounds = {{0, -0.45f, 0}, {300, 0, 100}};
    std::vector<ShadowBlob> onLane;
    FindShadowBlobs(std::vector<RenderItem>{Item({0, -1.4f, 0}, size)},
                    std::vector<RenderItem>{sea, WaterSurface()}, onLane);
    ASSERT_EQ(onLane.size(), 1u);
    EXPECT_NEAR(onLane[0].center.y, -0.15f, 0.02f);

    // Under a roof that is no water, a body still drops its shadow on the floor below.
    std::vector<ShadowBlob> blobs;
    FindShadowBlobs(std::vector<RenderItem>{Item({0, 3, 0}, {10, 0.1f, 10}, false),
                                            Item({0, -1, 0}, {10, 0.1f, 10}, false),
                                            Item({0, 0, 0}, {0.5f, 0.5f, 0.5f})},
                    {}, blobs);
    ASSERT_EQ(blobs.size(), 1u);
    EXPECT_NEAR(blobs[0].center.y, -0.9f, 0.02f);
    EXPECT_FALSE(blobs[0].submerged);
}

}  // namespace
}  // namespace frontend
