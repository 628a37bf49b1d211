// Blob shadows fall on the highest surface big enough under a caster, fade with its height,
// and come biggest first.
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

}  // namespace
}  // namespace frontend
