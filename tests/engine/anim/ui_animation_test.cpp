// Animators on a canvas: screen states that fade a canvas group, slide and size a rect and tint
// graphics, stepped through World frames, and animators on real time while the game is paused.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../ui/ui_fixture.h"
#include "engine/anim/animator.h"
#include "engine/assets/asset_database.h"
#include "engine/assets/instantiate.h"
#include "engine/assets/template.h"
#include "engine/platform/log.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_draw_list.h"

namespace {

using namespace engine;

// Steps a World by hand and compares animated component values, and the draw list built from them,
// with the keys of the clips. The fixture points the process-wide asset database at its own
// content folder, puts a copy of a screen template under the canvas and hands back the parts that
// the tests read after each step. Blended values are compared with a tolerance, while positions,
// sizes and group alpha held at a key must match exactly. The last test parses its controller from
// text instead of loading a template.
void ExpectColor(const Color& actual, const Color& expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-4f);
    EXPECT_NEAR(actual.g, expected.g, 1e-4f);
    EXPECT_NEAR(actual.b, expected.b, 1e-4f);
    EXPECT_NEAR(actual.a, expected.a, 1e-4f);
}

void ExpectVec2(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

// One copy of the pause screen template (tests/engine/anim/fixtures/content) and its parts.
struct PauseScreen {
    GameObject* root = nullptr;
    Animator* animator = nullptr;
    CanvasGroup* group = nullptr;
    RectLayout* panel = nullptr;
    Image* panelImage = nullptr;
    Text* title = nullptr;
};

class UiAnimationTest : public ui_test::UiFixture {
protected:
    UiAnimationTest() {
        // Assets() is shared by the whole process, so this folder stays in force for every later
        // lookup until the destructor resets it.
        Assets().UseFolders(
            {std::filesystem::path(TIDELINE_TEST_DATA_DIR) / "engine/anim/fixtures/content"});
    }
    ~UiAnimationTest() override { Assets().ResetFolders(); }

    // Each call instantiates a separate copy under the canvas, so one test can hold two screens at
    // once. EXPECT does not stop the caller: after a failed load every pointer is null, so callers
    // assert on title, the last one filled, before they touch the rest.
    PauseScreen OpenPauseScreen() {
        PauseScreen s;
        auto source = Assets().Load<Template>("Prefabs/PauseScreen");
        EXPECT_TRUE(source);
        if (!source) return s;
        s.root = Instantiate(*source, &canvas->transform);
        s.animator = s.root->GetComponent<Animator>();
        s.group = s.root->GetComponent<CanvasGroup>();
        GameObject& panel = s.root->transform.Find("Panel")->Owner();
        s.panel = panel.GetComponent<RectLayout>();
        s.panelImage = panel.GetComponent<Image>();
        s.title = s.root->transform.Find("Panel/Title")->Owner().GetComponent<Text>();
        EXPECT_TRUE(s.animator && s.group && s.panel && s.panelImage && s.title);
        return s;
    }

    // Matches an item by the component it was drawn from. The result points into the list, which
    // must outlive it, and is null when the component has no item.
    const UiDrawItem* ItemOf(const UiDrawList& list, const Component* c) {
        for (const UiDrawItem& item : list.items)
            if (item.image == c || item.text == c) return &item;
        return nullptr;
    }
};

TEST_F(UiAnimationTest, ScreenStatesFadeSlideAndTintToTheirKeysAndTheDrawListShowsThem) {
    const PauseScreen s = OpenPauseScreen();
    ASSERT_TRUE(s.title);
    EXPECT_EQ(s.animator->updateMode, AnimatorUpdateMode::UNSCALED_TIME);  // from the template

    world.Frame(0.25);  // halfway through the opening
    EXPECT_NEAR(s.group->alpha, 0.5f, 1e-4f);
    // Halfway between the first key at y -600 and the last at y 40: -600 + 640 / 2 = -280.
    ExpectVec2(s.panel->anchoredPosition, {0, -280});
    ExpectVec2(s.panel->sizeDelta, {600, 350});
    ExpectColor(s.panelImage->color, {0.6f, 0.45f, 0.625f, 0.9f});
    ExpectColor(s.title->color, {1, 0.95f, 0.55f, 0.5f});
    {
        // The renderer sees the slid rect and the colours times the group's alpha.
        const UiDrawList list = BuildDrawList(world.scene);
        const UiDrawItem* panel = ItemOf(list, s.panelImage);
        const UiDrawItem* title = ItemOf(list, s.title);
        ASSERT_TRUE(panel && title);
        // Rects are placed by their lower edge and anchoredPosition by the middle. Here the middle
        // is (240 + 300, 505 + 175) = (540, 680); at the end it is (140 + 400, 750 + 250) = (540,
        // 1000). The rise of 320 is the step from -280 to 40.
        EXPECT_NEAR(panel->rect.x, 240, 1e-3f);
        EXPECT_NEAR(panel->rect.y, 505, 1e-3f);
        EXPECT_NEAR(panel->rect.width, 600, 1e-3f);
        // Panel alpha is 0.9 * 0.5 = 0.45 and title alpha 0.5 * 0.5 = 0.25. Only the items carry
        // the product; the components keep their own colours, as checked above.
        ExpectColor(panel->color, {0.6f, 0.45f, 0.625f, 0.45f});
        ExpectColor(title->color, {1, 0.95f, 0.55f, 0.25f});
    }

    world.Frame(0.3);  // past the end: the last keys hold
    EXPECT_EQ(s.group->alpha, 1.0f);
    EXPECT_EQ(s.panel->anchoredPosition, Vec2(0, 40));
    EXPECT_EQ(s.panel->sizeDelta, Vec2(800, 500));
    ExpectColor(s.panelImage->color, {1, 0.5f, 0.25f, 0.8f});
    ExpectColor(s.title->color, {1, 0.9f, 0.1f, 1});
    {
        const UiDrawList list = BuildDrawList(world.scene);
        const UiDrawItem* panel = ItemOf(list, s.panelImage);
        ASSERT_TRUE(panel);
        EXPECT_EQ(panel->rect, (UiRect{140, 750, 800, 500}));
        ExpectColor(panel->color, {1, 0.5f, 0.25f, 0.8f});
    }

    // Closing animates alpha and place only; what it leaves alone goes back to the template's.
    s.animator->SetTrigger("Close");
    world.Frame(0.1);
    EXPECT_TRUE(s.animator->IsInState("ClosePause"));
    world.Frame(0.3);
    EXPECT_EQ(s.group->alpha, 0.0f);
    EXPECT_EQ(s.panel->anchoredPosition, Vec2(0, 1200));
    EXPECT_EQ(s.panel->sizeDelta, Vec2(300, 150));
    ExpectColor(s.panelImage->color, {0.5f, 0.5f, 0.5f, 1});
    ExpectColor(s.title->color, {0, 0, 0, 1});
    const UiDrawList list = BuildDrawList(world.scene);
    // A fully faded graphic still gets an item: its colour alpha of 1 times the group's 0 gives 0,
    // and the item is not dropped.
    ASSERT_TRUE(ItemOf(list, s.panelImage));
    EXPECT_EQ(ItemOf(list, s.panelImage)->color.a, 0.0f);
}

TEST_F(UiAnimationTest, WithTheTimeScaleAtZeroOnlyRealTimeAnimatorsMove) {
    const PauseScreen pause = OpenPauseScreen();
    const PauseScreen hud = OpenPauseScreen();
    ASSERT_TRUE(pause.title && hud.title);
    // Both screens come from the same template, so the update mode is the one difference between
    // them.
    hud.animator->updateMode = AnimatorUpdateMode::NORMAL;

    world.time.timeScale = 0.0f;
    // Each step is 1/30 s, so 18 of them pass the end of the 0.5 s opening.
    world.Steps(18);  // 0.6 s of real time, none of game time
    EXPECT_EQ(pause.group->alpha, 1.0f);
    EXPECT_EQ(pause.panel->anchoredPosition, Vec2(0, 40));
    EXPECT_EQ(hud.group->alpha, 0.0f);  // held at its first keys
    EXPECT_EQ(hud.panel->anchoredPosition, Vec2(0, -600));
    EXPECT_EQ(hud.animator->NormalizedTime(), 0.0f);

    // Transitions run on the animator's own clock too.
    pause.animator->SetTrigger("Close");
    world.Steps(10);
    EXPECT_TRUE(pause.animator->IsInState("ClosePause"));
    EXPECT_EQ(pause.group->alpha, 0.0f);

    // The second screen now plays its opening from the start, because no time built up for it
    // while the scale was zero.
    world.time.timeScale = 1.0f;
    world.Steps(18);
    EXPECT_EQ(hud.group->alpha, 1.0f);
    EXPECT_EQ(hud.panel->anchoredPosition, Vec2(0, 40));
}

TEST_F(UiAnimationTest, ACurveWhoseComponentIsMissingWarnsOnceAndTheOthersStillPlay) {
    std::string error;
    // Each key is a time followed by a value. All three curves aim at Panel, which can only take
    // the sizeDelta one.
    auto controller = ParseAnimatorController(Json::parse(R"({
      "kind": "controller",
      "clips": {"show": {"length": 0.2, "curves": [
        {"path": "Panel", "property": "alpha", "keys": [[0, 0], [0.2, 1]]},
        {"path": "Panel", "property": "color", "keys": [[0, [1, 1, 1, 0]], [0.2, [1, 1, 1, 1]]]},
        {"path": "Panel", "property": "sizeDelta", "keys": [[0, [10, 10]], [0.2, [50, 20]]]}
      ]}},
      "states": [{"name": "Show", "clip": "show"}]
    })"),
                                              error);
    ASSERT_TRUE(controller) << error;
    GameObject* root = Box("Toast", canvas, {0, 0, 200, 100});
    GameObject* panel = Box("Panel", root, {0, 0, 100, 50});  // a rect, no group, no graphic
    root->AddComponent<Animator>()->SetController(controller);

    // The capture starts after SetController, so the counts below hold only for warnings raised
    // while stepping. Ten steps update the animator many times and outlast the 0.2 s clip, so a
    // count of 1 shows that a curve without a target does not warn on each update.
    log::Capture capture;
    world.Steps(10);
    EXPECT_EQ(capture.Count("no CanvasGroup at \"Panel\" to animate alpha"), 1);
    EXPECT_EQ(capture.Count("no Image or Text at \"Panel\" to animate color"), 1);
    EXPECT_EQ(panel->GetComponent<RectLayout>()->sizeDelta, Vec2(50, 20));
}

}  // namespace
