// Vector sprites: their parts as read from the asset, the signed distance each kind of part
// and their order give, and the baked field a renderer samples.
#include "engine/sprite/vector_shape.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/sprite/sprite.h"

namespace {

using namespace engine;

std::shared_ptr<const Sprite> Vector(const char* parts, std::string& error,
                                     const char* size = "[100, 100]") {
    return ParseSprite(
        Json::parse(std::string(R"({"kind": "sprite", "shape": "vector", "size": )") + size +
                    R"(, "parts": )" + parts + "}"),
        error);
}

const VectorShape& ShapeOf(const char* parts) {
    static std::vector<std::shared_ptr<const Sprite>> kept;
    std::string error;
    kept.push_back(Vector(parts, error));
    EXPECT_TRUE(kept.back()) << error;
    static const VectorShape empty;
    return kept.back() ? *kept.back()->vector : empty;
}

TEST(VectorShapeTest, ReadsEveryKindOfPart) {
    std::string error;
    auto sprite = Vector(R"([
        {"polygon": [[0, 0], [10, 0], [5, 8]]},
        {"line": [[1, 2], [3, 4], [5, 2]], "stroke": 3, "cut": true},
        {"arc": [50, 60, 20], "from": -45, "to": 45, "stroke": 4},
        {"circle": [20, 30, 5], "stroke": 2},
        {"rect": [10, 20, 40, 80], "cornerRadius": 6}])",
                         error);
    ASSERT_TRUE(sprite) << error;
    EXPECT_EQ(sprite->shape, SpriteShape::VECTOR);
    const std::vector<VectorPart>& p = sprite->vector->parts;
    ASSERT_EQ(p.size(), 5u);
    EXPECT_EQ(p[0].kind, VectorPart::Kind::POLYGON);
    EXPECT_EQ(p[0].points.size(), 3u);
    EXPECT_EQ(p[0].stroke, 0.0f);
    EXPECT_FALSE(p[0].cut);
    EXPECT_EQ(p[1].kind, VectorPart::Kind::LINE);
    EXPECT_EQ(p[1].points[2], Vec2(5, 2));
    EXPECT_TRUE(p[1].cut);
    EXPECT_EQ(p[2].kind, VectorPart::Kind::ARC);
    EXPECT_EQ(p[2].center, Vec2(50, 60));
    EXPECT_FLOAT_EQ(p[2].from, -PI / 4);
    EXPECT_FLOAT_EQ(p[2].sweep, PI / 2);
    EXPECT_EQ(p[3].kind, VectorPart::Kind::CIRCLE);
    EXPECT_EQ(p[3].radius, 5.0f);
    EXPECT_EQ(p[3].stroke, 2.0f);
    EXPECT_EQ(p[4].kind, VectorPart::Kind::RECT);
    EXPECT_EQ(p[4].max, Vec2(40, 80));
    EXPECT_EQ(p[4].cornerRadius, 6.0f);
}

