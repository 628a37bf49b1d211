// The finish volume of an environment: the swimmer's arrival wins the stage, a rival's arrival
// first loses it.
#pragma once

#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/scene/type_registry.h"

class FinishLine : public engine::Component {
    TL_COMPONENT(FinishLine)
public:
    // Takes the box on its own object when none is set, and makes it a trigger.
    void Awake() override;
    void OnTriggerEnter(const engine::Collider& other) override;

    static void Reflect(engine::TypeBuilder<FinishLine>& t);

private:
    engine::Ref<engine::BoxCollider> box;
};
