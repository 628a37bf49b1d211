// The skin shop: eight skin buttons in a grid, selection of owned skins, and the purchase of a
// random locked skin through a highlight that jumps between the locked ones at a slowing pace.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/math.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/scene/type_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/grid_layout.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/sprite_state.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"
#include "game/core/constants.h"
#include "game/screens/skin_button.h"

class UISkinSelection : public engine::Component {
    TL_COMPONENT(UISkinSelection)
public:
    // One look of a skin button: the toggle's state sprites and the button's own picture.
    struct SpriteButtonChange {
        std::string name;
        engine::SpriteState spriteState;
        std::string unpressedButton;  // sprite path
    };
    enum Look { LOCKED = 0, UNLOCKED = 1, SELECTED = 2 };

    engine::Ref<engine::Animator> anim;  // "CloseSkinSelection"
    engine::Ref<engine::Button> backMenu;
    engine::Ref<engine::Button> buySkin;
    engine::Ref<engine::Button> watchAds;  // in the template, never wired
    engine::Ref<engine::ToggleGroup> toggleGroup;
    engine::Ref<engine::Text> buyGemText;
    // What the buy button offers (its caption, gem and price), and the label that stands in its
    // place once every skin is owned, when there is no price to show.
    std::vector<engine::Ref<engine::GameObject>> offer;
    engine::Ref<engine::GameObject> allOwnedLabel;
    engine::Ref<engine::GridLayout> inventoryGrid;
    engine::Ref<engine::RectLayout> inventoryPanel;      // its width sizes the grid's cells
    std::vector<SpriteButtonChange> spriteButtonChange;  // LOCKED, UNLOCKED, SELECTED
    std::string selectedLockedSkin;                      // sprite path of the draw's highlight
    // The skins still locked, in skin order; the two lists run in parallel.
    std::vector<engine::Ref<engine::Image>> lockedSkin;
    std::vector<engine::Ref<SkinButton>> lockedSkinButton;
    std::array<engine::Ref<engine::GameObject>, Const::MAX_SKIN> skin{};
    std::array<engine::Ref<SkinButton>, Const::MAX_SKIN> skinButton{};
    std::array<engine::Ref<engine::Toggle>, Const::MAX_SKIN> skinBtn{};
    std::array<engine::Ref<engine::Image>, Const::MAX_SKIN> skinImg{};
    // Selection changes are taken; off during the purchase draw.
    bool changeSkin = true;
    engine::Vec3 camOffset{0.0f};  // the main camera's move when the shop closes

    // The price of the next skin with `unlocked` skins owned.
    static int Price(int unlocked) { return 300 * unlocked - 150; }
    // Every skin is owned: nothing is left to draw.
    bool AllOwned() const;

    // Boot step: makes the eight skin buttons under the inventory panel.
    engine::Routine Preload();
    void EnableUISkinSelection();
    void ChangeSkin(bool act, int skinID);
    void BuySkin();
    void BackMenu();
    void WatchAds();

    void OnEnable() override;

    static void Reflect(engine::TypeBuilder<UISkinSelection>& t);

private:
    void ApplyLook(int skinID, Look look);
    // The buy button's offer, or the all-owned label instead of it.
    void ShowOffer(bool shown);
    engine::Routine PurchaseDraw(int steps);

    bool wired_ = false;
};
