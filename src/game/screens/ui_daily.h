// The daily chest screen: a row of five day slots, one of them today's, whose gems can be
// claimed once the save data has made the chest ready.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/scene/type_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

class UIDaily : public engine::Component {
    TL_COMPONENT(UIDaily)
public:
    // One day slot.
    struct RewardDetail {
        std::string name;   // for the template's author
        int32_t dayID = 0;  // for the template's author
        engine::Ref<engine::Button> claim;
        bool currentDay = false;
        engine::Ref<engine::GameObject> claimed;  // the claimed mark
        engine::Ref<engine::GameObject> claimParticle;
        engine::Ref<engine::Text> dayText;
        int32_t gem = 0;  // paid by this slot
    };

    engine::Ref<engine::Animator> anim;                    // "CloseDaily"
    std::vector<engine::Ref<engine::Animator>> dailyAnim;  // parallel to rewardDetail
    std::string currentDayPanel;                           // controller asset path for today's slot
    std::string dayPanel;  // controller asset path for the other slots
    std::vector<RewardDetail> rewardDetail;
    engine::Ref<engine::Button> backMenu;
    engine::Ref<engine::Text> timer;  // written through UIManager::DailyTimer only

    void EnableUIDaily();
    // A new row of five begins: every claimed mark goes.
    void ResetDaily();
    void ClaimReward(int id);
    void ClaimDaily();
    void BackMenu();

    void OnEnable() override;

    static void Reflect(engine::TypeBuilder<UIDaily>& t);

private:
    void GivePanel(size_t slot, const std::string& controllerPath);

    bool wired_ = false;
};
