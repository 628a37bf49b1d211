// Pointer routing through the frame loop: what a press lands on and when it becomes a click.
#include "engine/ui/ui_system.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "ui_fixture.h"

namespace {

using namespace engine;
using ::testing::ElementsAre;
using ::testing::FloatNear;

// Buttons made by AddButton log their name when clicked, so a test checks both which buttons
// clicked and in what order by comparing one list. Queued pointer events take effect only when the
// world steps, so each check comes after a Step or a Tap.
class UiSystemTest : public ui_test::UiFixture {
protected:
    // Panel supplies the Image that takes the hit, and the Button reacts to it. The listener keeps
    // the bare name pointer and copies the text only on a click, so the name must outlive the
    // button; string literals do.
    Button* AddButton(const char* name, GameObject* parent, UiRect r) {
        auto* button = Panel(name, parent, r)->AddComponent<Button>();
        button->onClick.AddListener([this, name] { clicks.push_back(name); });
        return button;
    }
    std::vector<std::string> clicks;
};

using Names = std::vector<std::string>;

TEST_F(UiSystemTest, TheTopmostTargetTakesThePress) {
    AddButton("lower", canvas, {0, 0, 200, 200});
    AddButton("upper", canvas, {100, 100, 200, 200});  // later sibling: above
    // Rects are x, y, width, height: "lower" spans 0 to 200 and "upper" 100 to 300 on both axes.
    // So (150, 150) lies in both, and (50, 50) in "lower" alone.
    Tap({150, 150});
    Tap({50, 50});
    EXPECT_EQ(clicks, (Names{"upper", "lower"}));

    // Another canvas: its sorting order, not its place in the scene, puts it above or below.
    GameObject* other = world.scene.CreateObject("Other");
    auto* otherCanvas = other->AddComponent<Canvas>();
    otherCanvas->sortingOrder = 1;
    AddButton("otherCanvas", other, {0, 0, 120, 120});
    clicks.clear();
    // (110, 110) lies inside all three buttons, so only the order of the canvases decides. At 1
    // the other canvas wins; at -1 the tap falls to "upper", the topmost on the first canvas.
    Tap({110, 110});
    otherCanvas->sortingOrder = -1;
    Tap({110, 110});
    EXPECT_EQ(clicks, (Names{"otherCanvas", "upper"}));
}

TEST_F(UiSystemTest, AClickNeedsPressAndReleaseOnTheSameWidget) {
    Button* a = AddButton("a", canvas, {0, 0, 100, 100});
    AddButton("b", canvas, {200, 0, 100, 100});
    // A label on the button neither blocks it nor becomes the target.
    Box("label", a->gameObject, {0, 0, 100, 100})->AddComponent<Text>()->text = "Play";

    Down({50, 50});
    world.Step();
    EXPECT_TRUE(a->IsPressed());
    Move({250, 50});
    world.Step();
    EXPECT_FALSE(a->IsPressed());  // the pressed look goes while the pointer is off it
    // The release lands on "b", which never got the press, while "a" got the press but not the
    // release, so neither clicks.
    Up({250, 50});
    world.Step();
    EXPECT_TRUE(clicks.empty());

    Down({50, 50});
    world.Step();
    Move({250, 50});
    world.Step();
    // No move is queued before this release: its own position puts the pointer back over "a".
    // Leaving the button during the press does not cancel the click; only the place of the release
    // counts.
    Up({60, 40});  // back over it
    world.Step();
    EXPECT_EQ(clicks, (Names{"a"}));
    EXPECT_FALSE(a->IsPressed());
}

TEST_F(UiSystemTest, InactiveNonInteractableAndDisabledWidgetsNeverClick) {
    AddButton("below", canvas, {0, 0, 100, 100});
    Button* over = AddButton("over", canvas, {0, 0, 100, 100});

    over->gameObject->SetActive(false);  // gone: the press reaches the button below
    Tap({50, 50});
    over->gameObject->SetActive(true);
    over->interactable = false;  // still there and blocking, but it does nothing
    Tap({50, 50});
    over->interactable = true;
    over->SetEnabled(false);  // its image still blocks; the disabled widget does not react
    Tap({50, 50});
    over->SetEnabled(true);
    // Three taps, one click: only the first, with "over" inactive, got through to "below". In the
    // other two "over" took the hit and stayed silent.
    EXPECT_EQ(clicks, (Names{"below"}));

    // Deactivated between press and release.
    Down({50, 50});
    world.Step();
    // "below" is now the topmost button at this point, yet the release must not click it, because
    // the press went to "over".
    over->gameObject->SetActive(false);
    Up({50, 50});
    world.Step();
    over->gameObject->SetActive(true);
    // Made non-interactable between press and release.
    Down({50, 50});
    world.Step();
    // The press was good, so this shows that the release checks interactable again.
    over->interactable = false;
    Up({50, 50});
    world.Step();
    // The list is not cleared after the taps, so the single old entry means that neither
    // interrupted press added a click.
    EXPECT_EQ(clicks, (Names{"below"}));
}

TEST_F(UiSystemTest, CanvasGroupsLetPressesThroughOrDisableTheirWidgets) {
    AddButton("below", canvas, {0, 0, 100, 100});
    // The box has no Image and so takes no hits itself, though it fills the canvas. What changes
    // below comes from its group acting on the button inside it.
    GameObject* screen = Box("screen", canvas, {0, 0, 1080, 1920});
    auto* group = screen->AddComponent<CanvasGroup>();
    AddButton("over", screen, {0, 0, 100, 100});

    group->blocksRaycasts = false;
    Tap({50, 50});
    group->blocksRaycasts = true;
    // The group's button still blocks here, so this tap reaches neither button. That is why the
    // log goes straight from "below" to "over".
    group->interactable = false;
    Tap({50, 50});
    group->interactable = true;
    Tap({50, 50});
    EXPECT_EQ(clicks, (Names{"below", "over"}));
}

TEST_F(UiSystemTest, PointerOverUiTellsWhetherThisFramesPressHitUi) {
    Panel("backdrop", canvas, {0, 0, 500, 500});  // no widget, but it takes hits
    Box("caption", canvas, {600, 0, 100, 100})->AddComponent<Text>();  // takes none

    Down({100, 100});
    world.Step();
    EXPECT_TRUE(world.ui.PointerOverUi());
    world.Step();  // still held: no press this frame
    EXPECT_FALSE(world.ui.PointerOverUi());
    Up({100, 100});
    world.Step();
    EXPECT_FALSE(world.ui.PointerOverUi());

    Tap({650, 50});
    EXPECT_FALSE(world.ui.PointerOverUi());
    // Raycast works from the scene and a viewport point, without any queued input, hence the
    // conversion from canvas units. It returns the object hit even when that object carries no
    // widget.
    EXPECT_EQ(UiSystem::Raycast(world.scene, world.screen, Viewport({100, 100}))->Name(),
              "backdrop");
    EXPECT_EQ(UiSystem::Raycast(world.scene, world.screen, Viewport({650, 50})), nullptr);
}

TEST_F(UiSystemTest, ReleaseAndNewPressInOneFrameEndTheOldPressFirst) {
    Button* a = AddButton("a", canvas, {0, 0, 100, 100});
    Button* cover = AddButton("cover", canvas, {0, 0, 100, 100});
    // Both buttons fill the same rect, so the cover must start inactive for the first press to
    // reach "a".
    cover->gameObject->SetActive(false);
    a->onClick.AddListener([&] { cover->gameObject->SetActive(true); });

    Down({50, 50});
    world.Step();
    Up({50, 50});
    Down({50, 50});  // a quick second tap: a's click comes first, the new press sees the cover
    world.Step();
    // Had the new press been routed before the old release was handled, the cover would still have
    // been inactive and "a" would be the pressed one.
    EXPECT_TRUE(cover->IsPressed());
    EXPECT_FALSE(a->IsPressed());
    Up({50, 50});
    world.Step();
    EXPECT_EQ(clicks, (Names{"a", "cover"}));
}

TEST_F(UiSystemTest, PressByObjectClicksOnlyActiveInteractableWidgets) {
    Button* button = AddButton("button", canvas, {0, 0, 100, 100});
    GameObject* toggleObject = Panel("toggle", canvas, {0, 0, 100, 100});
    auto* toggle = toggleObject->AddComponent<Toggle>();
    GameObject* slider = Panel("slider", canvas, {0, 0, 100, 100});
    slider->AddComponent<Slider>();

    // All three objects share one rect and the slider is on top, yet the button still clicks:
    // Press goes straight to the given object and does not ask what covers it.
    EXPECT_TRUE(world.ui.Press(*button->gameObject));
    EXPECT_TRUE(world.ui.Press(*toggleObject));
    EXPECT_TRUE(toggle->isOn);
    EXPECT_FALSE(world.ui.Press(*slider));  // no click on a slider
    EXPECT_FALSE(world.ui.Press(*canvas));  // no widget at all
    button->interactable = false;
    EXPECT_FALSE(world.ui.Press(*button->gameObject));
    button->interactable = true;
    // The button's own active flag is untouched; an inactive parent is enough to refuse the press.
    // interactable was restored first so that nothing else can be the cause.
    canvas->SetActive(false);
    EXPECT_FALSE(world.ui.Press(*button->gameObject));
    EXPECT_EQ(clicks, (Names{"button"}));
}

TEST_F(UiSystemTest, SliderFollowsTheDragFromPressToRelease) {
    struct Case {
        const char* name;
        SliderDirection direction;
        float minValue, maxValue;
        bool wholeNumbers;
        Vec2 press, drag, release;  // fractions of the slider's rect
        float atPress, atDrag, atRelease;
    };
    // Expected values are the fraction along the direction, clamped to 0..1 and scaled to the
    // range. Right to left, a press at 0.25 gives (1 - 0.25) * 100 = 75, and a release at -1
    // clamps to 100. With whole numbers, 0.68 * 10 = 6.8 rounds to 7. The other axis has no
    // effect.
    const Case cases[] = {
        {"left to right",
         SliderDirection::LEFT_TO_RIGHT,
         0,
         1,
         false,
         {0.25f, 0.5f},
         {0.75f, 0.9f},
         {1.5f, 0.5f},
         0.25f,
         0.75f,
         1.0f},
        {"right to left",
         SliderDirection::RIGHT_TO_LEFT,
         0,
         100,
         false,
         {0.25f, 0.5f},
         {0.5f, 0.5f},
         {-1.0f, 0.5f},
         75.0f,
         50.0f,
         100.0f},
        {"bottom to top, whole numbers",
         SliderDirection::BOTTOM_TO_TOP,
         0,
         10,
         true,
         {0.5f, 0.33f},
         {0.5f, 0.68f},
         {0.5f, 0.04f},
         3.0f,
         7.0f,
         0.0f},
    };
    const UiRect area{100, 100, 400, 200};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* o = Box("slider", canvas, area);
        Panel("background", o, {0, 0, 400, 200});  // the hit lands here and bubbles up
        auto* slider = o->AddComponent<Slider>();
        slider->direction = c.direction;
        slider->minValue = c.minValue;
        slider->maxValue = c.maxValue;
        slider->wholeNumbers = c.wholeNumbers;
        slider->value = c.minValue;
        std::vector<float> heard;
        slider->onValueChanged.AddListener([&](float v) { heard.push_back(v); });
        // Maps a fraction of the rect to a canvas point: (0.25, 0.5) becomes (200, 200), and 1.5
        // across becomes x = 700, past the right edge at 500.
        auto at = [&](Vec2 f) { return area.Min() + area.Size() * f; };

        Down(at(c.press));
        world.Step();
        EXPECT_NEAR(slider->Value(), c.atPress, 1e-4f);
        Move(at(c.drag));
        world.Step();
        EXPECT_NEAR(slider->Value(), c.atDrag, 1e-4f);
        world.Step();       // held still: nothing new
        Up(at(c.release));  // outside the slider: still its drag
        world.Step();
        EXPECT_NEAR(slider->Value(), c.atRelease, 1e-4f);
        // ElementsAre wants exactly three values in this order, so an extra event from the frame
        // held still would fail here.
        EXPECT_THAT(heard, ElementsAre(FloatNear(c.atPress, 1e-4f), FloatNear(c.atDrag, 1e-4f),
                                       FloatNear(c.atRelease, 1e-4f)));
        // The next case puts its slider on the same spot, so this one has to go first. The step
        // also carries out the destruction while the listener's `heard` still exists.
        world.scene.Destroy(o);
        world.Step();
    }
}

TEST_F(UiSystemTest, SliderFillAndHandleFollowTheValue) {
    GameObject* o = Box("bar", canvas, {0, 0, 400, 40});
    auto* slider = o->AddComponent<Slider>();
    auto* fill = Box("fill", o, {})->GetComponent<RectLayout>();
    auto* handle = Box("handle", o, {})->GetComponent<RectLayout>();
    slider->fillRect = fill;
    slider->handleRect = handle;
    slider->maxValue = 200;

    // SetValue moves the rects at once, with no step needed: 50 of 200 is 0.25. The fill stretches
    // from 0 to there, while both handle anchors meet at that point.
    slider->SetValue(50);
    EXPECT_EQ(fill->anchorMin.x, 0.0f);
    EXPECT_EQ(fill->anchorMax.x, 0.25f);
    EXPECT_EQ(handle->anchorMin.x, 0.25f);
    EXPECT_EQ(handle->anchorMax.x, 0.25f);
    slider->value = 500;  // written directly: shown clamped after the frame
    world.Step();
    EXPECT_EQ(slider->Value(), 200.0f);
    EXPECT_EQ(fill->anchorMax.x, 1.0f);
}

}  // namespace
