// Colour fields as templates write them: "#rrggbb", "#rrggbbaa" or a list of channels.
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/field_codec.h"

namespace {

using engine::Color;
using engine::Json;

TEST(ColorField, ReadsHexTextsAndChannelListsAndRefusesTheRest) {
    struct Case {
        Json value;
        bool ok;
        Color expected;
    };
    const Case cases[] = {
        {"#ff8000", true, Color::FromBytes(255, 128, 0)},
        {"#FF800040", true, Color::FromBytes(255, 128, 0, 64)},
        {"#00000000", true, Color::FromBytes(0, 0, 0, 0)},
        {Json::array({0.5, 0.25, 1}), true, Color{0.5f, 0.25f, 1.0f, 1.0f}},
        {Json::array({0.5, 0.25, 1, 0.5}), true, Color{0.5f, 0.25f, 1.0f, 0.5f}},
        {"#12", false, {}},
        {"ff80001", false, {}},      // no '#'
        {"#ff80g0", false, {}},      // not a hex digit
        {"#+f8000", false, {}},      // a sign is no digit
        {"# f8000", false, {}},      // nor a space
        {"#ff8000ff00", false, {}},  // too long
        {Json::array({1, "0", 1}), false, {}},
        {42, false, {}},
    };
    for (const Case& c : cases) {
        engine::CollectingLoadContext context;
        Color out{0.1f, 0.2f, 0.3f, 0.4f};
        const bool ok = engine::FieldCodec<Color>::Load(out, c.value, context);
        EXPECT_EQ(ok, c.ok) << c.value;
        EXPECT_EQ(context.message.empty(), c.ok) << c.value;
        if (c.ok) EXPECT_EQ(out, c.expected) << c.value;
    }
}

}  // namespace
