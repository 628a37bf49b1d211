// World sprites as the render list carries them: placement, billboards, pieces and their order,
// masks cutting them, and the components in templates and dumps.
#include "engine/render/sprite_renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/asset_database.h"
#include "engine/assets/instantiate.h"
#include "engine/assets/scene_dump.h"
#include "engine/assets/template.h"
#include "engine/assets/template_parser.h"
#include "engine/render/render_list.h"
#include "engine/render/sprite_mask.h"
#include "engine/render/sprite_outline.h"
#include "engine/sprite/sprite.h"
#include "engine/world.h"

namespace {

using engine::GameObject;
using engine::RenderList;
using engine::SpriteDraw;
using engine::SpriteFacing;
using engine::SpriteMask;
using engine::SpriteRenderer;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

std::filesystem::path Fixtures() {
    return std::filesystem::path(TIDELINE_TEST_DATA_DIR) / "engine" / "render" / "fixtures";
}

void ExpectNear(const Vec3& actual, const Vec3& expected, const std::string& what = "") {
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-4f) << what << " axis " << i;
}

// The smallest box around a polygon.
struct Extent {
    Vec2 min{0.0f}, max{0.0f};
};
Extent ExtentOf(const std::vector<Vec2>& points) {
    Extent e{points.front(), points.front()};
    for (const Vec2& p : points) {
        e.min = glm::min(e.min, p);
        e.max = glm::max(e.max, p);
    }
    return e;
}

class SpriteRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        eye = world.scene.CreateObject("Camera");
        eye->transform.SetPosition({0, 0, -10});  // looking along +z at the origin
        camera = eye->AddComponent<engine::Camera>();
    }
    void TearDown() override { engine::Assets().ResetFolders(); }

    // The game's racing camera over a swimmer at the origin.
    void UseRaceCamera() {
        eye->transform.SetPosition({2.65f, 2.57f, 1.0f});
        eye->transform.SetEulerAngles({31.215f, -108.68f, 0});
    }
    SpriteRenderer* Add(const char* name, const Vec3& localPosition, GameObject* parent = nullptr) {
        GameObject* object = world.scene.CreateObject(name, parent ? &parent->transform : nullptr);
        object->transform.SetLocalPosition(localPosition);
        return object->AddComponent<SpriteRenderer>();
    }
    RenderList Build() { return engine::BuildRenderList(world.scene, *camera); }
    static const SpriteDraw* DrawOf(const RenderList& list, const SpriteRenderer* s) {
        const auto it = std::find_if(list.sprites.begin(), list.sprites.end(),
                                     [&](const SpriteDraw& d) { return d.source == s; });
        return it == list.sprites.end() ? nullptr : &*it;
    }
    // What shows of `s`, in its own plane; nothing when it is not in the list at all.
    std::optional<std::vector<Vec2>> Outline(const SpriteRenderer* s) {
        const RenderList list = Build();
        const SpriteDraw* draw = DrawOf(list, s);
        if (!draw) return std::nullopt;
        std::vector<Vec2> outline;
        engine::SpriteOutline(*draw, list.ClipsOf(*draw), outline);
        return outline;
    }

    engine::World world;
    GameObject* eye = nullptr;
    engine::Camera* camera = nullptr;
};

