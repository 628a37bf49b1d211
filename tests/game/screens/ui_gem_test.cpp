// The gem counter on the booted game: the reward animation stores the total at once, counts up
// to it exactly whatever the amount, and flies its icons into the counter.
#include "game/screens/ui_gem.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "booted_game.h"
#include "engine/store/prefs.h"
#include "engine/ui/rect_space.h"

namespace {

TEST(GemCountStepsTest, EveryAmountIsReachedExactly) {
    struct Case {
        int amount;
        std::vector<int> steps;
    };
    for (const Case& c : std::vector<Case>{
             {150, std::vector<int>(10, 15)},
             {50, std::vector<int>(10, 5)},
             {75, {7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 5}},
             {7, {1, 1, 1, 1, 1, 1, 1}},
             {0, {}},
             {-20, {}},
         }) {
        EXPECT_EQ(UIGem::CountSteps(c.amount), c.steps) << c.amount;
    }
}

class GemCounterTest : public testenv::BootedGame {
protected:
    UIGem* Counter() const { return ui->uiGem.Get(); }
    // The counter's texts from now until the animation has hidden its icons again.
    std::vector<std::string> Play(int amount) {
        std::vector<std::string> shown = {Counter()->gemText->text};
        ui->UpdateGemIncreasing(amount);
        while (shown.size() < 400) {
            if (Counter()->gemText->text != shown.back()) shown.push_back(Counter()->gemText->text);
            if (!Counter()->gemReceived->ActiveSelf()) break;
            world->Step();
        }
        return shown;
    }
};

TEST_F(GemCounterTest, A150RewardFrom20StoresAtOnceAndCountsUpInFifteens) {
    engine::Prefs().SetInt("Gem", 20);
    Boot();
    ASSERT_NE(Counter(), nullptr);
    ui->UpdateGemIncreasing(150);
    EXPECT_EQ(save->Gem(), 170);
    EXPECT_EQ(engine::Prefs().GetInt("Gem", -1), 170);
    EXPECT_EQ(Counter()->gemText->text, "20");
    EXPECT_TRUE(Counter()->gemReceived->ActiveSelf());
    std::vector<std::string> shown = {"20"};
    while (Counter()->gemReceived->ActiveSelf() && shown.size() < 400) {
        world->Step();
        if (Counter()->gemText->text != shown.back()) shown.push_back(Counter()->gemText->text);
    }
    std::vector<std::string> expected;
    for (int n = 20; n <= 170; n += 15) expected.push_back(std::to_string(n));
    EXPECT_EQ(shown, expected);
}

TEST_F(GemCounterTest, AmountsThatAreNoMultipleOfTenLandOnTheTotal) {
    engine::Prefs().SetInt("Gem", 3);
    Boot();
    for (int amount : {75, 7, 1}) {
        const int total = save->Gem() + amount;
        const std::vector<std::string> shown = Play(amount);
        EXPECT_EQ(shown.back(), std::to_string(total)) << amount;
        EXPECT_EQ(save->Gem(), total);
    }
}

TEST_F(GemCounterTest, TheIconsFlyIntoTheCounterAndGoBackWhenDone) {
    Boot();
    ui->UpdateGemIncreasing(50);
    // The last icon starts 0.2 + 0.05 * 45 s in (a little more, each wait ending on a frame)
    // and flies for 0.8 s; the icons go back more than a second later.
    RunUntil([] { return false; }, 3.6);
    ASSERT_TRUE(Counter()->gemReceived->ActiveSelf());
    const engine::Vec2 target = engine::LocalToCanvas(*Counter()->gemGO);
    for (const engine::Ref<engine::RectLayout>& icon : Counter()->gems) {
        const engine::Vec2 at = engine::LocalToCanvas(*icon->gameObject);
        EXPECT_NEAR(at.x, target.x, 1.0f);
        EXPECT_NEAR(at.y, target.y, 1.0f);
    }
    ASSERT_TRUE(RunUntil([&] { return !Counter()->gemReceived->ActiveSelf(); }, 3.0));
    for (const engine::Ref<engine::RectLayout>& icon : Counter()->gems)
        EXPECT_EQ(icon->anchoredPosition, engine::Vec2(0.5f));
    EXPECT_EQ(Counter()->gemText->text, "50");
}

// A new reward stops the one still running; the total is the sum of both, and so is the text.
TEST_F(GemCounterTest, ASecondRewardDuringTheFirstEndsOnTheSum) {
    Boot();
    ui->UpdateGemIncreasing(100);
    world->Steps(20);
    const std::vector<std::string> shown = Play(150);
    EXPECT_EQ(save->Gem(), 250);
    EXPECT_EQ(shown.back(), "250");
}

}  // namespace
