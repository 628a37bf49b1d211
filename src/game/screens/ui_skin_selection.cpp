// The skin shop's buttons, selection, the purchase draw and the way back to the menu.
#include "game/screens/ui_skin_selection.h"

#include <cmath>
#include <string>

#include "engine/platform/log.h"
#include "engine/platform/platform_services.h"
#include "engine/render/struct_fields.h"
#include "engine/tween/tweens.h"
#include "game/core/pre_loader.h"
#include "game/screens/saved_state.h"
#include "game/screens/screen_feedback.h"
#include "game/screens/ui_manager.h"
#include "game/session/game_manager.h"
#include "game/world/resource_manager.h"

namespace engine {
// Builds the skin buttons at boot, keeps their looks in step with the save data, and sells a
// random locked skin for gems. Preload fills the arrays indexed by skin id and the two parallel
// lists of locked skins, and it attaches ChangeSkin to the toggles, so it has to run before the
// shop is used. BuySkin checks the price and starts PurchaseDraw, which picks from the locked
// lists, records the skin, and takes the gems at the end. Two flags guard the draw: changeSkin
// stops selection changes, and UIManager's canPressed stops further purchases.
template <>
struct FieldCodec<UISkinSelection::SpriteButtonChange> {
    using Look = UISkinSelection::SpriteButtonChange;
    static constexpr const char* TYPE = "spriteButtonChange";
    static const StructFields<Look>& Fields() {
        // The table is built once, on the first call, and then reused. Save and Load both go
        // through it, so a field added here is written and read under the same name.
        static const StructFields<Look> f = [] {
            StructFields<Look> s;
            s.Add("name", &Look::name)
                .Add("spriteState", &Look::spriteState)
                .Add("unpressedButton", &Look::unpressedButton);
            return s;
        }();
        return f;
    }
    static Json Save(const Look& l, const FieldSaveContext& ctx) { return Fields().Save(l, ctx); }
    static bool Load(Look& l, const Json& j, FieldLoadContext& ctx) {
        return Fields().Load(l, j, ctx);
    }
};
}  // namespace engine

TL_REGISTER_COMPONENT(UISkinSelection)

using screen_feedback::CanPress;
using screen_feedback::Click;

namespace {

// The camera's turn back to the menu's view as the shop closes.
const engine::Vec3 MENU_CAMERA_EULER{31.215f, -112.76f, 0.0f};

}  // namespace

void UISkinSelection::Reflect(engine::TypeBuilder<UISkinSelection>& t) {
    t.Field("anim", &UISkinSelection::anim)
        .Field("backMenu", &UISkinSelection::backMenu)
        .Field("buySkin", &UISkinSelection::buySkin)
        .Field("watchAds", &UISkinSelection::watchAds)
        .Field("toggleGroup", &UISkinSelection::toggleGroup)
        .Field("buyGemText", &UISkinSelection::buyGemText)
        .Field("offer", &UISkinSelection::offer)
        .Field("allOwnedLabel", &UISkinSelection::allOwnedLabel)
        .Field("inventoryGrid", &UISkinSelection::inventoryGrid)
        .Field("inventoryPanel", &UISkinSelection::inventoryPanel)
        .Field("spriteButtonChange", &UISkinSelection::spriteButtonChange)
        .Field("selectedLockedSkin", &UISkinSelection::selectedLockedSkin)
        .Field("lockedSkin", &UISkinSelection::lockedSkin)
        .Field("lockedSkinButton", &UISkinSelection::lockedSkinButton)
        .Field("skin", &UISkinSelection::skin)
        .Field("skinButton", &UISkinSelection::skinButton)
        .Field("skinBtn", &UISkinSelection::skinBtn)
        .Field("skinImg", &UISkinSelection::skinImg)
        .Field("changeSkin", &UISkinSelection::changeSkin)
        .Field("camOffset", &UISkinSelection::camOffset);
}

// Reports false when there is no save, so callers must test the save themselves before acting on
// the answer.
bool UISkinSelection::AllOwned() const {
    const SaveData* save = screens::Saved();
    if (!save) return false;
    for (int i = 0; i < Const::MAX_SKIN; ++i)
        if (!save->character.Get(i)) return false;
    return true;
}

