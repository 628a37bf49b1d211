// The UI draw list as quads: pixel placement by the canvas scale, the sprite's shape and
// nine-slice border, fills, clip rects, texts only when a font is there and vector sprites only
// when a shape atlas is.
#include "frontend/ui_geometry.h"

#include <gtest/gtest.h>

#include "engine/scene/game_object.h"
#include "engine/sprite/sprite.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "frontend/shader_library.h"
#include "frontend/shape_atlas.h"

namespace frontend {
namespace {

using engine::UiDrawItem;
using engine::UiRect;

class UiGeometryTest : public ::testing::Test {
protected:
    UiGeometryTest() {
        panel.shape = engine::SpriteShape::ROUNDED_RECT;
        panel.size = {120, 100};
        panel.cornerRadius = 30;
        panel.border = {40, 10, 20, 30};
    }

    engine::Image* NewImage(engine::ImageType type) {
        auto* image = world.scene.CreateObject("Image")->AddComponent<engine::Image>();
        image->type = type;
        return image;
    }

    UiDrawItem Item(UiRect rect, const engine::Image* image, const engine::Sprite* sprite) {
        UiDrawItem item;
        item.image = image;
        item.rect = item.hitRect = rect;
        item.clip = {0, 0, 1080, 1920};
        item.sprite = sprite;
        item.color = {1, 0.5f, 0.25f, 0.8f};
        return item;
    }

    std::vector<UiVertex> Build(const engine::UiDrawList& list) {
        std::vector<UiVertex> out;
        AppendUiQuads(list, screen, {}, out);
        return out;
    }

    engine::World world;
    engine::Screen screen{540, 960};  // half the reference: two canvas units per pixel
    engine::Sprite panel;
};

TEST_F(UiGeometryTest, AnImageIsOneQuadInPixelsWithItsShapeInCanvasUnits) {
    engine::UiDrawList list;
    list.items.push_back(Item({100, 200, 400, 300}, NewImage(engine::ImageType::SIMPLE), &panel));
    const std::vector<UiVertex> v = Build(list);
    ASSERT_EQ(v.size(), 4u);
    EXPECT_FLOAT_EQ(v[0].position[0], 50);
    EXPECT_FLOAT_EQ(v[0].position[1], 100);
    EXPECT_FLOAT_EQ(v[2].position[0], 250);
    EXPECT_FLOAT_EQ(v[2].position[1], 250);
    EXPECT_FLOAT_EQ(v[2].local[0], 400);  // the shader works in canvas and sprite units
    EXPECT_FLOAT_EQ(v[2].local[1], 300);
    EXPECT_EQ(v[0].shape[0], static_cast<float>(UiShapeKind::ROUNDED_RECT));
    EXPECT_FLOAT_EQ(v[0].shape[1], 30);
    EXPECT_FLOAT_EQ(v[0].rect[2], 120);
    EXPECT_FLOAT_EQ(v[0].color[3], 0.8f);
    // A simple image stretches the whole sprite: no border.
    EXPECT_FLOAT_EQ(v[0].border[0] + v[0].border[1] + v[0].border[2] + v[0].border[3], 0);
    EXPECT_EQ(v[0].fill[0], -1);
    EXPECT_FLOAT_EQ(v[0].clip[2], 540);
}

TEST_F(UiGeometryTest, SlicedImagesPassTheBorderAndFilledOnesTheirFill) {
    engine::Image* sliced = NewImage(engine::ImageType::SLICED);
    engine::Image* filled = NewImage(engine::ImageType::FILLED);
    filled->fillMethod = engine::FillMethod::RADIAL_360;
    filled->fillAmount = 0.3f;
    filled->fillOrigin = 2;
    filled->fillClockwise = false;
    engine::Image* empty = NewImage(engine::ImageType::FILLED);
    empty->fillAmount = 0.0f;
    engine::UiDrawList list;
    list.items.push_back(Item({0, 0, 600, 200}, sliced, &panel));
    list.items.push_back(Item({0, 0, 100, 100}, filled, nullptr));
    list.items.push_back(Item({0, 0, 100, 100}, empty, nullptr));
    const std::vector<UiVertex> v = Build(list);
    ASSERT_EQ(v.size(), 8u);  // the empty fill draws nothing
    EXPECT_FLOAT_EQ(v[0].border[0], 40);
    EXPECT_FLOAT_EQ(v[0].border[1], 10);
    EXPECT_FLOAT_EQ(v[0].border[2], 20);
    EXPECT_FLOAT_EQ(v[0].border[3], 30);
    EXPECT_EQ(v[4].shape[0], static_cast<float>(UiShapeKind::RECT));
    EXPECT_FLOAT_EQ(v[4].fill[0], 2);
    EXPECT_FLOAT_EQ(v[4].fill[1], 0.3f);
    EXPECT_FLOAT_EQ(v[4].fill[2], 2);
    EXPECT_FLOAT_EQ(v[4].fill[3], 0);
}

TEST_F(UiGeometryTest, SkipsWhatCannotShow) {
    engine::Image* image = NewImage(engine::ImageType::SIMPLE);
    engine::UiDrawList list;
    UiDrawItem clear = Item({0, 0, 10, 10}, image, nullptr);
    clear.color.a = 0;
    UiDrawItem masked = Item({0, 0, 10, 10}, image, nullptr);
    masked.clip = {5, 5, 0, 0};
    UiDrawItem unloaded = Item({0, 0, 10, 10}, image, nullptr);
    unloaded.spritePath = "Sprites/Missing";
    auto* text = world.scene.CreateObject("Label")->AddComponent<engine::Text>();
    text->text = "GO";
    UiDrawItem label = Item({0, 0, 100, 50}, nullptr, nullptr);
    label.kind = engine::UiDrawKind::TEXT;
    label.text = text;
    list.items = {clear, masked, unloaded, label};

    const std::vector<UiVertex> v = Build(list);
    ASSERT_EQ(v.size(), 4u);  // no font: the label is left out
    EXPECT_EQ(v[0].shape[0], static_cast<float>(UiShapeKind::RECT));  // a sprite not there
}

TEST_F(UiGeometryTest, AVectorSpriteIsDrawnFromItsFieldUnslicedAndOnlyWithAShapeAtlas) {
    std::string error;
    const auto mark = engine::ParseSprite(
        engine::Json::parse(R"({"kind": "sprite", "shape": "vector", "size": [128, 128],
            "border": [20, 20, 20, 20], "parts": [{"circle": [64, 64, 40]}]})"),
        error);
    ASSERT_TRUE(mark) << error;
    engine::UiDrawList list;
    list.items.push_back(Item({0, 0, 240, 240}, NewImage(engine::ImageType::SLICED), mark.get()));

