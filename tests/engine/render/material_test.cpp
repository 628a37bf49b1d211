// Material content parsing and how components resolve their material.
#include "engine/render/material.h"

#include <gtest/gtest.h>

#include "engine/platform/log.h"
#include "engine/render/material_slot.h"

namespace {

using engine::Json;

// Follows a material from JSON to the component that uses it. ParseMaterial returns a material, or
// null with a message that begins with the JSON path of the fault. A MaterialSlot turns a path
// into a material through the loader given to SetMaterialLoader, keeps the result, and falls back
// to the default material when there is none. That loader is global state, so the slot fixture
// removes it after each test.
TEST(MaterialTest, ReadsEveryMember) {
    const Json doc = Json::parse(R"({
        "kind": "material", "shader": "water", "color": [0.2, 0.4, 0.6, 0.8],
        "pattern": "waves", "patternColor": "#ffffff", "patternScale": 4,
        "emission": [0.1, 0.1, 0, 1], "blend": "alpha", "doubleSided": true,
        "water": {"deepColor": "#003366", "shallowColor": "#33ccff", "waveAmplitude": 0.2,
                  "waveFrequency": 0.5, "waveSpeed": -1.5, "chop": 0.3, "edgeColor": "#eeeeee",
                  "flowDirection": [1, 0], "flowSpeed": 2}
    })");
    std::string error;
    const auto m = engine::ParseMaterial(doc, error);
    ASSERT_TRUE(m) << error;
    EXPECT_EQ(m->shader, engine::ShaderKind::WATER);
    EXPECT_EQ(m->color, (engine::Color{0.2f, 0.4f, 0.6f, 0.8f}));
    EXPECT_EQ(m->pattern, engine::SurfacePattern::WAVES);
    // A default Color is opaque white, the same as the parsed #ffffff.
    EXPECT_EQ(m->patternColor, engine::Color{});
    EXPECT_FLOAT_EQ(m->patternScale, 4);
    EXPECT_EQ(m->blend, engine::BlendMode::ALPHA);
    EXPECT_TRUE(m->IsTransparent());
    EXPECT_TRUE(m->doubleSided);
    // The hex pairs 00, 33 and 66 are the red, green and blue bytes.
    EXPECT_EQ(m->water.deepColor, engine::Color::FromBytes(0, 0x33, 0x66));
    // A negative speed is accepted, unlike chop, which has to lie between 0 and 1.
    EXPECT_FLOAT_EQ(m->water.waveSpeed, -1.5f);
    EXPECT_FLOAT_EQ(m->water.chop, 0.3f);
    EXPECT_EQ(m->water.flowDirection, engine::Vec2(1, 0));

    const auto sky = engine::ParseMaterial(Json::parse(R"({
        "kind": "material", "shader": "sky", "sky": {"topColor": "#1040a0",
        "sunDirection": [0, 3, 4], "sunSize": 0.1, "moon": true, "starDensity": 0.5,
        "cloudiness": 0.2, "haze": 0.7}})"),
                                           error);
    ASSERT_TRUE(sky) << error;
    // The vector [0, 3, 4] has length 5, so y becomes 3 / 5 = 0.6.
    EXPECT_NEAR(sky->sky.sunDirection.y, 0.6f, 1e-6f);  // kept unit length
    EXPECT_TRUE(sky->sky.moon);
    EXPECT_FLOAT_EQ(sky->sky.haze, 0.7f);
    EXPECT_FALSE(sky->IsTransparent());
}

TEST(MaterialTest, DefaultsFollowTheShader) {
    std::string error;
    // Only the kind is required; the rest takes its default.
    const auto lit = engine::ParseMaterial(Json::parse(R"({"kind": "material"})"), error);
    ASSERT_TRUE(lit) << error;
    EXPECT_EQ(lit->shader, engine::ShaderKind::LIT);
    EXPECT_EQ(lit->blend, engine::BlendMode::OPAQUE);
    EXPECT_EQ(lit->pattern, engine::SurfacePattern::NONE);
    const auto spark =
        engine::ParseMaterial(Json::parse(R"({"kind": "material", "shader": "particle"})"), error);
    // The default blend depends on the shader: with no blend given, lit is opaque but particle is
    // alpha. A blend that is given wins, as the next material shows.
    EXPECT_EQ(spark->blend, engine::BlendMode::ALPHA);
    const auto glow = engine::ParseMaterial(
        Json::parse(R"({"kind": "material", "shader": "particle", "blend": "additive"})"), error);
    EXPECT_EQ(glow->blend, engine::BlendMode::ADDITIVE);
    EXPECT_EQ(glow->particleShape, engine::ParticleShape::SOFT_DISC);
    EXPECT_FLOAT_EQ(glow->particleEdge, 0.0f);
    const auto glint = engine::ParseMaterial(
        Json::parse(
            R"({"kind": "material", "shader": "particle", "particleShape": "star", "particleEdge": 0.6})"),
        error);
    ASSERT_TRUE(glint) << error;
    EXPECT_EQ(glint->particleShape, engine::ParticleShape::STAR);
    EXPECT_FLOAT_EQ(glint->particleEdge, 0.6f);
}