TEST_F(SpriteRendererTest, CarriesItsPlacementQuadColourAndSpriteWhenDrawnAndInView) {
    SpriteRenderer* marker = Add("Marker", {1, -0.2f, 3});
    marker->transform->SetEulerAngles({60, 20, 0});
    marker->transform->SetLocalScale({2, 1, 1});
    marker->size = {1.5f, 0.5f};
    marker->pivot = {0, 1};
    marker->color = {1, 0.5f, 0, 0.8f};
    auto ring = std::make_shared<engine::Sprite>();
    marker->SetSprite("Sprites/Ring", ring);

    Add("Hidden", {0, 0, 0})->SetEnabled(false);
    Add("Off", {0, 0, 0})->gameObject->SetActive(false);
    GameObject* offParent = world.scene.CreateObject("OffParent");
    Add("UnderOff", {0, 0, 0}, offParent);
    offParent->SetActive(false);
    Add("Behind", {0, 0, -20});
    Add("FarAside", {500, 0, 5});

    const RenderList list = Build();
    ASSERT_EQ(list.sprites.size(), 1u);
    const SpriteDraw& d = list.sprites[0];
    EXPECT_EQ(d.source, marker);
    EXPECT_EQ(d.world, marker->transform->LocalToWorldMatrix());
    EXPECT_EQ(d.min, Vec2(0, -0.5f));
    EXPECT_EQ(d.max, Vec2(1.5f, 0));
    EXPECT_EQ(d.color, marker->color);
    EXPECT_EQ(d.sprite, ring.get());
    EXPECT_EQ(d.facing, SpriteFacing::FLAT);
    EXPECT_NEAR(d.depth, 13, 1e-4f);
    EXPECT_EQ(d.clipCount, 0u);
}

TEST_F(SpriteRendererTest, BillboardsFaceTheCameraAndTurnWhatLiesBeneathThem) {
    UseRaceCamera();
    SpriteRenderer* frame = Add("Indicator", {0, -0.5f, 0});
    frame->facing = SpriteFacing::BILLBOARD;
    frame->transform->SetEulerAngles({0, -90, 0});  // a racer's heading: ignored
    frame->transform->SetLocalScale(Vec3(2.0f));
    SpriteRenderer* level = Add("Level", {0.1f, 0.5f, 0}, frame->gameObject);
    SpriteRenderer* marker = Add("Marker", {0, -0.2f, -1});
    marker->transform->SetEulerAngles({90, 0, 0});
    SpriteRenderer* sign = Add("Sign", {0, 0, -0.5f}, marker->gameObject);
    sign->facing = SpriteFacing::BILLBOARD;

    const RenderList list = Build();
    const engine::Transform& cam = *camera->transform;
    const SpriteDraw* f = DrawOf(list, frame);
    const SpriteDraw* l = DrawOf(list, level);
    const SpriteDraw* m = DrawOf(list, marker);
    const SpriteDraw* s = DrawOf(list, sign);
    ASSERT_TRUE(f && l && m && s);

    // The frame's axes are the camera's (its front, -z, towards the camera), at its own scale
    // and place; the level keeps its offset in the frame's turned frame.
    for (const SpriteDraw* d : {f, l}) {
        EXPECT_EQ(d->facing, SpriteFacing::BILLBOARD);
        ExpectNear(Vec3(d->world[0]), cam.Right() * 2.0f, "right");
        ExpectNear(Vec3(d->world[1]), cam.Up() * 2.0f, "up");
        ExpectNear(Vec3(d->world[2]), cam.Forward() * 2.0f, "forward");
    }
    const Vec3 framePosition = Vec3(f->world[3]);
    ExpectNear(framePosition, {0, -0.5f, 0});
    EXPECT_GT(glm::dot(-Vec3(f->world[2]), cam.Position() - framePosition), 0.0f);
    ExpectNear(Vec3(l->world[3]), framePosition + (cam.Right() * 0.1f + cam.Up() * 0.5f) * 2.0f);

    // A flat marker keeps its placement; the billboard sign on it turns about its own origin.
    EXPECT_EQ(m->facing, SpriteFacing::FLAT);
    EXPECT_EQ(m->world, marker->transform->LocalToWorldMatrix());
    EXPECT_EQ(s->facing, SpriteFacing::BILLBOARD);
    ExpectNear(Vec3(s->world[3]), sign->transform->Position());
    ExpectNear(Vec3(s->world[2]), cam.Forward());

    // The turn follows the camera.
    eye->transform.SetEulerAngles({10, -80, 0});
    const RenderList turned = Build();
    ExpectNear(Vec3(DrawOf(turned, frame)->world[2]), cam.Forward() * 2.0f, "after moving");
}

