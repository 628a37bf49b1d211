// The gem counter at the top of every screen, and the reward animation in which gem icons fly
// into it while the number counts up to the new total.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/scene/type_registry.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/text.h"

class UIGem : public engine::Component {
    TL_COMPONENT(UIGem)
public:
    engine::Ref<engine::Text> gemText;
    engine::Ref<engine::GameObject> gemReceived;  // the flying icons; hidden between rewards
    engine::Ref<engine::GameObject> gemGO;        // where the icons fly to
    std::vector<engine::Ref<engine::RectLayout>> gems;
    engine::Ref<engine::Animator> anim;  // taken from this object; not otherwise used
    int32_t tempGem = 0;                 // the number on show during the count-up

    // Adds `gem` to the stored count at once and plays the reward animation up to it.
    void UpdateGem(int gem);

    void OnEnable() override;

    // The count-up's steps for `amount`: a tenth of it each, the last one taking up the rest,
    // so every amount lands on its total (one step for amounts below 10).
    static std::vector<int> CountSteps(int amount);

    static void Reflect(engine::TypeBuilder<UIGem>& t);

private:
    engine::Routine RewardAnimation(int gem);

    engine::RoutineHandle running_;
};
