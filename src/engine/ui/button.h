// A widget that runs its listeners when clicked.
#pragma once

#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

class Button : public Selectable {
    TL_COMPONENT(Button)
public:
    UiEvent<> onClick;

    static void Reflect(TypeBuilder<Button>& t) { ReflectSelectable(t); }

protected:
    bool Click() override {
        onClick.Invoke();
        return true;
    }
};

}  // namespace engine