TEST_F(SpriteRendererTest, APieceDrawsAsOneAtItsRootsDepthInSortingThenHierarchyOrder) {
    SpriteRenderer* lone = Add("Lone", {0, 0, 20});
    SpriteRenderer* root = Add("Board", {0, 0, 10});
    SpriteRenderer* a = Add("A", {0, 0, -14}, root->gameObject);  // nearer than the near piece
    a->sortingOrder = 2;
    SpriteRenderer* b = Add("B", {1, 0, 0}, root->gameObject);
    b->sortingOrder = 1;
    SpriteRenderer* g = Add("G", {0, 1, 0}, b->gameObject);
    // An object without a sprite between two sprites keeps them in one piece.
    GameObject* holder = world.scene.CreateObject("Holder", root->transform);
    SpriteRenderer* held = Add("Held", {0, -1, 0}, holder);
    SpriteRenderer* nearRoot = Add("Near", {0, 0, 5});
    SpriteRenderer* nearChild = Add("NearChild", {0, 0, 1}, nearRoot->gameObject);
    nearChild->sortingOrder = -1;

    const RenderList list = Build();
    std::vector<const SpriteRenderer*> order;
    for (const SpriteDraw& d : list.sprites) order.push_back(d.source);
    const std::vector<const SpriteRenderer*> expected = {lone, root, g,         held,
                                                         b,    a,    nearChild, nearRoot};
    EXPECT_EQ(order, expected);
    // Every sprite at its piece root's distance from the camera (10 behind the origin).
    for (const SpriteDraw& d : list.sprites) {
        const engine::Transform& t = *d.source->transform;
        const float rootZ = d.source == lone                                    ? 20
                            : d.source == root || t.IsChildOf(*root->transform) ? 10
                                                                                : 5;
        EXPECT_NEAR(d.depth, rootZ + 10, 1e-4f) << d.source->gameObject->Name();
    }
    EXPECT_EQ(DrawOf(list, a)->piece, DrawOf(list, root)->piece);
    EXPECT_NE(DrawOf(list, a)->piece, DrawOf(list, nearChild)->piece);
}

// The game's timing indicator: a frame carrying a mask of its own size, and a coloured level
// moving inside it from local y -3 (empty) to 0 (full).
class IndicatorTest : public SpriteRendererTest {
protected:
    void SetUp() override {
        SpriteRendererTest::SetUp();
        engine::Assets().UseFolders({Fixtures()});
        const auto indicator = engine::Assets().Load<engine::Template>("Prefabs/Indicator");
        ASSERT_TRUE(indicator);
        root = engine::Instantiate(world.scene, *indicator);
        frame = root->GetComponent<SpriteRenderer>();
        level = root->transform.Find("Level")->Owner().GetComponent<SpriteRenderer>();
    }
    GameObject* root = nullptr;
    SpriteRenderer* frame = nullptr;
    SpriteRenderer* level = nullptr;
};

TEST_F(IndicatorTest, TheFrameCutsTheLevelToItself) {
    struct Case {
        float levelY;
        std::optional<Vec2> shows;  // the level's visible y range in its own plane
    };
    const Case cases[] = {
        {-3.0f, std::nullopt},  // just below the frame, touching it
        {-3.6f, std::nullopt},  // out of it
        {-2.25f, Vec2(0.75f, 1.5f)}, {-1.5f, Vec2(0.0f, 1.5f)},
        {0.0f, Vec2(-1.5f, 1.5f)},   {1.0f, Vec2(-1.5f, 0.5f)},  // rising past the top
    };
    for (const Case& c : cases) {
        level->transform->SetLocalPosition({0, c.levelY, 0});
        const auto outline = Outline(level);
        ASSERT_TRUE(outline) << c.levelY;
        if (!c.shows) {
            EXPECT_TRUE(outline->empty()) << c.levelY;
            continue;
        }
        ASSERT_FALSE(outline->empty()) << c.levelY;
        const Extent e = ExtentOf(*outline);
        EXPECT_NEAR(e.min.x, -0.2f, 1e-4f) << c.levelY;
        EXPECT_NEAR(e.max.x, 0.2f, 1e-4f) << c.levelY;
        EXPECT_NEAR(e.min.y, c.shows->x, 1e-4f) << c.levelY;
        EXPECT_NEAR(e.max.y, c.shows->y, 1e-4f) << c.levelY;
    }
    // The frame lies exactly in its own mask: all of it shows.
    const auto whole = Outline(frame);
    ASSERT_TRUE(whole);
    ASSERT_EQ(whole->size(), 4u);
    EXPECT_NEAR(ExtentOf(*whole).min.y, -1.5f, 1e-4f);
    EXPECT_NEAR(ExtentOf(*whole).max.y, 1.5f, 1e-4f);
}

