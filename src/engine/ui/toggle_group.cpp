// Mutually exclusive toggles.
#include "engine/ui/toggle_group.h"

#include "engine/scene/scene.h"
#include "engine/ui/toggle.h"

// Keeps no member list: Toggles searches the scene for active toggles whose group is this one, and
// the other methods work from that result.
TL_REGISTER_COMPONENT(engine::ToggleGroup)

namespace engine {

std::vector<Toggle*> ToggleGroup::Toggles() const {
    std::vector<Toggle*> members;
    for (Toggle* t : gameObject->GetScene().FindAllActive<Toggle>())
        if (t->group == this && t->IsActiveAndEnabled()) members.push_back(t);
    return members;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> on;
    for (Toggle* t : Toggles())
        if (t->isOn) on.push_back(t);
    return on;
}

bool ToggleGroup::AnyTogglesOn() const { return !ActiveToggles().empty(); }

bool ToggleGroup::AnyOtherOn(const Toggle& toggle) const {
    for (Toggle* t : Toggles())
        if (t != &toggle && t->isOn) return true;
    return false;
}

void ToggleGroup::SwitchOthersOff(const Toggle& on, bool notify) {
    for (Toggle* t : Toggles()) {
        if (t == &on || !t->isOn) continue;
        // Written directly because Toggle::Set could refuse: the toggle being switched on is not
        // on yet, so this one may look like the last.
        t->isOn = false;
        if (notify) t->onValueChanged.Invoke(false);
    }
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    for (Toggle* t : Toggles()) {
        if (!t->isOn) continue;
        // Bypasses Toggle::Set, so all members go off even when allowSwitchOff is false.
        t->isOn = false;
        if (notify) t->onValueChanged.Invoke(false);
    }
}

}  // namespace engine