void UISkinSelection::OnEnable() {
    if (inventoryGrid && inventoryPanel) {
        // Five cells a row with the grid's column gap between them; nearbyint rounds halves to
        // the even neighbour.
        const float gaps = 4.0f * inventoryGrid->spacing.x;
        // Five cells leave four gaps. A panel 1000 wide with a spacing of 20 loses 80 to gaps, so
        // each cell is 920 / 5 = 184 on both sides.
        const float side = std::nearbyint((inventoryPanel->sizeDelta.x - gaps) / 5.0f);
        inventoryGrid->cellSize = engine::Vec2(side, side);
    }
    // OnEnable runs again whenever the shop is shown, while the cell size above is worked out
    // afresh. Without this flag the listeners would pile up, and one press would run its handler
    // several times.
    if (wired_) return;
    wired_ = true;
    if (buySkin) buySkin->onClick.AddListener([this] { BuySkin(); });
    if (backMenu) backMenu->onClick.AddListener([this] { BackMenu(); });
    if (!anim) anim = gameObject->GetComponent<engine::Animator>();
}

// The look is also the index into spriteButtonChange, so that list must keep the order of the
// enum. If the list is too short for the look, nothing changes, the lock included. skinID is not
// checked and must lie between 0 and MAX_SKIN - 1.
void UISkinSelection::ApplyLook(int skinID, Look look) {
    if (static_cast<size_t>(look) >= spriteButtonChange.size()) return;
    const SpriteButtonChange& change = spriteButtonChange[look];
    if (skinBtn[skinID]) skinBtn[skinID]->spriteState = change.spriteState;
    if (skinImg[skinID]) skinImg[skinID]->SetSprite(change.unpressedButton);
    if (skinButton[skinID]) skinButton[skinID]->ShowLocked(look == LOCKED);
}

// ---- Boot ------------------------------------------------------------------------------------

engine::Routine UISkinSelection::Preload() {
    // Buttons are made one at a time, in id order, with a physics step awaited after each load.
    // This spreads the work out and keeps the locked lists in skin order. Without a save, every
    // button made is treated as locked.
    SaveData* save = screens::Saved();
    for (int i = 0; i < Const::MAX_SKIN; ++i) {
        co_await Quarvel::PreLoader::Load(
            std::string(Const::UI_PATH) + "Skin/Skin" + std::to_string(i),
            [this, i](engine::GameObject* made) { skin[i] = made; },
            inventoryPanel ? inventoryPanel->gameObject : gameObject, true);
        co_await engine::NextPhysicsStep();
        engine::GameObject* made = skin[i].Get();
        // A button that failed to load leaves its entries null in all the per-skin arrays, which
        // is why later code tests each one before use.
        if (!made) continue;
        skinImg[i] = made->GetComponent<engine::Image>();
        skinBtn[i] = made->GetComponent<engine::Toggle>();
        skinButton[i] = made->GetComponent<SkinButton>();
        if (!skinButton[i]) {
            engine::log::Warning("Skin button " + made->Name() + " has no SkinButton");
            continue;
        }
        skinButton[i]->skinID = i;
        engine::Toggle* toggle = skinButton[i]->selectedSkinToggle.Get();
        if (save && save->character.Get(i)) {
            ApplyLook(i, UNLOCKED);
            if (toggle) toggle->interactable = true;
        } else {
            ApplyLook(i, LOCKED);
            // Both lists grow together, so the same index means the same skin in each.
            // PurchaseDraw relies on this when it picks and when it erases.
            lockedSkin.push_back(skinImg[i]);
            lockedSkinButton.push_back(skinButton[i]);
            if (toggle) toggle->interactable = false;
        }
        if (toggle) toggle->SetGroup(toggleGroup.Get());
    }
    // A separate pass, so that toggle changes caused by joining the group in the loop above cannot
    // call ChangeSkin while the buttons are still being built.
    for (int k = 0; k < Const::MAX_SKIN; ++k) {
        if (!skinButton[k] || !skinButton[k]->selectedSkinToggle) continue;
        skinButton[k]->selectedSkinToggle->onValueChanged.AddListener(
            [this, k](bool isOn) { ChangeSkin(isOn, k); });
    }
    // The stored selection is switched on without its click: the boot makes no sound of a press.
    const int selected = save ? save->SelectedSkin() : 0;
    if (skinButton[selected] && skinButton[selected]->selectedSkinToggle) {
        skinButton[selected]->selectedSkinToggle->SetIsOnWithoutNotify(true);
        // ChangeSkin did not run for the silent switch above, so the selected look has to be
        // applied by hand.
        ApplyLook(selected, SELECTED);
    }
}

