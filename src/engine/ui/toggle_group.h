// Makes the toggles that name it mutually exclusive: at most one is on at a time.
#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/type_registry.h"

namespace engine {

class Toggle;

// Membership is the toggles' `group` field; only active, enabled toggles take part.
class ToggleGroup : public Component {
    TL_COMPONENT(ToggleGroup)
public:
    // False: once one is on, clicking it again does not switch it off.
    bool allowSwitchOff = false;

    // Members in creation order.
    std::vector<Toggle*> Toggles() const;
    std::vector<Toggle*> ActiveToggles() const;  // members that are on
    bool AnyTogglesOn() const;
    // Switches every member off, even when switching off is not allowed.
    void SetAllTogglesOff(bool notify = true);

    static void Reflect(TypeBuilder<ToggleGroup>& t) {
        t.Field("allowSwitchOff", &ToggleGroup::allowSwitchOff);
    }

private:
    friend class Toggle;
    bool AnyOtherOn(const Toggle& toggle) const;
    void SwitchOthersOff(const Toggle& on, bool notify);
};

}  // namespace engine
