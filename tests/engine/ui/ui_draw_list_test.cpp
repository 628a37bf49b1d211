// What the renderer is told to draw: order, colour, clipping and widget looks.
#include "engine/ui/ui_draw_list.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/asset_database.h"
#include "engine/platform/log.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "ui_fixture.h"

namespace {

using namespace engine;

// Each test arranges objects, builds a draw list and reads its items. A list describes the scene
// at the moment it is built, so a changed field shows in the next build, and most tests never step
// the world.
class UiDrawListTest : public ui_test::UiFixture {
protected:
    // Names in drawing order, back to front. An object with both an image and a text gives two
    // items, so the text one is marked to tell them apart.
    std::vector<std::string> Order() {
        std::vector<std::string> names;
        for (const UiDrawItem& item : BuildDrawList(world.scene).items)
            names.push_back(item.object->Name() + (item.kind == UiDrawKind::TEXT ? ":text" : ""));
        return names;
    }
    // Gives the object's first item, which is the image when there is also a text, or null when
    // nothing is drawn for it. The pointer leads into `list`, so the list must outlive it.
    const UiDrawItem* ItemOf(const UiDrawList& list, const GameObject* o) {
        for (const UiDrawItem& item : list.items)
            if (item.object == o) return &item;
        return nullptr;
    }
};

using Names = std::vector<std::string>;

TEST_F(UiDrawListTest, CanvasesBySortingOrderThenParentsBeforeChildrenAndSiblingsInOrder) {
    GameObject* top = world.scene.CreateObject("TopCanvas");
    top->AddComponent<Canvas>()->sortingOrder = 5;  // made first, drawn last
    Panel("overlay", top, {0, 0, 100, 100});
    GameObject* menu = Panel("menu", canvas, {0, 0, 500, 500});
    Panel("title", menu, {0, 0, 50, 50})->AddComponent<Text>();
    // The row is a bare box with no graphic: it gives no item itself, yet its child still takes
    // its place in the order.
    Panel("icon", Box("row", menu, {}), {0, 0, 10, 10});
    Panel("footer", canvas, {0, 0, 10, 10});

    EXPECT_EQ(Order(), (Names{"menu", "title", "title:text", "icon", "footer", "overlay"}));

    // Moving a sibling last brings it (and its subtree) to the top of its parent.
    menu->transform.SetAsLastSibling();
    // The order among siblings stays inside their canvas, so the overlay, on a canvas with a
    // higher sortingOrder, is still last.
    EXPECT_EQ(Order(), (Names{"footer", "menu", "title", "title:text", "icon", "overlay"}));
    // Raising the main canvas above the other.
    canvas->GetComponent<Canvas>()->sortingOrder = 9;
    EXPECT_EQ(Order(), (Names{"overlay", "footer", "menu", "title", "title:text", "icon"}));
}

TEST_F(UiDrawListTest, OnlyActiveObjectsWithEnabledGraphicsUnderAnActiveCanvasAppear) {
    GameObject* hiddenParent = Panel("hiddenParent", canvas, {});
    Panel("child", hiddenParent, {});
    Panel("disabledImage", canvas, {})->GetComponent<Image>()->SetEnabled(false);
    Panel("shown", canvas, {});
    Panel("outsideAnyCanvas", world.scene.CreateObject("plain"), {});
    GameObject* offCanvas = world.scene.CreateObject("OffCanvas");
    offCanvas->AddComponent<Canvas>()->SetEnabled(false);
    Panel("onDisabledCanvas", offCanvas, {});
    // Switched off only after the child was made: the child is active itself and drops out because
    // of its parent.
    hiddenParent->SetActive(false);

    EXPECT_EQ(Order(), (Names{"shown"}));
}

TEST_F(UiDrawListTest, CanvasGroupsMultiplyAlphaAndCanLetHitsThrough) {
    auto* outer = Box("outer", canvas, {})->AddComponent<CanvasGroup>();
    outer->alpha = 0.5f;
    GameObject* innerBox = Box("inner", outer->gameObject, {});
    auto* inner = innerBox->AddComponent<CanvasGroup>();
    inner->alpha = 0.5f;
    GameObject* leaf = Panel("leaf", innerBox, {0, 0, 10, 10});
    leaf->GetComponent<Image>()->color = {1, 0, 0, 0.8f};

    UiDrawList list = BuildDrawList(world.scene);
    ASSERT_EQ(list.items.size(), 1u);
    // The image's alpha times both groups: 0.8 · 0.5 · 0.5 = 0.2. The other channels are left
    // alone.
    EXPECT_EQ(list.items[0].color, (Color{1, 0, 0, 0.2f}));
    EXPECT_TRUE(list.items[0].raycastTarget);

    inner->blocksRaycasts = false;
    outer->alpha = 0.0f;  // invisible, still listed
    list = BuildDrawList(world.scene);
    ASSERT_EQ(list.items.size(), 1u);
    EXPECT_EQ(list.items[0].color.a, 0.0f);
    EXPECT_FALSE(list.items[0].raycastTarget);

    inner->SetEnabled(false);  // a disabled group does nothing
    // The outer alpha is still 0, so this also shows that an invisible graphic can be hit; only
    // blocksRaycasts on an enabled group lets hits through.
    EXPECT_TRUE(BuildDrawList(world.scene).items[0].raycastTarget);

    // An overshooting curve reads as its end of 0..1: two negatives do not make a visible one.
    inner->SetEnabled(true);
    // Each group's alpha is clamped before multiplying. Unclamped, the first pair would give 0.8 ·
    // 0.1 = 0.08 and the second 0.8 · 0.65 = 0.52, not 0 and 0.8 · 0.5 = 0.4. NaN counts as 0.
    const struct {
        float outer, inner, alpha;
    } overshoots[] = {{-0.2f, -0.5f, 0.0f}, {1.3f, 0.5f, 0.4f}, {NAN, 1.0f, 0.0f}};
    for (const auto& c : overshoots) {
        outer->alpha = c.outer;
        inner->alpha = c.inner;
        EXPECT_FLOAT_EQ(BuildDrawList(world.scene).items[0].color.a, c.alpha)
            << c.outer << " x " << c.inner;
    }
}

// Child rects are relative to the parent's corner. On the canvas the window spans 100 to 300 both
// ways, inner 150 to 350 across and 150 to 250 up, and spill 50 to 450 across and 150 to 200 up.
TEST_F(UiDrawListTest, MasksClipTheirSubtreeAndHitsOutsideTheClipMiss) {
    GameObject* window = Panel("window", canvas, {100, 100, 200, 200});
    window->AddComponent<RectMask>();
    GameObject* inner = Panel("inner", window, {50, 50, 200, 100});  // juts out right
    inner->AddComponent<RectMask>();
    GameObject* spill = Panel("spill", inner, {-100, 0, 400, 50});  // wider than both masks
    GameObject* sibling = Panel("sibling", canvas, {0, 0, 50, 50});

    const UiDrawList list = BuildDrawList(world.scene);
    // A mask clips its own object's graphic too.
    EXPECT_EQ(ItemOf(list, window)->clip, (UiRect{100, 100, 200, 200}));
    // The overlap of the masks alone: 150 to 300 across, 150 to 250 up. Spill's own rect does not
    // narrow it, and hitRect below stays unclipped, so a hit has to pass both.
    EXPECT_EQ(ItemOf(list, spill)->clip, (UiRect{150, 150, 150, 100}));  // both masks
    EXPECT_EQ(ItemOf(list, spill)->hitRect, (UiRect{50, 150, 400, 50}));
    EXPECT_EQ(ItemOf(list, sibling)->clip, (UiRect{0, 0, 1080, 1920}));

    // All three panels lie under this point, and the one drawn last wins.
    EXPECT_EQ(FindRaycastTarget(list, {200, 175})->object, spill);
    EXPECT_EQ(FindRaycastTarget(list, {320, 175}), nullptr);  // outside the outer mask
    // Spill's hitRect covers x 120 but its clip starts at 150, so the hit falls through to the
    // window behind.
    EXPECT_EQ(FindRaycastTarget(list, {120, 175})->object, window);
}

TEST_F(UiDrawListTest, WidgetStateShowsOnItsTargetGraphic) {
    GameObject* o = Panel("button", canvas, {0, 0, 100, 100});
    auto* button = o->AddComponent<Button>();
    o->GetComponent<Image>()->color = {1, 1, 1, 0.5f};
    button->disabledColor = {0.5f, 0.5f, 0.5f, 0.5f};
    // Builds a new list on each call, so every check sees the fields as they are now. The button
    // is the only graphic, hence the first item.
    auto colour = [&] { return BuildDrawList(world.scene).items[0].color; };

    EXPECT_EQ(colour(), (Color{1, 1, 1, 0.5f}));
    button->interactable = false;
    // The state colour multiplies the image's own, alpha included: 0.5 · 0.5 = 0.25.
    EXPECT_EQ(colour(), (Color{0.5f, 0.5f, 0.5f, 0.25f}));
    button->interactable = true;
    o->AddComponent<CanvasGroup>()->interactable = false;  // a group disables it just the same
    EXPECT_EQ(colour(), (Color{0.5f, 0.5f, 0.5f, 0.25f}));

    // Sprite swap uses the state's sprite path, and the image's own when the state has none.
    button->transition = SelectableTransition::SPRITE_SWAP;
    // The button is still disabled here, through the group. Under sprite swap the disabled tint no
    // longer applies, so the image keeps its own colour.
    button->spriteState.disabled = "UI/ButtonOff";
    o->GetComponent<Image>()->spritePath = "UI/Button";
    UiDrawList list = BuildDrawList(world.scene);
    EXPECT_EQ(list.items[0].spritePath, "UI/ButtonOff");
    EXPECT_EQ(list.items[0].color, (Color{1, 1, 1, 0.5f}));
    button->spriteState.disabled.clear();
    EXPECT_EQ(BuildDrawList(world.scene).items[0].spritePath, "UI/Button");
}

TEST_F(UiDrawListTest, ToggleCheckMarkIsDrawnOnlyWhileOn) {
    GameObject* o = Panel("toggle", canvas, {0, 0, 100, 100});
    GameObject* check = Panel("check", o, {10, 10, 80, 80});
    auto* toggle = o->AddComponent<Toggle>();
    toggle->graphic = check->GetComponent<Image>();
    // The check object is active and its image enabled; the toggle being off is what keeps it out
    // of the list.
    EXPECT_EQ(Order(), (Names{"toggle"}));
    toggle->SetIsOn(true);
    EXPECT_EQ(Order(), (Names{"toggle", "check"}));
}

TEST_F(UiDrawListTest, PreservedAspectInsetsTheDrawnRectButNotTheHitRect) {
    GameObject* o = Panel("icon", canvas, {0, 0, 400, 200});
    auto* image = o->GetComponent<Image>();
    auto sprite = std::make_shared<Sprite>();
    sprite->size = {100, 100};
    image->sprite = sprite;
    image->preserveAspect = true;
    const UiDrawList list = BuildDrawList(world.scene);
    const UiDrawItem& item = list.items[0];
    // The square sprite is limited by the height: 200 × 200 fits, and the 200 units left over
    // across are split evenly, 100 on each side.
    EXPECT_EQ(item.rect, (UiRect{100, 0, 200, 200}));
    EXPECT_EQ(item.hitRect, (UiRect{0, 0, 400, 200}));
    EXPECT_EQ(item.sprite, sprite.get());
}

// Sprites named by path after the widgets started: tests/engine/ui/fixtures/content/Sprites.
class RunTimeSpriteTest : public UiDrawListTest {
protected:
    // Assets() is shared beyond this test, so the fixture's folder is put in place here and the
    // destructor restores the usual ones; otherwise later tests would look for their content in
    // the wrong place.
    RunTimeSpriteTest() {
        Assets().UseFolders(
            {std::filesystem::path(TIDELINE_TEST_DATA_DIR) / "engine/ui/fixtures/content"});
    }
    ~RunTimeSpriteTest() override { Assets().ResetFolders(); }