TEST_F(IndicatorTest, TheCutTurnsWithTheBillboardToTheCamera) {
    UseRaceCamera();
    root->transform.SetPosition({0.3f, -0.2f, 0.4f});
    level->transform->SetLocalPosition({0, -1.5f, 0});
    const RenderList list = Build();
    const SpriteDraw* d = DrawOf(list, level);
    ASSERT_TRUE(d);
    std::vector<Vec2> outline;
    engine::SpriteOutline(*d, list.ClipsOf(*d), outline);
    ASSERT_FALSE(outline.empty());
    // The visible part, in the world, runs from the frame's bottom to its middle along the
    // camera's up, as the player sees the indicator half full.
    const engine::Transform& cam = *camera->transform;
    float low = 1e9f, high = -1e9f;
    for (const Vec2& p : outline) {
        const Vec3 at = Vec3(d->world * Vec4(p, 0, 1)) - root->transform.Position();
        EXPECT_NEAR(glm::dot(at, cam.Forward()), 0.0f, 1e-4f);  // in the frame's turned plane
        low = std::min(low, glm::dot(at, cam.Up()));
        high = std::max(high, glm::dot(at, cam.Up()));
    }
    EXPECT_NEAR(low, -1.5f, 1e-4f);
    EXPECT_NEAR(high, 0.0f, 1e-4f);
}

TEST_F(SpriteRendererTest, MasksNestTurnAndHideWhatTheyCoverWhenTheyHaveNoArea) {
    GameObject* outer = world.scene.CreateObject("Outer");
    auto* outerMask = outer->AddComponent<SpriteMask>();
    outerMask->size = {4, 1};
    GameObject* inner = world.scene.CreateObject("Inner", &outer->transform);
    inner->transform.SetLocalPosition({1, 0, 0});
    inner->transform.SetLocalEulerAngles({0, 0, 90});  // its box stands 3 tall and 1 wide
    auto* innerMask = inner->AddComponent<SpriteMask>();
    innerMask->size = {3, 1};
    SpriteRenderer* s = Add("Sprite", {0, 0, 0}, inner);
    s->transform->SetPosition({0, 0, 0});
    s->transform->SetRotation(engine::Quat(1, 0, 0, 0));
    s->size = {10, 10};
    SpriteRenderer* beside = Add("Beside", {0, 0, 0});  // under no mask
    beside->size = {10, 10};

    // Outer: x in [-2, 2], y in [-0.5, 0.5]; inner: x in [0.5, 1.5], y in [-1.5, 1.5].
    auto cut = Outline(s);
    ASSERT_TRUE(cut && !cut->empty());
    Extent e = ExtentOf(*cut);
    EXPECT_NEAR(e.min.x, 0.5f, 1e-4f);
    EXPECT_NEAR(e.max.x, 1.5f, 1e-4f);
    EXPECT_NEAR(e.min.y, -0.5f, 1e-4f);
    EXPECT_NEAR(e.max.y, 0.5f, 1e-4f);
    EXPECT_EQ(ExtentOf(*Outline(beside)).max.x, 5.0f);

    // The box stands out along its z without end: a sprite far behind its plane is still cut.
    s->transform->SetPosition({0, 0, 4});
    e = ExtentOf(*Outline(s));
    EXPECT_NEAR(e.min.y, -0.5f, 1e-4f);
    EXPECT_NEAR(e.max.x, 1.5f, 1e-4f);

    outerMask->SetEnabled(false);
    e = ExtentOf(*Outline(s));
    EXPECT_NEAR(e.min.y, -1.5f, 1e-4f);
    EXPECT_NEAR(e.max.y, 1.5f, 1e-4f);

    // No area, nothing shows: a zero size, or the mask's object flattened.
    innerMask->size = {3, 0};
    EXPECT_FALSE(Outline(s));
    innerMask->size = {3, 1};
    inner->transform.SetLocalScale({0, 1, 1});
    EXPECT_FALSE(Outline(s));
    inner->transform.SetLocalScale({1, 1, 0});  // flat along its z: the box still has its area
    EXPECT_TRUE(Outline(s) && !Outline(s)->empty());
}

