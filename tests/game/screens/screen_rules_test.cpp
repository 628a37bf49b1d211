// What every screen keeps to, checked on the booted game with the house adverts' canvas beside
// it: a press lands on no target smaller than a finger, and no text is too small to read.
#include <gtest/gtest.h>

#include <string>

#include "booted_game.h"
#include "engine/assets/asset_database.h"
#include "engine/assets/instantiate.h"
#include "engine/assets/object_path.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

namespace {

constexpr float SMALLEST_TARGET = 120.0f;  // canvas units, either side
constexpr float SMALLEST_TEXT = 36.0f;     // canvas units

class ScreenRulesTest : public testenv::BootedGame {
protected:
    void SetUp() override {
        Boot();
        if (!Find("HouseAds")) {
            const auto ads = engine::Assets().Load<engine::Template>("Prefabs/Ads/HouseAds");
            ASSERT_TRUE(ads);
            engine::Instantiate(world->scene, *ads);
        }
    }
};

TEST_F(ScreenRulesTest, EveryButtonIsAFingerWideAndEveryTextReadable) {
    int buttons = 0;
    int texts = 0;
    for (engine::Component* component : world->scene.AllComponents()) {
        const engine::GameObject& object = *component->gameObject;
        const engine::RectLayout* layout = object.GetComponent<engine::RectLayout>();
        if (!layout) continue;  // not on a canvas
        const std::string path = engine::ObjectPath(object);
        // What a press aims at; a slider here is a bar that only shows progress.
        if (dynamic_cast<engine::Button*>(component) || dynamic_cast<engine::Toggle*>(component)) {
            ++buttons;
            const engine::Vec2 size = layout->sizeDelta;
            const bool stretched = layout->anchorMin != layout->anchorMax;
            if (stretched) continue;  // sized by its parent, which is checked where it is a target
            EXPECT_GE(size.x, SMALLEST_TARGET) << path;
            EXPECT_GE(size.y, SMALLEST_TARGET) << path;
        }
        if (const auto* text = dynamic_cast<engine::Text*>(component)) {
            ++texts;
            EXPECT_GE(text->fontSize, SMALLEST_TEXT) << path << ": \"" << text->text << "\"";
        }
    }
    // The screens are there to be checked: the menu, shop, daily, win, lose, pause and adverts.
    EXPECT_GT(buttons, 20);
    EXPECT_GT(texts, 40);
}

}  // namespace
