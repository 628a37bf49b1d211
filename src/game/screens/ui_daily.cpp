// The daily slots' layout, the claim and the way back to the menu.
#include "game/screens/ui_daily.h"

#include <string>

#include "engine/anim/controller_asset.h"
#include "engine/platform/platform_services.h"
#include "engine/render/struct_fields.h"
#include "engine/tween/tweens.h"
#include "game/core/constants.h"
#include "game/screens/saved_state.h"
#include "game/screens/screen_feedback.h"
#include "game/screens/ui_manager.h"
#include "game/session/game_manager.h"

namespace engine {
// Shows the row of five daily slots, pays today's chest and returns to the menu. The streak in the
// save decides the layout: EnableUIDaily turns it into a slot and day numbers, and ResetDaily
// clears the claimed marks when a row starts. A press runs ClaimReward, which checks the input
// gate and the chest, lets ClaimDaily use the chest up, then adds the gems and refreshes the
// screens. Methods that need the save look it up on each call and return early without it.
template <>
struct FieldCodec<UIDaily::RewardDetail> {
    using Slot = UIDaily::RewardDetail;
    static constexpr const char* TYPE = "rewardDetail";
    static const StructFields<Slot>& Fields() {
        // Built once, on the first call, and shared by Save and Load, so both work from the same
        // list of fields.
        static const StructFields<Slot> f = [] {
            StructFields<Slot> s;
            s.Add("name", &Slot::name)
                .Add("dayID", &Slot::dayID)
                .Add("claim", &Slot::claim)
                .Add("currentDay", &Slot::currentDay)
                .Add("claimed", &Slot::claimed)
                .Add("claimParticle", &Slot::claimParticle)
                .Add("dayText", &Slot::dayText)
                .Add("gem", &Slot::gem);
            return s;
        }();
        return f;
    }
    static Json Save(const Slot& s, const FieldSaveContext& ctx) { return Fields().Save(s, ctx); }
    static bool Load(Slot& s, const Json& j, FieldLoadContext& ctx) {
        return Fields().Load(s, j, ctx);
    }
};
}  // namespace engine

TL_REGISTER_COMPONENT(UIDaily)

namespace {

constexpr int ROW = 5;  // days shown at a time
SaveData* Save() { return screens::Saved(); }

void Feedback() {
    screen_feedback::Vibrate();
    screen_feedback::Click();
}

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

void Interactable(const engine::Ref<engine::Button>& button, bool on) {
    if (button) button->interactable = on;
}

}  // namespace

void UIDaily::Reflect(engine::TypeBuilder<UIDaily>& t) {
    t.Field("anim", &UIDaily::anim)
        .Field("dailyAnim", &UIDaily::dailyAnim)
        .Field("currentDayPanel", &UIDaily::currentDayPanel)
        .Field("dayPanel", &UIDaily::dayPanel)
        .Field("rewardDetail", &UIDaily::rewardDetail)
        .Field("backMenu", &UIDaily::backMenu)
        .Field("timer", &UIDaily::timer);
}

void UIDaily::OnEnable() {
    if (wired_) return;
    // Handlers are added on the first enable only; without the flag each further enable would add
    // them again and one press would run them several times.
    wired_ = true;
    if (backMenu) backMenu->onClick.AddListener([this] { BackMenu(); });
    // The handler keeps the slot's index, not the slot, so the order of rewardDetail must not
    // change after this.
    for (size_t k = 0; k < rewardDetail.size(); ++k)
        if (rewardDetail[k].claim)
            rewardDetail[k].claim->onClick.AddListener(
                [this, k] { ClaimReward(static_cast<int>(k)); });
    if (!anim) anim = gameObject->GetComponent<engine::Animator>();
}

void UIDaily::GivePanel(size_t slot, const std::string& controllerPath) {
    if (slot >= dailyAnim.size() || !dailyAnim[slot] || controllerPath.empty()) return;
    engine::Animator& panel = *dailyAnim[slot];
    // A panel that already has this controller loaded keeps it. The path alone is not enough, as
    // it can be set while no controller is loaded yet.
    if (panel.controllerPath == controllerPath && panel.Controller()) return;
    panel.controllerPath = controllerPath;
    panel.SetController(engine::LoadControllerAsset(controllerPath));
}