// ---- Screen ----------------------------------------------------------------------------------

void UISkinSelection::EnableUISkinSelection() {
    const SaveData* save = screens::Saved();
    if (!save) return;
    const int price = Price(save->UnlockedSkin());
    if (AllOwned()) {
        // Nothing left to draw: the button stays off and says why instead of showing a price.
        ShowOffer(false);
        if (buySkin) buySkin->interactable = false;
        return;
    }
    ShowOffer(true);
    if (buyGemText) buyGemText->text = std::to_string(price);
    // Having exactly the price is enough. With one skin owned the price is 300 * 1 - 150 = 150, so
    // 150 gems enable the button and 149 do not.
    if (buySkin) buySkin->interactable = save->Gem() >= price;
}

void UISkinSelection::ShowOffer(bool shown) {
    for (const engine::Ref<engine::GameObject>& part : offer)
        if (part) part->SetActive(shown);
    if (allOwnedLabel) allOwnedLabel->SetActive(!shown);
}

void UISkinSelection::ChangeSkin(bool act, int skinID) {
    if (!changeSkin) return;
    Click();
    if (SaveData* save = screens::Saved()) {
        save->SelectedSkin(skinID);
        // The character the next run plays follows the selected skin (numbered from 1).
        if (act) save->CurrentSkin(skinID + 1);
    }
    // The camera looks at the swimmer waiting on the stage: it shows the choice at once.
    if (act)
        if (ResourceManager* world = ResourceManager::Instance()) world->ShowCharacter(skinID + 1);
    // A skin switched off goes back to UNLOCKED and not LOCKED, because only owned skins have
    // toggles that can be pressed.
    ApplyLook(skinID, act ? SELECTED : UNLOCKED);
}

void UISkinSelection::BuySkin() {
    SaveData* save = screens::Saved();
    UIManager* ui = UIManager::Instance();
    if (!ui || !ui->canPressed || !save) return;
    const int price = Price(save->UnlockedSkin());
    // The price uses the number of skins owned before the purchase. The locked list must not be
    // empty either, since the draw picks an index from it.
    if (save->Gem() < price || lockedSkin.empty() || AllOwned()) return;
    if (buyGemText) buyGemText->text = std::to_string(price);
    // The save still holds the old gem and skin counts here. PurchaseDraw changes them when it
    // finishes.
    ui->UpdateGemBuySkin();
    ui->canPressed = false;
    Click();
    StartRoutine(PurchaseDraw(engine::Platform().random.Range(13, 20)));
}