TEST(MaterialTest, FaultsNameTheirJsonPath) {
    struct Case {
        const char* json;
        const char* error;  // the start of the message
    };
    // Unknown members are faults rather than ignored, so a misspelt name is reported at its own
    // path. A water or sky block under another shader is refused even when it is empty.
    const Case cases[] = {
        {R"([1, 2])", "/: expected an object"},
        {R"({"shader": "lit"})", "/kind: missing"},
        {R"({"kind": "template"})", "/kind: expected \"material\""},
        {R"({"kind": "material", "colour": "#ffffff"})", "/colour: unknown member"},
        {R"({"kind": "material", "shader": "metal"})",
         "/shader: \"metal\" is not one of \"lit\", \"unlit\", \"water\""},
        {R"({"kind": "material", "pattern": 3})", "/pattern: expected one of \"none\""},
        {R"({"kind": "material", "color": "#12"})", "/color: expected a colour"},
        {R"({"kind": "material", "color": [1, "g", 0]})", "/color: expected colour channels"},
        {R"({"kind": "material", "patternScale": 0})", "/patternScale: expected a number above 0"},
        {R"({"kind": "material", "doubleSided": 1})", "/doubleSided: expected true or false"},
        {R"({"kind": "material", "shader": "water", "water": {"waveSpeed": "fast"}})",
         "/water/waveSpeed: expected a number"},
        {R"({"kind": "material", "shader": "water", "water": {"waveHeight": 1}})",
         "/water/waveHeight: unknown member"},
        {R"({"kind": "material", "shader": "water", "water": {"chop": 2}})",
         "/water/chop: expected a number from 0 to 1"},
        {R"({"kind": "material", "shader": "water", "water": {"flowDirection": [1, 0, 0]}})",
         "/water/flowDirection: expected a list of 2 numbers"},
        {R"({"kind": "material", "shader": "water", "water": []})", "/water: expected an object"},
        {R"({"kind": "material", "water": {}})", "/water: only for shader \"water\""},
        {R"({"kind": "material", "shader": "sky", "sky": {"sunSize": 2}})",
         "/sky/sunSize: expected a number from 0 to 1"},
        {R"({"kind": "material", "shader": "sky", "sky": {"sunDirection": [0, 0, 0]}})",
         "/sky/sunDirection: expected a direction"},
        {R"({"kind": "material", "shader": "sky", "sky": {"moon": "yes"}})",
         "/sky/moon: expected true or false"},
        {R"({"kind": "material", "shader": "unlit", "sky": {}})", "/sky: only for shader \"sky\""},
        {R"({"kind": "material", "shader": "particle", "particleShape": "heart"})",
         "/particleShape: \"heart\" is not one of \"disc\", \"square\""},
        {R"({"kind": "material", "shader": "particle", "particleEdge": 1.5})",
         "/particleEdge: expected a number from 0 to 1"},
        {R"({"kind": "material", "particleEdge": 0.5})",
         "/particleEdge: only for shader \"particle\""},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(engine::ParseMaterial(Json::parse(c.json), error), nullptr) << c.json;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. The table can then leave out the tail of a message, such as the rest of a list of
        // allowed names.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.json << " gave: " << error;
    }
}

class MaterialSlotTest : public ::testing::Test {
protected:
    // The loader below captures locals of its test by reference; left installed, it would refer to
    // variables that are gone.
    void TearDown() override { engine::SetMaterialLoader(nullptr); }
};

TEST_F(MaterialSlotTest, LoadsThroughTheInstalledLoaderOnceAndFallsBackToTheDefault) {
    auto water = std::make_shared<engine::Material>();
    water->shader = engine::ShaderKind::WATER;
    int loads = 0;
    engine::SetMaterialLoader(
        [&](const std::string& path) -> std::shared_ptr<const engine::Material> {
            ++loads;
            // Null tells the slot that the path could not be loaded.
            return path == "Materials/Pool" ? water : nullptr;
        });
    // Created before the first Resolve, so that the message about the missing material is counted.
    engine::log::Capture capture;

    engine::MaterialSlot slot("Materials/Pool");
    // Addresses are compared because Resolve hands out the shared material itself, not a copy. The
    // second call is answered from the slot, which is why the load count stays at 1.
    EXPECT_EQ(&slot.Resolve(), water.get());
    EXPECT_EQ(&slot.Resolve(), water.get());
    EXPECT_EQ(loads, 1);

    // A new path has to discard the material already resolved, or the water would still be
    // returned. A failed load is remembered as well, so the second Resolve does not report it
    // again.
    slot.SetPath("Materials/Missing");
    EXPECT_EQ(&slot.Resolve(), engine::DefaultMaterial().get());
    EXPECT_EQ(&slot.Resolve(), engine::DefaultMaterial().get());
    EXPECT_EQ(capture.Count("Materials/Missing"), 1);  // reported once, not every frame

    auto mine = std::make_shared<engine::Material>();
    // A material set directly takes the place of the path, which still names the missing one.
    slot.Set(mine);
    EXPECT_EQ(&slot.Resolve(), mine.get());
    // A slot with neither path nor material resolves to the default.
    EXPECT_EQ(&engine::MaterialSlot().Resolve(), engine::DefaultMaterial().get());
}

}  // namespace
