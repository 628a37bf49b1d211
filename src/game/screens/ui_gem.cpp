// The gem counter's reward animation and count-up.
#include "game/screens/ui_gem.h"

#include <algorithm>
#include <string>

#include "engine/platform/platform_services.h"
#include "engine/tween/tweens.h"
#include "engine/ui/rect_space.h"
#include "game/screens/saved_state.h"
#include "game/screens/screen_feedback.h"
#include "game/session/save_data.h"
#include "game/world/audio_manager.h"

// Adds a reward to the stored gems and plays it out on the counter. UpdateGem stores the new total
// first and then starts RewardAnimation, so the routine only changes what is seen and cutting it
// short loses no gems. The routine scatters the icons, sends them one by one to the counter,
// counts the number up in the steps from CountSteps and hides the icons again. tempGem carries the
// shown number between the steps.
TL_REGISTER_COMPONENT(UIGem)

namespace {

engine::Vec3 Flat(engine::Vec2 v) { return engine::Vec3(v.x, v.y, 0.0f); }

// Tweens an icon's anchored position, owned by the icon so it ends with it.
engine::Tween MoveAnchored(engine::RectLayout* icon, engine::Vec2 end, float duration) {
    return engine::tween::To(
        icon, [icon] { return Flat(icon->anchoredPosition); },
        [icon](const engine::Vec3& v) { icon->anchoredPosition = engine::Vec2(v.x, v.y); },
        Flat(end), duration);
}

}  // namespace

void UIGem::Reflect(engine::TypeBuilder<UIGem>& t) {
    t.Field("gemText", &UIGem::gemText)
        .Field("gemReceived", &UIGem::gemReceived)
        .Field("gemGO", &UIGem::gemGO)
        .Field("gems", &UIGem::gems)
        .Field("anim", &UIGem::anim)
        .Field("tempGem", &UIGem::tempGem);
}

void UIGem::OnEnable() {
    if (!anim) anim = gameObject->GetComponent<engine::Animator>();
}

std::vector<int> UIGem::CountSteps(int amount) {
    std::vector<int> steps;
    if (amount <= 0) return steps;
    // At least 1, or amounts below 10 would give a step of 0 and the loop would never end. 7 gives
    // seven steps of 1; 25 gives twelve steps of 2 and a last one of 1.
    const int step = std::max(1, amount / 10);
    for (int left = amount; left > 0; left -= step) steps.push_back(std::min(step, left));
    return steps;
}

void UIGem::UpdateGem(int gem) {
    // Two count-ups would both write tempGem and the text, so a running one is stopped. The new
    // one starts from the stored total, which already includes the earlier reward.
    StopRoutine(running_);
    SaveData* save = screens::Saved();
    // The total is read before the animation's first step shows it.
    tempGem = save ? save->Gem() : 0;
    if (save) save->Gem(save->Gem() + gem);
    if (gemText) gemText->text = std::to_string(tempGem);
    running_ = StartRoutine(RewardAnimation(gem));
    // A count-up that was stopped may have left the text enlarged.
    if (gemText) gemText->transform->SetLocalScale(engine::Vec3(1.0f));
}

engine::Routine UIGem::RewardAnimation(int gem) {
    if (gemReceived) gemReceived->SetActive(true);
    engine::Random& random = engine::Platform().random;
    for (const engine::Ref<engine::RectLayout>& icon : gems) {
        if (!icon) continue;
        icon->transform->SetLocalScale(engine::Vec3(1.0f));
        // Drawn one after the other: the order of a call's arguments is the compiler's choice,
        // and it differs between processors.
        const float offsetX = static_cast<float>(random.Range(-80, 80));
        const float offsetY = static_cast<float>(random.Range(-120, 120));
        const engine::Vec2 offset(offsetX, offsetY);
        MoveAnchored(icon.Get(), icon->anchoredPosition + offset, 0.2f);
    }
    co_await engine::WaitSeconds(0.2f);

    for (size_t j = 0; j < gems.size(); ++j) {
        // The waits add up: icons 0, 1, 2 and 3 leave 0, 0.05, 0.15 and 0.3 s after the scatter.
        co_await engine::WaitSeconds(static_cast<float>(j) * 0.05f);
        engine::RectLayout* icon = gems[j].Get();
        if (!icon || !gemGO) continue;
        // The counter's place is converted into the icon's own anchored coordinates, which are
        // what the tween writes.
        const engine::Vec2 target =
            engine::AnchoredPositionAt(*icon, engine::LocalToCanvas(*gemGO));
        const engine::Ref<UIGem> self = this;
        MoveAnchored(icon, target, 0.8f).OnComplete([self] {
            if (!self) return;
            if (AudioManager* sound = AudioManager::Instance()) sound->PlaySound(Enums::SFX::GEM);
            screen_feedback::Vibrate();
            for (const engine::Ref<engine::RectLayout>& each : self->gems)
                if (each)
                    engine::tween::PunchScale(each->transform, engine::Vec3(0.4f), 0.1f, 10, 1.0f);
        });
    }
    if (gemText) engine::tween::Scale(gemText->transform, 1.2f, 0.01f);

    // Starts once the last icon has been sent off, not when it lands. 25 gems take 13 steps of
    // 0.04 s, about half a second.
    for (int step : CountSteps(gem)) {
        tempGem += step;
        if (gemText) gemText->text = std::to_string(tempGem);
        co_await engine::WaitSeconds(0.04f);
    }
    co_await engine::NextPhysicsStep();
    if (gemText) engine::tween::Scale(gemText->transform, 1.0f, 0.1f);
    // Longer than the 0.8 s flight, so even the last icon lands before the icons are hidden.
    co_await engine::WaitSeconds(1.35f);

    // The scatter is relative to where an icon stands, so all go back to one point for the next
    // reward.
    for (const engine::Ref<engine::RectLayout>& icon : gems)
        if (icon) icon->anchoredPosition = engine::Vec2(0.5f);
    if (gemReceived) gemReceived->SetActive(false);
    co_await engine::WaitSeconds(0.09f);
    co_await engine::NextFrame();
}
