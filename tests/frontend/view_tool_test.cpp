// What the view tool creates of a template: screens authored inactive for the screen manager
// are shown anyway, and stay shown while frames run without the manager that would open them.
#include "frontend/view_tool.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../game/game_test_env.h"
#include "engine/assets/asset_database.h"
#include "engine/assets/template.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/world.h"

namespace {

std::shared_ptr<const engine::Template> LoadTemplate(const std::string& path) {
    auto asset = engine::Assets().LoadAny(path, ".json");
    if (!asset || asset->Kind() != "template") return nullptr;
    return std::static_pointer_cast<const engine::Template>(asset);
}

TEST(ViewTool, ShowsScreensAuthoredInactiveAndLeavesOtherTemplatesAsAuthored) {
    const struct {
        const char* path;
        bool authoredActive;
    } cases[] = {
        {"Prefabs/UI/Win", false},
        {"Prefabs/UI/Lose", false},
        {"Prefabs/UI/MainMenu", false},
        {"Prefabs/UI/Pause", false},
        {"Prefabs/UI/Gameplay", false},
        {"Prefabs/UI/Loading", true},
        {"Prefabs/Character/Character1", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        testenv::GameTestEnv env;
        engine::World world;
        const auto asset = LoadTemplate(c.path);
        ASSERT_TRUE(asset);
        ASSERT_EQ(asset->Objects().front().active, c.authoredActive);

        engine::GameObject* root = frontend::InstantiateForView(world, *asset);
        ASSERT_NE(root, nullptr);
        // Frames with no screen manager, as in the view: the screen's own start must not hide
        // it or fall over.
        world.Steps(10);
        EXPECT_TRUE(root->ActiveInHierarchy());
        // What the screen is made of shows with it: its buttons are drawn, not only its root.
        for (engine::Button* button : root->GetComponentsInChildren<engine::Button>(true)) {
            if (button->gameObject->ActiveSelf()) {
                EXPECT_TRUE(button->gameObject->ActiveInHierarchy()) << button->gameObject->Name();
            }
        }
    }
}

}  // namespace
