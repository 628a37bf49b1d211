// Reading procedural sprite assets, and the errors that point at the faulty member.
#include "engine/sprite/sprite.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;

TEST(SpriteTest, ReadsEveryMemberAndDefaultsTheRest) {
    // Starts with leftover text to prove that a successful parse clears the error.
    std::string error = "stale";
    auto sprite = ParseSprite(Json::parse(R"({"kind": "sprite", "shape": "roundedRect",
        "size": [200, 80], "cornerRadius": 24, "border": [30, 10, 20, 40],
        "image": "Textures/Panel"})"),
                              error);
    // A fatal check, since the lines below dereference the sprite and must not run when parsing
    // gave null.
    ASSERT_TRUE(sprite) << error;
    EXPECT_EQ(error, "");
    EXPECT_EQ(sprite->shape, SpriteShape::ROUNDED_RECT);
    EXPECT_EQ(sprite->size, Vec2(200, 80));
    EXPECT_EQ(sprite->cornerRadius, 24.0f);
    // The extra parentheses keep the commas inside the braces from being split into separate macro
    // arguments.
    EXPECT_EQ(sprite->border, (SpriteBorder{30, 10, 20, 40}));
    EXPECT_EQ(sprite->image, "Textures/Panel");
    EXPECT_FLOAT_EQ(sprite->Aspect(), 2.5f);

    // Only the kind is given, so this pins the defaults: a plain 100 by 100 rect with no border.
    // The border cases in the next test count on that width of 100.
    auto plain = ParseSprite(Json::parse(R"({"kind": "sprite"})"), error);
    ASSERT_TRUE(plain) << error;
    EXPECT_EQ(plain->shape, SpriteShape::RECT);
    EXPECT_EQ(plain->size, Vec2(100, 100));
    EXPECT_TRUE(plain->border.IsZero());

    // Thickness needs a sprite of its own, because it is refused on any shape but a ring, just as
    // cornerRadius is refused on any but a roundedRect.
    auto ring = ParseSprite(Json::parse(R"({"kind": "sprite", "shape": "ring",
        "thickness": 12})"),
                            error);
    ASSERT_TRUE(ring) << error;
    EXPECT_EQ(ring->thickness, 12.0f);
}

// Each fault must give null and exactly this text. The path before the colon leads to the faulty
// member, with list positions counted from 0, so "/size/1" is the height; "/" alone is the whole
// document.
TEST(SpriteTest, ErrorsNameThePathOfTheFault) {
    struct Case {
        const char* json;
        const char* error;
    };
    // The limit cases sit just past the edge or add up two sides. A height of 40 allows a corner
    // radius of 20, so 21 fails. Border entries 0 and 2 are the horizontal sides: 60 + 50 = 110
    // exceeds the default width of 100. Entries 1 and 3 are the vertical ones: 10 + 11 = 21
    // exceeds 20.
    const Case cases[] = {
        {R"([1, 2])", "/: expected a JSON object"},
        {R"({"kind": "material"})", "/kind: expected \"sprite\""},
        {R"({"shape": "rect"})", "/kind: expected \"sprite\""},
        {R"({"kind": "sprite", "colour": "#fff"})", "/colour: unknown member of a sprite"},
        {R"({"kind": "sprite", "shape": "star"})",
         "/shape: expected \"rect\", \"roundedRect\", \"circle\", \"ring\" or \"vector\""},
        {R"({"kind": "sprite", "size": [100]})", "/size: expected a list of 2 numbers"},
        {R"({"kind": "sprite", "size": [100, 0]})", "/size/1: expected a positive number"},
        {R"({"kind": "sprite", "shape": "circle", "cornerRadius": 5})",
         "/cornerRadius: only a roundedRect has a corner radius"},
        {R"({"kind": "sprite", "shape": "roundedRect", "size": [100, 40], "cornerRadius": 21})",
         "/cornerRadius: more than half the shorter side"},
        {R"({"kind": "sprite", "shape": "ring"})", "/thickness: a ring needs a thickness"},
        {R"({"kind": "sprite", "shape": "ring", "thickness": -1})",
         "/thickness: expected a positive number"},
        {R"({"kind": "sprite", "thickness": 3})", "/thickness: only a ring has a thickness"},
        {R"({"kind": "sprite", "border": [1, 2, "3", 4]})", "/border/2: expected a number"},
        {R"({"kind": "sprite", "border": [1, 2, -3, 4]})",
         "/border/2: expected a number of at least 0"},
        {R"({"kind": "sprite", "border": [60, 0, 50, 0]})",
         "/border: left and right together are wider than the sprite"},
        {R"({"kind": "sprite", "size": [100, 20], "border": [0, 10, 0, 11]})",
         "/border: bottom and top together are taller than the sprite"},
        {R"({"kind": "sprite", "image": 7})", "/image: expected a file path text"},
        {R"({"kind": "sprite", "shape": "vector"})", "/parts: a vector sprite needs parts"},
        {R"({"kind": "sprite", "parts": [{"circle": [1, 1, 1]}]})",
         "/parts: only a vector sprite has parts"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // A fresh string for each case, so a message left by the case before cannot satisfy the
        // comparison.
        std::string error;
        EXPECT_EQ(ParseSprite(Json::parse(c.json), error), nullptr);
        EXPECT_EQ(error, c.error);
    }
}

}  // namespace