TEST(VectorShapeTest, ErrorsNameThePathOfTheFault) {
    struct Case {
        const char* parts;
        const char* error;
    };
    const Case cases[] = {
        {R"([])", "/parts: expected a list of one part or more"},
        {R"({"circle": [1, 1, 1]})", "/parts: expected a list of one part or more"},
        {R"([{"circle": [1, 1, 1]}, 4])", "/parts/1: expected a JSON object"},
        {R"([{"stroke": 2}])",
         "/parts/0: expected one of \"polygon\", \"line\", \"arc\", \"circle\" or \"rect\""},
        {R"([{"circle": [1, 1, 1], "rect": [0, 0, 1, 1]}])",
         "/parts/0: expected one of \"polygon\", \"line\", \"arc\", \"circle\" or \"rect\""},
        {R"([{"circle": [1, 1, 1], "fill": "#fff"}])", "/parts/0/fill: unknown member of a part"},
        {R"([{"polygon": [[0, 0], [1, 1]]}])",
         "/parts/0/polygon: expected a list of 3 points or more"},
        {R"([{"polygon": [[0, 0], [1, 1], [2]]}])",
         "/parts/0/polygon/2: expected a list of 2 numbers"},
        {R"([{"line": [[0, 0], [1, "a"]], "stroke": 1}])", "/parts/0/line/1/1: expected a number"},
        {R"([{"line": [[0, 0]], "stroke": 1}])",
         "/parts/0/line: expected a list of 2 points or more"},
        {R"([{"line": [[0, 0], [1, 1]]}])", "/parts/0: a line needs a stroke"},
        {R"([{"arc": [0, 0, 5], "from": 0, "to": 90}])", "/parts/0: an arc needs a stroke"},
        {R"([{"arc": [0, 0, 5], "to": 90, "stroke": 1}])",
         "/parts/0: an arc needs \"from\" and \"to\""},
        {R"([{"arc": [0, 0, 5], "from": 90, "to": 90, "stroke": 1}])",
         "/parts/0/to: expected above \"from\" by at most 360"},
        {R"([{"arc": [0, 0, 5], "from": 0, "to": 361, "stroke": 1}])",
         "/parts/0/to: expected above \"from\" by at most 360"},
        {R"([{"circle": [0, 0, 5], "from": 0}])", "/parts/0/from: only an arc has angles"},
        {R"([{"circle": [0, 0, 0]}])", "/parts/0/circle/2: expected a positive number"},
        {R"([{"circle": [0, 0]}])", "/parts/0/circle: expected a list of 3 numbers"},
        {R"([{"rect": [10, 0, 5, 5]}])",
         "/parts/0/rect: expected the lower-left corner, then the upper-right"},
        {R"([{"rect": [0, 0, 10, 4], "cornerRadius": 3}])",
         "/parts/0/cornerRadius: more than half the shorter side"},
        {R"([{"circle": [5, 5, 5], "cornerRadius": 1}])",
         "/parts/0/cornerRadius: only a rect has a corner radius"},
        {R"([{"circle": [5, 5, 5], "stroke": 0}])", "/parts/0/stroke: expected a positive number"},
        {R"([{"circle": [5, 5, 5], "cut": 1}])", "/parts/0/cut: expected true or false"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parts);
        std::string error;
        EXPECT_EQ(Vector(c.parts, error), nullptr);
        EXPECT_EQ(error, c.error);
    }
}

TEST(VectorShapeTest, EachKindOfPartGivesItsSignedDistance) {
    struct Case {
        const char* parts;
        Vec2 point;
        float distance;
    };
    const Case cases[] = {
        // A filled square: inside is negative, the nearest side counts.
        {R"([{"polygon": [[0, 0], [10, 0], [10, 10], [0, 10]]}])", {5, 5}, -5},
        {R"([{"polygon": [[0, 0], [10, 0], [10, 10], [0, 10]]}])", {5, 12}, 2},
        {R"([{"polygon": [[0, 0], [10, 0], [10, 10], [0, 10]]}])", {13, 14}, 5},
        // Concave: the notch of an L is outside, whatever the winding.
        {R"([{"polygon": [[0, 0], [0, 10], [4, 10], [4, 4], [10, 4], [10, 0]]}])", {7, 7}, 3},
        {R"([{"polygon": [[0, 0], [0, 10], [4, 10], [4, 4], [10, 4], [10, 0]]}])", {2, 8}, -2},
        // A stroked square is a band centred on its outline.
        {R"([{"polygon": [[0, 0], [10, 0], [10, 10], [0, 10]], "stroke": 2}])", {5, 5}, 4},
        {R"([{"polygon": [[0, 0], [10, 0], [10, 10], [0, 10]], "stroke": 2}])", {0, 5}, -1},
        // A line has round ends.
        {R"([{"line": [[0, 0], [10, 0]], "stroke": 4}])", {5, 0}, -2},
        {R"([{"line": [[0, 0], [10, 0]], "stroke": 4}])", {5, 5}, 3},
        {R"([{"line": [[0, 0], [10, 0]], "stroke": 4}])", {13, 4}, 3},
        {R"([{"line": [[0, 0], [10, 0], [10, 10]], "stroke": 2}])", {10, 7}, -1},
        // A quarter arc from +x to +y: its band inside the sweep, its round ends outside it.
        {R"([{"arc": [0, 0, 10], "from": 0, "to": 90, "stroke": 2}])",
         {7.0710678f, 7.0710678f},
         -1},
        {R"([{"arc": [0, 0, 10], "from": 0, "to": 90, "stroke": 2}])", {0, 0}, 9},
        {R"([{"arc": [0, 0, 10], "from": 0, "to": 90, "stroke": 2}])", {0, -10}, 13.142136f},
        {R"([{"arc": [0, 0, 10], "from": -90, "to": 0, "stroke": 2}])", {0, -10}, -1},
        {R"([{"arc": [0, 0, 10], "from": 270, "to": 360, "stroke": 2}])", {0, -10}, -1},
        {R"([{"circle": [5, 5, 3]}])", {5, 5}, -3},
        {R"([{"circle": [5, 5, 3], "stroke": 2}])", {5, 5}, 2},
        {R"([{"rect": [0, 0, 20, 10], "cornerRadius": 4}])", {10, 5}, -5},
        // A rounded corner is further from a corner point than a sharp one.
        {R"([{"rect": [0, 0, 20, 10], "cornerRadius": 4}])", {0, 0}, 4 * std::sqrt(2.0f) - 4},
        {R"([{"rect": [0, 0, 20, 10], "stroke": 2}])", {10, 5}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.parts) + " at " + std::to_string(c.point.x) + ", " +
                     std::to_string(c.point.y));
        EXPECT_NEAR(ShapeOf(c.parts).SignedDistance(c.point), c.distance, 1e-4f);
    }
}

