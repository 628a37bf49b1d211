// An on/off switch, optionally one of an exclusive group.
#include "engine/ui/toggle.h"

#include "engine/ui/toggle_group.h"

// Changes isOn under the rules of the active group, if there is one.
TL_REGISTER_COMPONENT(engine::Toggle)

namespace engine {

ToggleGroup* Toggle::ActiveGroup() const {
    ToggleGroup* g = group.Get();
    return g && g->IsActiveAndEnabled() && IsActiveAndEnabled() ? g : nullptr;
}

void Toggle::Set(bool on, bool notify) {
    if (on == isOn) return;
    ToggleGroup* g = ActiveGroup();
    // The request is dropped without notice when this is the last toggle on.
    if (g && !on && !g->allowSwitchOff && !g->AnyOtherOn(*this)) return;
    // Runs before isOn is set, so the others' listeners still find this toggle off.
    if (g && on) g->SwitchOthersOff(*this, notify);
    isOn = on;
    if (notify) onValueChanged.Invoke(isOn);
}

void Toggle::SetGroup(ToggleGroup* newGroup) {
    // Assigned first, because ActiveGroup reads it.
    group = newGroup;
    if (ToggleGroup* g = ActiveGroup(); g && isOn) g->SwitchOthersOff(*this, true);
}

}  // namespace engine