    // The shape drawn for `o`, or -1 for a plain rectangle (no sprite).
    int DrawnShape(const GameObject* o) {
        // The list is held in a local because both the item and its sprite are read through it. A
        // missing item fails the test without stopping it, so the return still has to guard
        // against null.
        const UiDrawList list = BuildDrawList(world.scene);
        const UiDrawItem* item = ItemOf(list, o);
        EXPECT_TRUE(item);
        return item && item->sprite ? static_cast<int>(item->sprite->shape) : -1;
    }
    // Turns the shape into an int so it can be compared with DrawnShape, whose -1 has no
    // counterpart in the enum.
    static int Shape(SpriteShape s) { return static_cast<int>(s); }
};

TEST_F(RunTimeSpriteTest, AnImageDrawsWhateverItsPathNamesNow) {
    GameObject* o = Panel("gem", canvas, {0, 0, 100, 100});
    auto* image = o->GetComponent<Image>();
    image->SetSprite("Sprites/Round");
    // Lets the image start with its first sprite, so the later path changes come after start-up.
    world.Steps(2);
    EXPECT_EQ(DrawnShape(o), Shape(SpriteShape::CIRCLE));

    image->spritePath = "Sprites/Ring";  // a plain field write, as a template or script makes
    world.Step();
    EXPECT_EQ(DrawnShape(o), Shape(SpriteShape::RING));
    image->SetSprite("Sprites/Pill");
    // No step in between: SetSprite has the new sprite ready by the time it returns.
    EXPECT_EQ(image->sprite->size, Vec2(200, 80));
    EXPECT_EQ(DrawnShape(o), Shape(SpriteShape::ROUNDED_RECT));

    // A path with no sprite draws a plain rectangle and is reported once, not every frame.
    log::Capture capture;
    image->spritePath = "Sprites/Nowhere";
    // Three frames and then two builds all meet the missing path, yet the capture, opened before
    // the path was set, counts one message.
    world.Steps(3);
    EXPECT_EQ(DrawnShape(o), -1);
    EXPECT_EQ(DrawnShape(o), -1);
    EXPECT_EQ(capture.Count("No sprite at Sprites/Nowhere"), 1);
    image->spritePath.clear();
    EXPECT_EQ(DrawnShape(o), -1);
    image->spritePath = "Sprites/Round";
    // An earlier failed path does not stick: a valid one is picked up by the next build, without a
    // step.
    EXPECT_EQ(DrawnShape(o), Shape(SpriteShape::CIRCLE));
}

TEST_F(RunTimeSpriteTest, AToggleSwapsToSpriteStatePathsChangedAfterStart) {
    GameObject* o = Panel("sound", canvas, {0, 0, 100, 100});
    o->GetComponent<Image>()->SetSprite("Sprites/Round");
    auto* toggle = o->AddComponent<Toggle>();
    toggle->transition = SelectableTransition::SPRITE_SWAP;
    world.Steps(2);

    toggle->spriteState.pressed = "Sprites/Ring";
    // The press stays down across the step, so the toggle shows its pressed sprite until the
    // release further on.
    Down({50, 50});
    world.Step();
    EXPECT_EQ(DrawnShape(o), Shape(SpriteShape::RING));
    toggle->spriteState.pressed = "Sprites/Pill";  // changed while held
    // The path is read again at each build, so the swap shows without a step or a new press.
    EXPECT_EQ(DrawnShape(o), Shape(SpriteShape::ROUNDED_RECT));
    Up({50, 50});
    world.Step();
    EXPECT_TRUE(toggle->isOn);
    EXPECT_EQ(DrawnShape(o), Shape(SpriteShape::CIRCLE));  // back to the image's own

    // The same holds for the disabled state: both paths below show at once, with no frame run.
    toggle->interactable = false;
    toggle->spriteState.disabled = "Sprites/Ring";
    EXPECT_EQ(DrawnShape(o), Shape(SpriteShape::RING));
    toggle->spriteState.disabled = "Sprites/Pill";
    EXPECT_EQ(DrawnShape(o), Shape(SpriteShape::ROUNDED_RECT));
}

}  // namespace
