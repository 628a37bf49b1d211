// Templates fill UI components through their declared fields.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/type_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/grid_layout.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "ui_fixture.h"

namespace {

using namespace engine;

// Resolves object paths among the test's objects by name, like a template copy does.
class Loader : public FieldLoadContext {
public:
    explicit Loader(Scene& scene) : scene_(scene) {}
    // Calls `assign` at once instead of later, so an object named in a field must exist before the
    // fields are loaded.
    void ResolveObjectLater(std::string path, std::function<void(GameObject*)> assign) override {
        assign(scene_.Find(path));
    }
    // Keeps the messages so that a test can check that there were none, or count them.
    void Error(const std::string& message) override { errors.push_back(message); }
    std::vector<std::string> errors;

private:
    Scene& scene_;
};

// Adds a loader bound to the fixture's world. The base class is built first, so the scene already
// exists when the loader takes its reference.
class WidgetFieldsTest : public ui_test::UiFixture {
protected:
    // Sets each member of `fields` on `component` by its declared name.
    void Load(Component& component, const Json& fields) {
        // The field is looked up on the component's runtime type, so one helper serves every
        // widget. A missing field ends this call only, not the calling test, but still marks the
        // test as failed.
        for (const auto& [name, value] : fields.items()) {
            const FieldInfo* field = component.Type().FindField(name);
            ASSERT_NE(field, nullptr) << component.Type().Name() << "." << name;
            EXPECT_TRUE(field->load(component, value, loader)) << name;
        }
    }
    Loader loader{world.scene};
};

TEST_F(WidgetFieldsTest, TemplatesSetTheFieldsOfEachWidget) {
    GameObject* o = Box("widget", canvas, {});
    // Created before the toggle's fields load, because "graphic" finds it by name. It is a Panel
    // since the field ends up holding the object's Image, not the object.
    GameObject* check = Panel("check", o, {});
    auto* image = o->AddComponent<Image>();
    Load(*image, {{"color", "#ff0000"},
                  {"sprite", "UI/Round"},
                  {"type", 2},
                  {"fillAmount", 0.5},
                  {"fillMethod", 2},
                  {"preserveAspect", true},
                  {"raycastTarget", false}});
    EXPECT_EQ(image->color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(image->spritePath, "UI/Round");
    // Enums are given as plain numbers, so these checks pin the numbering that templates rely on:
    // 2 is FILLED here and RADIAL_360 for the fill method. Reordering the enums would break them.
    EXPECT_EQ(image->type, ImageType::FILLED);
    EXPECT_EQ(image->fillMethod, FillMethod::RADIAL_360);
    EXPECT_FALSE(image->raycastTarget);

    auto* toggle = o->AddComponent<Toggle>();
    Load(*toggle, {{"isOn", true},
                   {"graphic", "check"},
                   {"interactable", false},
                   {"transition", 2},
                   {"spriteState", {{"pressed", "UI/Down"}, {"disabled", "UI/Off"}}}});
    EXPECT_EQ(toggle->graphic.Get(), check->GetComponent<Image>());
    EXPECT_EQ(toggle->transition, SelectableTransition::SPRITE_SWAP);
    EXPECT_EQ(toggle->spriteState.pressed, "UI/Down");
    EXPECT_EQ(toggle->spriteState.disabled, "UI/Off");

    auto* text = o->AddComponent<Text>();
    Load(*text, {{"text", "Level 3"}, {"fontSize", 64}, {"alignment", 0}, {"bold", true}});
    EXPECT_EQ(text->alignment, UiAlignment::UPPER_LEFT);

    Load(*o->GetComponent<RectLayout>(), {{"anchorMin", {0, 0}}, {"anchorMax", {1, 0.5}}});
    // The values of these last components are not read back. Load itself checks that each name is
    // declared and that its value is accepted.
    Load(*o->AddComponent<Slider>(), {{"maxValue", 10}, {"wholeNumbers", true}});
    Load(*o->AddComponent<GridLayout>(), {{"cellSize", {180, 180}}, {"constraint", 1}});
    Load(*canvas->GetComponent<Canvas>(), {{"sortingOrder", 3}});
    EXPECT_TRUE(loader.errors.empty());
}

TEST_F(WidgetFieldsTest, SpriteStatesRejectUnknownStatesAndNonTexts) {
    const FieldInfo* field = Button::StaticType().FindField("spriteState");
    ASSERT_NE(field, nullptr);
    auto* button = Box("b", canvas, {})->AddComponent<Button>();
    // Three ways to fail: an unknown state name, a number where a text belongs, and a bare text
    // instead of an object. Each must return false and report exactly one error, which gives the
    // count of 3.
    EXPECT_FALSE(field->load(*button, {{"hover", "UI/X"}}, loader));
    EXPECT_FALSE(field->load(*button, {{"pressed", 3}}, loader));
    EXPECT_FALSE(field->load(*button, "UI/X", loader));
    EXPECT_EQ(loader.errors.size(), 3u);
    EXPECT_EQ(button->spriteState.pressed, "");  // a failed load leaves the field as it was
}

}  // namespace