TEST_F(IndicatorTest, TemplatesSetEveryFieldAndDumpsShowThem) {
    ASSERT_TRUE(frame->sprite);  // resolved as the copy woke
    EXPECT_EQ(frame->sprite->shape, engine::SpriteShape::ROUNDED_RECT);
    EXPECT_EQ(frame->spritePath, "Sprites/Pill");
    EXPECT_EQ(frame->color, engine::Color::FromBytes(0x1c, 0x2a, 0x66));
    EXPECT_EQ(frame->size, Vec2(0.4f, 3.0f));
    EXPECT_EQ(frame->facing, SpriteFacing::BILLBOARD);
    EXPECT_EQ(level->sprite, nullptr);  // no sprite: a plain rectangle
    EXPECT_EQ(level->sortingOrder, 1);
    EXPECT_EQ(level->color, engine::Color::FromBytes(0xff, 0xd2, 0x1f, 0xcc));
    const auto* mask = root->GetComponent<SpriteMask>();
    ASSERT_TRUE(mask);
    EXPECT_EQ(mask->size, Vec2(0.4f, 3.0f));

    const engine::Json dump = engine::DumpObject(*root);
    const engine::Json& components = dump["components"];
    ASSERT_EQ(components.size(), 2u);
    EXPECT_EQ(components[0]["type"], "SpriteRenderer");
    EXPECT_EQ(components[0]["fields"],
              engine::Json::parse(R"({"sprite": "Sprites/Pill", "color": [0.109804, 0.164706,
                  0.4, 1], "size": [0.4, 3], "pivot": [0.5, 0.5], "facing": 1,
                  "sortingOrder": 0})"));
    EXPECT_EQ(components[1]["type"], "SpriteMask");
    EXPECT_EQ(components[1]["fields"],
              engine::Json::parse(R"({"center": [0, 0], "size": [0.4, 3]})"));
    EXPECT_EQ(dump["children"][0]["components"][0]["fields"]["sortingOrder"], 1);
}

TEST(SpriteTemplateTest, FaultyFieldsAreRefusedWithTheirPlace) {
    struct Case {
        const char* component;
        const char* fields;
        const char* error;
    };
    const Case cases[] = {
        {"SpriteRenderer", R"({"facing": "billboard"})",
         "/components/0/fields/facing: expected an enumeration value"},
        {"SpriteRenderer", R"({"size": [1]})", "/components/0/fields/size"},
        {"SpriteRenderer", R"({"sprite": 3})", "/components/0/fields/sprite: expected a text"},
        {"SpriteRenderer", R"({"fill": 0.5})", "/components/0/fields/fill"},
        {"SpriteMask", R"({"center": "middle"})", "/components/0/fields/center"},
    };
    for (const Case& c : cases) {
        const engine::Json doc = engine::Json::parse(
            std::string(R"({"kind": "template", "name": "Marker", "components": [{"type": ")") +
            c.component + R"(", "fields": )" + c.fields + "}]}");
        std::string error;
        EXPECT_FALSE(engine::ParseTemplate(doc, error)) << c.fields;
        EXPECT_TRUE(error.starts_with(c.error)) << c.fields << " gave " << error;
    }
}

}  // namespace
