// The skin shop on the booted game: buying with enough and too few gems, the slowing draw, the
// looks, and a selection or purchase that survives a restart.
#include "game/screens/ui_skin_selection.h"

#include <gtest/gtest.h>

#include <string>

#include "booted_game.h"
#include "engine/assets/object_path.h"
#include "engine/store/prefs.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/player/move_tap.h"
#include "game/world/resource_manager.h"

namespace {

using Enums::UISTATE;

const std::string SHOP = "Canvas/SkinSelection/Panel/";

class SkinShopTest : public testenv::BootedGame {
protected:
    UISkinSelection* Shop() const { return ui->uiSkinSelect.Get(); }
    std::string SkinPath(int i) const { return SHOP + "Inventory/Skin" + std::to_string(i); }
    std::string SpriteOf(int i) const { return Get<engine::Image>(SkinPath(i))->spritePath; }
    std::string Counter() const { return ui->uiGem->gemText->text; }
    // The buy button's label says every skin is owned; no gem, price or caption of an offer
    // shows beside it.
    void ExpectAllOwnedInPlaceOfTheOffer() const {
        const engine::GameObject* label = Find(SHOP + "Buy/AllOwned");
        ASSERT_NE(label, nullptr);
        EXPECT_TRUE(label->ActiveInHierarchy());
        EXPECT_EQ(Get<engine::Text>(SHOP + "Buy/AllOwned")->text, "ALL OWNED");
        for (const char* part : {"Buy/Gem", "Buy/Price", "Buy/Caption"}) {
            SCOPED_TRACE(part);
            EXPECT_FALSE(Find(SHOP + part)->ActiveInHierarchy());
        }
    }
    int OwnedCount() const {
        int owned = 0;
        for (int i = 0; i < Const::MAX_SKIN; ++i) owned += save->character.Get(i) ? 1 : 0;
        return owned;
    }
};

TEST_F(SkinShopTest, BuyingWithEnoughGemsPaysAtOnceThenDrawsAndUnlocksOneSkin) {
    engine::Prefs().SetInt("Gem", 150);
    Boot();
    ASSERT_NE(Shop(), nullptr);
    Open(UISTATE::SKIN_SELECTION);
    EXPECT_EQ(Get<engine::Text>(SHOP + "Buy/Price")->text, "150");
    ASSERT_TRUE(driver->Press(SHOP + "Buy"));
    EXPECT_EQ(Counter(), "0");  // the balance after payment, before the draw ends
    EXPECT_FALSE(ui->canPressed);
    EXPECT_FALSE(Shop()->changeSkin);

    // The back key and a second press are ignored while the highlight runs.
    driver->Back();
    world->Step();
    Shop()->BuySkin();
    EXPECT_EQ(ui->currState, UISTATE::SKIN_SELECTION);

    const double pressedAt = world->time.time;
    ASSERT_TRUE(RunUntil([&] { return ui->canPressed; }, 10.0));
    // 13 to 19 steps: the waits 1/(n-1) ... 1/2, 1, then a second before the reveal.
    const double drawn = world->time.time - pressedAt;
    EXPECT_GE(drawn, 4.0);
    EXPECT_LE(drawn, 5.2);

    EXPECT_EQ(save->Gem(), 0);
    EXPECT_EQ(engine::Prefs().GetInt("Gem", -1), 0);
    EXPECT_EQ(save->UnlockedSkin(), 2);
    EXPECT_EQ(OwnedCount(), 2);
    EXPECT_FALSE(Get<engine::Button>(SHOP + "Buy")->interactable);  // next price 450
    EXPECT_EQ(Shop()->lockedSkin.size(), 6u);
    int bought = -1;
    for (int i = 1; i < Const::MAX_SKIN; ++i)
        if (save->character.Get(i)) bought = i;
    ASSERT_GT(bought, 0);
    EXPECT_EQ(engine::Prefs().GetInt("c" + std::to_string(bought + 1), 0), 1);
    EXPECT_EQ(SpriteOf(bought), "Sprites/UI/SkinCard");
    EXPECT_TRUE(Get<engine::Toggle>(SkinPath(bought))->interactable);
    EXPECT_TRUE(Find(SkinPath(bought) + "/Unlock")->ActiveSelf());
    // The purchase does not select it.
    EXPECT_EQ(save->SelectedSkin(), 0);

    // Killed now, the purchase is kept.
    KillAndBootAgain();
    EXPECT_TRUE(save->character.Get(bought));
    EXPECT_EQ(save->UnlockedSkin(), 2);
    EXPECT_EQ(Shop()->lockedSkin.size(), 6u);
    EXPECT_EQ(SpriteOf(bought), "Sprites/UI/SkinCard");
}

TEST_F(SkinShopTest, TooFewGemsKeepTheBuyButtonOffAndPayNothing) {
    engine::Prefs().SetInt("Gem", 449);
    engine::Prefs().SetInt("UnlockedSkin", 2);
    engine::Prefs().SetInt("c4", 1);
    Boot();
    Open(UISTATE::SKIN_SELECTION);
    EXPECT_EQ(Get<engine::Text>(SHOP + "Buy/Price")->text, "450");
    EXPECT_FALSE(Get<engine::Button>(SHOP + "Buy")->interactable);
    EXPECT_FALSE(driver->Press(SHOP + "Buy"));
    Shop()->BuySkin();  // even a call past the disabled button
    world->Steps(30);
    EXPECT_EQ(save->Gem(), 449);
    EXPECT_EQ(Counter(), "449");
    EXPECT_TRUE(ui->canPressed);
    EXPECT_EQ(OwnedCount(), 2);
}

// With every skin owned there is nothing to draw: the button stays off and says so.
TEST_F(SkinShopTest, AllSkinsOwnedNeverStartsADraw) {
    for (int i = 1; i <= Const::MAX_SKIN; ++i) engine::Prefs().SetInt("c" + std::to_string(i), 1);
    engine::Prefs().SetInt("UnlockedSkin", 8);
    engine::Prefs().SetInt("Gem", 99999);
    Boot();
    Open(UISTATE::SKIN_SELECTION);
    EXPECT_TRUE(Shop()->lockedSkin.empty());
    EXPECT_FALSE(Get<engine::Button>(SHOP + "Buy")->interactable);
    ExpectAllOwnedInPlaceOfTheOffer();
    Shop()->BuySkin();
    world->Steps(10);
    EXPECT_TRUE(ui->canPressed);
    EXPECT_EQ(save->Gem(), 99999);
}

// The draw that gives the last skin says so at once, not only when the shop next opens.
TEST_F(SkinShopTest, BuyingTheLastSkinSaysAllOwnedAtOnce) {
    for (int i = 1; i <= Const::MAX_SKIN - 1; ++i)
        engine::Prefs().SetInt("c" + std::to_string(i), 1);
    engine::Prefs().SetInt("UnlockedSkin", 7);
    engine::Prefs().SetInt("Gem", 5000);
    Boot();
    Open(UISTATE::SKIN_SELECTION);
    ASSERT_TRUE(driver->Press(SHOP + "Buy"));
    ASSERT_TRUE(RunUntil([&] { return ui->canPressed; }, 10.0));
    EXPECT_EQ(OwnedCount(), Const::MAX_SKIN);
    EXPECT_EQ(save->Gem(), 5000 - UISkinSelection::Price(7));
    EXPECT_FALSE(Get<engine::Button>(SHOP + "Buy")->interactable);
    ExpectAllOwnedInPlaceOfTheOffer();
    // And so it stays when the shop is next opened.
    driver->Back();
    ASSERT_TRUE(RunUntil([&] { return AtMenu(); }, 5.0));
    Open(UISTATE::SKIN_SELECTION);
    ExpectAllOwnedInPlaceOfTheOffer();
}

TEST_F(SkinShopTest, SelectingAnOwnedSkinStoresItSwapsTheLooksAndSurvivesARestart) {
    engine::Prefs().SetInt("c3", 1);
    engine::Prefs().SetInt("UnlockedSkin", 2);
    Boot();
    EXPECT_EQ(SpriteOf(0), "Sprites/UI/SkinSelected");
    EXPECT_EQ(SpriteOf(2), "Sprites/UI/SkinCard");
    EXPECT_EQ(SpriteOf(1), "Sprites/UI/SkinLocked");
    Open(UISTATE::SKIN_SELECTION);
    EXPECT_FALSE(driver->Press(SkinPath(1)));  // locked: not pressable
    ASSERT_TRUE(driver->Press(SkinPath(2)));
    EXPECT_EQ(save->SelectedSkin(), 2);
    EXPECT_EQ(engine::Prefs().GetInt("SelectedSkin", -1), 2);
    EXPECT_EQ(save->CurrentSkin(), 3);  // the character the next run plays, numbered from 1
    EXPECT_EQ(SpriteOf(2), "Sprites/UI/SkinSelected");
    EXPECT_EQ(SpriteOf(0), "Sprites/UI/SkinCard");

    // Back to the menu through the back key, then a restart.
    driver->Back();
    ASSERT_TRUE(RunUntil([&] { return AtMenu(); }, 2.0));
    EXPECT_FALSE(ui->skinSelect->ActiveSelf());
    KillAndBootAgain();
    EXPECT_EQ(save->SelectedSkin(), 2);
    EXPECT_TRUE(Get<engine::Toggle>(SkinPath(2))->IsOn());
    EXPECT_FALSE(Get<engine::Toggle>(SkinPath(0))->IsOn());
    EXPECT_EQ(SpriteOf(2), "Sprites/UI/SkinSelected");
    EXPECT_EQ(SpriteOf(0), "Sprites/UI/SkinCard");
}

// A locked skin's character lies under a veil and a padlock; the draw's highlight lifts them
// from the one skin it stands on, and the bought skin keeps them off.
TEST_F(SkinShopTest, ALockCoversEachLockedSkinAndTheDrawLiftsItWhereItStands) {
    engine::Prefs().SetInt("c3", 1);
    engine::Prefs().SetInt("UnlockedSkin", 2);
    engine::Prefs().SetInt("Gem", 450);
    Boot();
    Open(UISTATE::SKIN_SELECTION);
    const auto locked = [&](int i) { return Find(SkinPath(i) + "/Lock")->ActiveSelf(); };
    for (int i = 0; i < Const::MAX_SKIN; ++i)
        EXPECT_EQ(locked(i), i != 0 && i != 2) << "skin " << i;

    ASSERT_TRUE(driver->Press(SHOP + "Buy"));
    for (int check = 0; check < 6; ++check) {
        world->Steps(7);
        int highlighted = 0;
        for (int i = 0; i < Const::MAX_SKIN; ++i) {
            if (i == 0 || i == 2) continue;
            const bool lit = SpriteOf(i) == Shop()->selectedLockedSkin;
            highlighted += lit ? 1 : 0;
            EXPECT_EQ(locked(i), !lit) << "skin " << i << ", check " << check;
        }
        EXPECT_EQ(highlighted, 1) << "check " << check;
    }
    ASSERT_TRUE(RunUntil([&] { return ui->canPressed; }, 10.0));
    for (int i = 0; i < Const::MAX_SKIN; ++i)
        EXPECT_EQ(locked(i), !save->character.Get(i)) << "skin " << i;
}

// Five square cells a row, whatever the panel's width, the columns as far apart as the rows (a
// card never touches its neighbour) and the row inside the panel; the side rounds halves to even.
TEST_F(SkinShopTest, TheGridHasFiveSquareCellsARowWithEvenGaps) {
    Boot();
    Open(UISTATE::SKIN_SELECTION);
    EXPECT_EQ(Shop()->inventoryGrid->cellSize, engine::Vec2(168.0f, 168.0f));
    const engine::UiRect first = Get<engine::RectLayout>(SkinPath(0))->Rect();
    const engine::UiRect second = Get<engine::RectLayout>(SkinPath(1))->Rect();
    const engine::UiRect fifth = Get<engine::RectLayout>(SkinPath(4))->Rect();
    const engine::UiRect sixth = Get<engine::RectLayout>(SkinPath(5))->Rect();
    EXPECT_NEAR(fifth.y, first.y, 0.5f);
    EXPECT_LT(sixth.y, first.y);
    const float columnGap = second.x - (first.x + first.width);
    const float rowGap = first.y - (sixth.y + sixth.height);
    EXPECT_GT(columnGap, 0.0f);
    EXPECT_NEAR(columnGap, rowGap, 0.5f);
    const engine::UiRect inventory = Get<engine::RectLayout>(SHOP + "Inventory")->Rect();
    EXPECT_GE(first.x, inventory.x - 0.5f);
    EXPECT_LE(fifth.x + fifth.width, inventory.x + inventory.width + 0.5f);
}

// The chosen skin plays: bought and selected in the shop, it replaces the swimmer waiting on the
// stage under the shop's camera, plays the next run from slot 0, and does so after a restart.
TEST_F(SkinShopTest, TheSelectedSkinWaitsOnTheStageAndPlaysEveryRunAfter) {
    // Every skin but the fourth owned: the draw can only give that one.
    for (int n = 1; n <= Const::MAX_SKIN; ++n)
        if (n != 4) engine::Prefs().SetInt("c" + std::to_string(n), 1);
    engine::Prefs().SetInt("UnlockedSkin", 7);
    engine::Prefs().SetInt("Gem", UISkinSelection::Price(7));
    Boot();
    ResourceManager* stage = ResourceManager::Instance();
    engine::GameObject* waiting = stage->player[0].Get();
    ASSERT_EQ(waiting->Name(), "Character1");
    ASSERT_TRUE(waiting->ActiveInHierarchy());
    const engine::Vec3 spot = waiting->transform.Position();

    Open(UISTATE::SKIN_SELECTION);
    ASSERT_TRUE(driver->Press(SHOP + "Buy"));
    ASSERT_TRUE(RunUntil([&] { return ui->canPressed; }, 10.0));
    ASSERT_TRUE(save->character.Get(3));
    const engine::Vec3 camAt = stage->mainCam->transform->Position();
    const float fieldOfView = stage->mainCam->fieldOfView;
    ASSERT_TRUE(driver->Press(SkinPath(3)));
    EXPECT_EQ(save->CurrentSkin(), 4);
    EXPECT_EQ(engine::Prefs().GetInt("Character", 0), 4);

    // Shown at once where the old one waited; the shop's camera stays put.
    const auto expectPlaying = [&](const char* when) {
        engine::GameObject* shown = stage->player[0].Get();
        ASSERT_NE(shown, nullptr) << when;
        EXPECT_EQ(shown->Name(), "Character4") << when;
        EXPECT_EQ(stage->playerMove[0].Get(), shown->GetComponent<MoveTap>()) << when;
        EXPECT_TRUE(shown->ActiveInHierarchy()) << when;
        for (int i = 1; i < Const::MAX_SKIN; ++i) {
            if (stage->player[i]) {
                EXPECT_FALSE(stage->player[i]->ActiveSelf()) << when << " " << i;
            }
        }
    };
    expectPlaying("in the shop");
    EXPECT_LT(glm::distance(stage->player[0]->transform.Position(), spot), 1e-4f);
    EXPECT_LT(glm::distance(stage->mainCam->transform->Position(), camAt), 1e-4f);
    EXPECT_EQ(stage->mainCam->fieldOfView, fieldOfView);

    driver->Back();
    ASSERT_TRUE(RunUntil([&] { return AtMenu(); }, 2.0));
    expectPlaying("behind the menu");

    // The run the play button starts is this character's.
    const auto startRun = [&] {
        GameManager::Instance()->isGameStarted = true;
        ui->currState = UISTATE::INGAME;
        ui->UIState(UISTATE::INGAME, 0.35f);
        stage->playerMove[0]->PlayerStart();
        world->Steps(90);
    };
    startRun();
    expectPlaying("in the run");
    EXPECT_EQ(driver->ReadField(engine::ObjectPath(*stage->player[0]), "MoveTap", "isGameStarted"),
              nlohmann::json(true));

    KillAndBootAgain();
    stage = ResourceManager::Instance();
    expectPlaying("after a restart");
    startRun();
    expectPlaying("in the run after a restart");
    EXPECT_EQ(driver->ReadField(engine::ObjectPath(*stage->player[0]), "MoveTap", "isGameStarted"),
              nlohmann::json(true));
}

}  // namespace
