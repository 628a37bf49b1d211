// The view tool's extras as typed on the command line: placements, camera, sun and fog, and the
// texts it refuses with a message naming the option.
#include "frontend/view_extras.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using frontend::ParseViewExtras;
using frontend::ViewExtras;

// Feeds option texts to ParseViewExtras and checks both outcomes: a setup whose parts are filled
// in where a text was given, or an empty result with the reason left in `error`. Success is
// asserted before the setup is dereferenced, because a refused text leaves nothing to look into.
// Optional parts are asserted the same way before their numbers are compared.
TEST(ViewExtras, ReadsTheRaceCameraAPlacedSwimmerTheSunAndFog) {
    ViewExtras extras;
    extras.with = {"Prefabs/Water/PoolEasy", "Prefabs/Character/Character1@-30,-1,0,-90"};
    extras.camera = "-27.35,1.57,1,31.215,-108.68,0,70";
    extras.light = "#003367,68.886,-224.813,-207.367";
    extras.fog = "#0e1838,0.02";
    std::string error;
    const auto setup = ParseViewExtras(extras, error);
    ASSERT_TRUE(setup) << error;

    ASSERT_EQ(setup->beside.size(), 2u);
    EXPECT_EQ(setup->beside[0].path, "Prefabs/Water/PoolEasy");
    // No @ follows this path, so the position stays unset instead of becoming the origin.
    EXPECT_FALSE(setup->beside[0].position);
    EXPECT_EQ(setup->beside[1].path, "Prefabs/Character/Character1");
    ASSERT_TRUE(setup->beside[1].position);
    EXPECT_FLOAT_EQ(setup->beside[1].position->x, -30.0f);
    // The first three numbers after the @ are the position, the fourth is the yaw.
    EXPECT_FLOAT_EQ(setup->beside[1].yaw, -90.0f);

    ASSERT_TRUE(setup->camera);
    EXPECT_FLOAT_EQ(setup->camera->position.x, -27.35f);
    EXPECT_FLOAT_EQ(setup->camera->euler.y, -108.68f);
    EXPECT_FLOAT_EQ(setup->camera->fieldOfView, 70.0f);
    ASSERT_TRUE(setup->sun);
    // The last colour byte, 0x67, is 103; channels are scaled to 0..1, giving about 0.404.
    EXPECT_NEAR(setup->sun->color.b, 103.0f / 255.0f, 1e-4f);
    EXPECT_FLOAT_EQ(setup->sun->euler.z, -207.367f);
    ASSERT_TRUE(setup->fog);
    EXPECT_FLOAT_EQ(setup->fog->density, 0.02f);
}

TEST(ViewExtras, NothingGivenChangesNothing) {
    std::string error;
    const auto setup = ParseViewExtras({}, error);
    ASSERT_TRUE(setup);
    EXPECT_FALSE(setup->camera || setup->sun || setup->fog);
    EXPECT_TRUE(setup->beside.empty());
}

TEST(ViewExtras, MalformedTextsAreRefusedNamingTheOption) {
    const struct {
        std::string option;
        std::string text;
    } cases[] = {
        {"--with", "Prefabs/Character/Character1@1,2"},
        {"--with", "@1,2,3"},
        {"--camera", "1,2,3,4,5"},
        {"--camera", "1,2,3,4,5,six"},
        {"--light", "003367,1,2,3"},
        {"--light", "#003367,1,2"},
        {"--fog", "#0e1838"},
        {"--fog", "#0e1838,-1"},
    };
    for (const auto& c : cases) {
        // A fresh object per case leaves the other options empty, so the refusal can come only
        // from the text under test.
        ViewExtras extras;
        if (c.option == "--with") extras.with = {c.text};
        if (c.option == "--camera") extras.camera = c.text;
        if (c.option == "--light") extras.light = c.text;
        if (c.option == "--fog") extras.fog = c.text;
        std::string error;
        EXPECT_FALSE(ParseViewExtras(extras, error)) << c.option << " " << c.text;
        // Searching backwards from position 0 can match only at the very start, so a message that
        // names the option further on fails too.
        EXPECT_EQ(error.rfind(c.option, 0), 0u) << error;
    }
}

}  // namespace