TEST(VectorShapeTest, PartsAddOrCutInOrder) {
    // A disc struck through: the cut leaves a gap around the stroke drawn after it.
    const VectorShape& struck = ShapeOf(R"([
        {"circle": [50, 50, 30]},
        {"line": [[10, 10], [90, 90]], "stroke": 20, "cut": true},
        {"line": [[10, 10], [90, 90]], "stroke": 6}])");
    EXPECT_LT(struck.SignedDistance({50, 50}), 0);  // on the strike
    EXPECT_GT(struck.SignedDistance({54, 46}), 0);  // in the gap beside it
    EXPECT_LT(struck.SignedDistance({70, 30}), 0);  // the disc away from the strike
    EXPECT_LT(struck.SignedDistance({88, 88}), 0);  // the strike reaches beyond the disc
    // A cut only removes what came before it.
    const VectorShape& refilled = ShapeOf(R"([
        {"circle": [50, 50, 10], "cut": true},
        {"circle": [50, 50, 30]}])");
    EXPECT_NEAR(refilled.SignedDistance({50, 50}), -30, 1e-4f);
}

TEST(VectorShapeTest, TheBakedFieldHoldsTheDistanceAtEachTexelCentreRowsBottomFirst) {
    // A bar over the lower half of a 40 × 20 sprite (and beyond its sides), baked at two
    // texels per unit.
    const VectorShape& bar = ShapeOf(R"([{"rect": [-20, -20, 60, 10]}])");
    const float spread = 4;
    const std::vector<uint8_t> field = BakeDistanceField(bar, {40, 20}, 80, 40, spread);
    ASSERT_EQ(field.size(), 80u * 40u);
    const auto texel = [&](int column, int row) { return field[row * 80 + column]; };
    EXPECT_EQ(texel(40, 0), 255);  // deep inside, at the bottom
    EXPECT_EQ(texel(40, 39), 0);   // far out, at the top
    // Row 19's centre is 0.25 units under the bar's top edge, row 20's 0.25 above it.
    EXPECT_NEAR(FieldDistance(texel(40, 19), spread), -0.25f, 2 * spread / 255);
    EXPECT_NEAR(FieldDistance(texel(40, 20), spread), 0.25f, 2 * spread / 255);
    EXPECT_NEAR(FieldDistance(texel(40, 22), spread), 1.25f, 2 * spread / 255);
    EXPECT_EQ(texel(0, 30), texel(79, 30));  // no drift across a row
}

}  // namespace