    EXPECT_TRUE(Build(list).empty());  // no shape atlas: not drawn, not a plain rectangle

    ShapeAtlas shapes;
    std::vector<UiVertex> v;
    AppendUiQuads(list, screen, {nullptr, &shapes}, v);
    ASSERT_EQ(v.size(), 4u);
    const ShapeField* field = shapes.Field(*mark);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(v[0].shape[0], static_cast<float>(UiShapeKind::VECTOR));
    EXPECT_FLOAT_EQ(v[0].shape[1], field->spread);
    // The border slot carries the field's place instead of the slices.
    EXPECT_FLOAT_EQ(v[0].border[0], field->uvMin.x);
    EXPECT_FLOAT_EQ(v[0].border[1], field->uvMin.y);
    EXPECT_FLOAT_EQ(v[0].border[2], field->uvMax.x);
    EXPECT_FLOAT_EQ(v[0].border[3], field->uvMax.y);
    // Stretched over the rect: 128 sprite units over 240 canvas units, two of them a pixel.
    EXPECT_FLOAT_EQ(v[0].shape[3], 128.0f / 120.0f);
}

// The UI program is built with only the parts a frame's quads use: each part is asked for by
// what needs it, and a frame of several asks for all of theirs.
TEST_F(UiGeometryTest, QuadsAskForTheProgramPartsTheyUse) {
    std::string error;
    const auto mark = engine::ParseSprite(
        engine::Json::parse(R"({"kind": "sprite", "shape": "vector", "size": [64, 64],
            "parts": [{"circle": [32, 32, 20]}]})"),
        error);
    ASSERT_TRUE(mark) << error;
    engine::Image* plain = NewImage(engine::ImageType::SIMPLE);
    engine::Image* sliced = NewImage(engine::ImageType::SLICED);
    engine::Image* bar = NewImage(engine::ImageType::FILLED);
    bar->fillMethod = engine::FillMethod::VERTICAL;
    bar->fillAmount = 0.5f;
    engine::Image* dial = NewImage(engine::ImageType::FILLED);
    dial->fillMethod = engine::FillMethod::RADIAL_360;
    dial->fillAmount = 0.5f;
    engine::Image* video = NewImage(engine::ImageType::SIMPLE);
    auto frame = std::make_shared<engine::DynamicTexture>();
    std::vector<uint8_t> pixels(4u * 4u * 4u, 255);
    ASSERT_TRUE(frame->Replace(4, 4, pixels));
    UiDrawItem picture = Item({0, 0, 100, 100}, video, nullptr);
    picture.texture = frame.get();

