// The boot's loading screen on the booted game: the text's cycle, the fade-out, and the sound
// effects kept silent until it has faded.
#include "game/screens/ui_loading.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "booted_game.h"
#include "game/world/audio_manager.h"

namespace {

using LoadingTest = testenv::BootedGame;

// The boot is spelled out step by step here, so that the loading screen can be watched while it is
// still up.
TEST_F(LoadingTest, LoadingTextCyclesUntilTheFadeThenTheEffectsSoundAgain) {
    engine::Platform().clock.SetNow(testenv::SCENARIO_START);
    world = std::make_unique<engine::World>();
    game::Boot(*world);
    ui = UIManager::Instance();
    ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(ui->uiLoading); }, 5.0));
    engine::Text* text = ui->uiLoading->loading.Get();
    ASSERT_NE(text, nullptr);

    // The forms in order, each lasting 0.75 s, until the screen goes.
    std::vector<std::string> forms = {text->text};
    // The first entry is when watching began, not a change of text, so the first form may be seen
    // for less than its full time.
    std::vector<double> changedAt = {world->time.time};
    bool silencedWhileShown = false;
    // The 30 s limit ends the loop if the screen never closes; the check after the loop then
    // fails.
    while (ui->loadingScreen->ActiveSelf() && world->time.time < 30.0) {
        world->Step();
        AudioManager* sound = AudioManager::Instance();
        if (sound->audioSourceSFX && sound->audioSourceSFX->Volume() == 0.0f)
            silencedWhileShown = true;
        // The step above may have just hidden the screen, so it is checked again before a text is
        // recorded.
        if (ui->loadingScreen->ActiveSelf() && text->text != forms.back()) {
            forms.push_back(text->text);
            changedAt.push_back(world->time.time);
        }
    }
    // Five forms include the wrap: forms[4] must be cycle[0], "LOADING" again.
    ASSERT_GE(forms.size(), 5u) << "the boot is too short to see a whole cycle";
    const std::vector<std::string> cycle = {"LOADING", "LOADING.", "LOADING..", "LOADING..."};
    for (size_t i = 0; i < forms.size(); ++i) EXPECT_EQ(forms[i], cycle[i % 4]) << i;
    // Starts at 1 to skip the partial first gap. A change lands on a frame, hence the tolerance of
    // 1/30 s.
    for (size_t i = 1; i + 1 < changedAt.size(); ++i)
        EXPECT_NEAR(changedAt[i + 1] - changedAt[i], 0.75, 1.0 / 30 + 1e-6) << i;

    // Without this flag, effects that were never silenced would also pass the volume check below.
    EXPECT_TRUE(silencedWhileShown);
    EXPECT_FALSE(ui->loadingScreen->ActiveSelf());
    EXPECT_EQ(AudioManager::Instance()->audioSourceSFX->Volume(), 1.0f);
    EXPECT_EQ(ui->uiLoading->anim->CurrentStateName(), "LoadingClose");
    ASSERT_TRUE(RunUntil([&] { return AtMenu(); }, 2.0));
}

}  // namespace
