// An on/off switch; a click flips it. Several can form an exclusive ToggleGroup.
#pragma once

#include "engine/scene/object.h"
#include "engine/ui/selectable.h"
#include "engine/ui/toggle_group.h"
#include "engine/ui/ui_event.h"

namespace engine {

class Toggle : public Selectable {
    TL_COMPONENT(Toggle)
public:
    // Read freely; change it through SetIsOn so listeners and the group hear of it.
    bool isOn = false;
    Ref<ToggleGroup> group;
    Ref<Image> graphic;  // the check mark: drawn only while on
    UiEvent<bool> onValueChanged;

    bool IsOn() const { return isOn; }
    // Listeners run only when the state really changes. In an active group, switching on
    // first switches the group's other toggles off (their listeners run first), and the last
    // toggle on cannot switch off unless the group allows it.
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }
    // Joins `newGroup` (null: none); a toggle that is on switches the group's others off.
    void SetGroup(ToggleGroup* newGroup);
    // The group while both it and this toggle are active and enabled, else null.
    ToggleGroup* ActiveGroup() const;

    static void Reflect(TypeBuilder<Toggle>& t) {
        ReflectSelectable(t);
        t.Field("isOn", &Toggle::isOn)
            .Field("group", &Toggle::group)
            .Field("graphic", &Toggle::graphic);
    }

protected:
    bool Click() override {
        SetIsOn(!isOn);
        return true;
    }

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
};

}  // namespace engine