    struct Case {
        const char* what;
        std::vector<UiDrawItem> items;
        unsigned features;
    };
    const Case cases[] = {
        {"plain and sliced shapes, a bar filled upwards",
         {Item({0, 0, 100, 100}, plain, nullptr), Item({0, 0, 300, 100}, sliced, &panel),
          Item({0, 0, 100, 100}, bar, &panel)},
         0},
        {"a dial filled round", {Item({0, 0, 100, 100}, dial, nullptr)}, ui_feature::RADIAL_FILLS},
        {"a vector sprite", {Item({0, 0, 100, 100}, plain, mark.get())}, ui_feature::FIELDS},
        {"a picture", {picture}, ui_feature::PICTURES},
        {"all of them",
         {Item({0, 0, 100, 100}, dial, nullptr), Item({0, 0, 100, 100}, plain, mark.get()),
          picture},
         ui_feature::RADIAL_FILLS | ui_feature::FIELDS | ui_feature::PICTURES},
    };
    ShapeAtlas shapes;
    for (const Case& c : cases) {
        engine::UiDrawList list;
        list.items = c.items;
        std::vector<UiVertex> v;
        AppendUiQuads(list, screen, {nullptr, &shapes}, v);
        ASSERT_EQ(v.size(), 4 * c.items.size()) << c.what;
        EXPECT_EQ(UiFeaturesOf(v), c.features) << c.what;
    }
}

// A scene's canvas group and image colour reach the quads only through the draw list.
TEST_F(UiGeometryTest, CanvasGroupAlphaAndImageColourOfASceneReachTheVertices) {
    engine::GameObject* root = world.scene.CreateObject("Canvas");
    root->AddComponent<engine::Canvas>();
    engine::GameObject* screenObject = world.scene.CreateObject("Pause", &root->transform);
    screenObject->AddComponent<engine::CanvasGroup>()->alpha = 0.5f;
    engine::GameObject* panel = world.scene.CreateObject("Panel", &screenObject->transform);
    panel->AddComponent<engine::Image>()->color = {0.2f, 0.4f, 0.6f, 0.8f};

    const std::vector<UiVertex> v = Build(engine::BuildDrawList(world.scene, screen));
    ASSERT_EQ(v.size(), 4u);
    for (const UiVertex& vertex : v) {
        EXPECT_FLOAT_EQ(vertex.color[0], 0.2f);
        EXPECT_FLOAT_EQ(vertex.color[1], 0.4f);
        EXPECT_FLOAT_EQ(vertex.color[2], 0.6f);
        EXPECT_FLOAT_EQ(vertex.color[3], 0.4f);
    }
}

// Pictures (a video's frames) through the scene's draw list: the image keeps the picture's
// aspect, paints it and is drawn in one run with the rest; an image still waiting for its
// first picture draws nothing rather than a plain rectangle; two pictures need two runs.
TEST_F(UiGeometryTest, PicturesOfASceneArePaintedInRunsOfOnePictureEach) {
    engine::GameObject* root = world.scene.CreateObject("Canvas");
    root->AddComponent<engine::Canvas>();
    const auto image = [&](const char* name) {
        engine::Image* i = world.scene.CreateObject(name, &root->transform)->AddComponent<engine::Image>();
        return i;
    };
    image("Back");
    engine::Image* video = image("Video");
    video->preserveAspect = true;
    auto frame = std::make_shared<engine::DynamicTexture>();
    std::vector<uint8_t> pixels(16u * 9u * 4u, 255);
    ASSERT_TRUE(frame->Replace(16, 9, pixels));
    video->texture = frame;
    engine::Image* waiting = image("Waiting");
    waiting->texture = std::make_shared<engine::DynamicTexture>();
    image("Front");

    std::vector<UiVertex> v;
    std::vector<UiPictureRun> runs;
    AppendUiQuads(engine::BuildDrawList(world.scene, screen), screen, {}, v, &runs);
    ASSERT_EQ(v.size(), 12u);  // back, video, front: the waiting picture is left out
    EXPECT_EQ(v[0].picture[0], 0.0f);
    EXPECT_EQ(v[4].picture[0], 1.0f);
    EXPECT_EQ(v[8].picture[0], 0.0f);
    // The whole canvas (1080 × 1920) at 16:9: as wide as it is, centred.
    EXPECT_FLOAT_EQ(v[6].local[0] / v[6].local[1], 16.0f / 9.0f);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].firstQuad, 0u);
    EXPECT_EQ(runs[0].quadCount, 3u);
    EXPECT_EQ(runs[0].picture, frame.get());

    auto other = std::make_shared<engine::DynamicTexture>();
    std::vector<uint8_t> more(4u * 4u * 4u, 0);
    ASSERT_TRUE(other->Replace(4, 4, more));
    waiting->texture = other;
    v.clear();
    AppendUiQuads(engine::BuildDrawList(world.scene, screen), screen, {}, v, &runs);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].quadCount, 2u);  // back and the video
    EXPECT_EQ(runs[1].firstQuad, 2u);
    EXPECT_EQ(runs[1].quadCount, 2u);  // the second picture, then the front
    EXPECT_EQ(runs[1].picture, other.get());
}

}  // namespace
}  // namespace frontend