engine::Routine UISkinSelection::PurchaseDraw(int steps) {
    changeSkin = false;
    size_t lastSelected = 0;
    // These locals live in the routine's frame, so the references captured by highlight stay valid
    // across the waits.
    const std::string lockedLook =
        spriteButtonChange.empty() ? std::string() : spriteButtonChange[LOCKED].unpressedButton;
    // The highlight lifts the lock off the skin it stands on, so the candidate shows in full.
    const auto highlight = [&](size_t k, bool on) {
        if (lockedSkin[k]) lockedSkin[k]->SetSprite(on ? selectedLockedSkin : lockedLook);
        if (lockedSkinButton[k]) lockedSkinButton[k]->ShowLocked(!on);
    };
    while (steps > 0) {
        // The old highlight comes off before the new pick. On the first pass this touches entry 0,
        // which already looks locked, and when the same skin is picked twice running it is simply
        // lit again.
        if (lastSelected < lockedSkin.size()) highlight(lastSelected, false);
        lastSelected = static_cast<size_t>(
            engine::Platform().random.Range(0, static_cast<int>(lockedSkin.size())));
        highlight(lastSelected, true);
        --steps;
        if (steps > 0) {
            // The waits lengthen as the steps run out. A draw of 13 steps waits 1/12 s, 1/11 s and
            // so on up to 1 s, about 3.1 s in all, before the final second spent on the winner.
            co_await engine::WaitSeconds(1.0f / static_cast<float>(steps));
            continue;
        }
        // With no steps left, the skin now highlighted is the one bought. Its highlight is not
        // taken off again, and the loop ends after this last pause.
        changeSkin = true;
        if (SaveData* save = screens::Saved())
            save->character.Set(lockedSkinButton[lastSelected]->skinID, true);
        co_await engine::WaitSeconds(1.0f);
    }

    SkinButton* bought = lockedSkinButton[lastSelected].Get();
    if (bought) {
        if (bought->particle) bought->particle->SetActive(true);
        engine::Transform* shown = bought->transform;
        // The scale is set to exactly 1 when the punch ends, so the button cannot be left slightly
        // off size.
        engine::tween::PunchScale(shown, engine::Vec3(0.2f), 0.2f, 10, 1.0f).OnComplete([shown] {
            shown->SetLocalScale(engine::Vec3(1.0f));
        });
        if (engine::Toggle* toggle = bought->selectedSkinToggle.Get()) {
            if (spriteButtonChange.size() > UNLOCKED)
                toggle->spriteState = spriteButtonChange[UNLOCKED].spriteState;
            toggle->interactable = true;
        }
        // The lock was already lifted by the last highlight, so only the picture has to change
        // from the draw's sprite to the normal unlocked one.
        if (lockedSkin[lastSelected] && spriteButtonChange.size() > UNLOCKED)
            lockedSkin[lastSelected]->SetSprite(spriteButtonChange[UNLOCKED].unpressedButton);
    }
    if (UIManager* ui = UIManager::Instance()) ui->canPressed = true;
    // Both lists lose the same index, which keeps them parallel. This must come after the last use
    // of lastSelected, since the entries behind it move down.
    lockedSkin.erase(lockedSkin.begin() + static_cast<std::ptrdiff_t>(lastSelected));
    lockedSkinButton.erase(lockedSkinButton.begin() + static_cast<std::ptrdiff_t>(lastSelected));
    if (SaveData* save = screens::Saved()) {
        // The gems are taken before the count goes up, so the charge equals the price BuySkin
        // checked. With 1 skin and 500 gems, 150 is paid and 350 remain; the count becomes 2, the
        // next price is 450, and the button goes off.
        save->Gem(save->Gem() - Price(save->UnlockedSkin()));
        save->UnlockedSkin(save->UnlockedSkin() + 1);
        if (buySkin && (save->Gem() < Price(save->UnlockedSkin()) || AllOwned()))
            buySkin->interactable = false;
        // The last skin bought: the price just paid would read as the next one's.
        if (AllOwned()) ShowOffer(false);
    }
}

void UISkinSelection::BackMenu() {
    if (!CanPress()) return;
    if (ResourceManager* world = ResourceManager::Instance(); world && world->mainCam) {
        engine::Transform* cam = world->mainCam->transform;
        // This move is relative, as is the one in UIMenu::SkinSelection. For the camera to end
        // where it began, camOffset here must be the opposite of the menu's.
        engine::tween::Move(cam, cam->Position() + camOffset, 0.7f);
        engine::tween::Rotate(cam, engine::EulerToQuat(MENU_CAMERA_EULER), 0.7f);
    }
    changeSkin = true;
    if (anim) anim->Play("CloseSkinSelection");
    Click();
    UIManager::Instance()->UIState(Enums::UISTATE::MENU, 0.35f);
}

void UISkinSelection::WatchAds() {
    if (CanPress()) Click();
}