// The streak picks both the slot and the row. With a streak of 7, today is slot 7 % 5 = 2 and the
// row starts at day 5 * (7 / 5) + 1 = 6: slots 0 and 1 read "Day 6" and "Day 7" and are marked
// claimed, slot 2 reads "Today", slots 3 and 4 read "Day 9" and "Day 10".
void UIDaily::EnableUIDaily() {
    const SaveData* save = Save();
    if (!save) return;
    const int streak = save->DailyStreak();
    const size_t today = static_cast<size_t>(streak % ROW);
    // The flag may still be on another slot from an earlier opening, so all are cleared before
    // today's is set.
    for (RewardDetail& slot : rewardDetail) slot.currentDay = false;
    if (today < rewardDetail.size()) rewardDetail[today].currentDay = true;
    for (size_t j = 0; j < rewardDetail.size(); ++j) {
        RewardDetail& slot = rewardDetail[j];
        const int day = static_cast<int>(j) + 1 + ROW * (streak / ROW);
        if (slot.dayText) slot.dayText->text = "Day " + std::to_string(day);
        if (slot.currentDay) {
            if (slot.dayText) slot.dayText->text = "Today";
            GivePanel(j, currentDayPanel);
            Interactable(slot.claim, true);
            if (!save->DailyGiftReady()) {
                // Today's chest was already taken.
                Interactable(slot.claim, false);
                Show(slot.claimed, true);
            }
        } else {
            // Marks are only switched on here; taking them off is left to ResetDaily.
            if (j < today) Show(slot.claimed, true);
            GivePanel(j, dayPanel);
            Interactable(slot.claim, false);
        }
    }
}

void UIDaily::ResetDaily() {
    const SaveData* save = Save();
    // Acts only at a streak of 0, 5, 10 and so on. In the middle of a row the marks of the days
    // before today have to stay.
    if (!save || save->DailyStreak() % ROW != 0) return;
    for (RewardDetail& slot : rewardDetail) Show(slot.claimed, false);
}

void UIDaily::ClaimReward(int id) {
    UIManager* ui = UIManager::Instance();
    if (!ui || !ui->canPressed) return;
    if (id < 0 || static_cast<size_t>(id) >= rewardDetail.size()) return;
    RewardDetail& slot = rewardDetail[static_cast<size_t>(id)];
    // A claim button is only on while the chest is ready; a press that reaches here otherwise
    // (a scripted press of a disabled slot, a second press in one frame) must not pay again.
    SaveData* save = Save();
    if (!save || !save->DailyGiftReady() || save->restoring) return;
    // Comes after the checks, so a refused press neither vibrates nor clicks.
    Feedback();
    // Runs before the gems are added: it clears the ready flag that the check above reads, which
    // is what stops a second press.
    ClaimDaily();
    Show(slot.claimed, true);
    Interactable(slot.claim, false);
    if (slot.claim) {
        // The callback gets its own copy of the reference, because `slot` points into the vector
        // and the tween ends after this method has returned.
        engine::Ref<engine::GameObject> particle = slot.claimParticle;
        engine::tween::PunchScale(slot.claim->gameObject, engine::Vec3(0.2f), 0.2f, 10, 1.0f)
            .OnComplete([particle] {
                if (particle) particle->transform.SetLocalScale(engine::Vec3(1.0f));
            });
    }
    Show(slot.claimParticle, true);
    save->Gem(save->Gem() + slot.gem);
    // Both refreshes follow the payment, so that they can show the new total.
    ui->UpdateGem();
    ui->UpdateUIMenu();
}

// Uses the chest up without paying; the gems are ClaimReward's part. The next chest is timed from
// the moment of the claim. RestoreRoutine is started even when no chest was ready, unless
// `restoring` is already set.
void UIDaily::ClaimDaily() {
    SaveData* save = Save();
    if (!save || save->restoring) return;
    if (save->DailyGiftReady()) {
        save->DailyGiftReady(false);
        // Stored at once, so a run killed after the claim cannot hand the chest out again.
        save->NextDailyReward(
            SaveData::AddDuration(engine::Platform().clock.Now(), Const::DAILY_TIMER));
    }
    StartRoutine(save->RestoreRoutine());
}

void UIDaily::BackMenu() {
    UIManager* ui = UIManager::Instance();
    if (!ui || !ui->canPressed) return;
    Feedback();
    if (anim) anim->Play("CloseDaily");
    ui->UIState(Enums::UISTATE::MENU, 0.35f);
    // EnableUIDaily does not touch these effects, so one left on would still show at the next
    // opening.
    for (RewardDetail& slot : rewardDetail) Show(slot.claimParticle, false);
}
