// A hazard's volume (anchor, shark, buoy, swimmer, boat): the swimmer touching it loses the
// run, with the hazard's kind as the reason.
#pragma once

#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/scene/type_registry.h"
#include "game/core/enums.h"

class Danger : public engine::Component {
    TL_COMPONENT(Danger)
public:
    // Reported as the reason of the loss.
    Enums::OBSTACLE obstacleType = Enums::OBSTACLE::NONE;

    // Takes the box on its own object when none is set, and makes it a trigger.
    void Awake() override;
    void OnTriggerEnter(const engine::Collider& other) override;

    static void Reflect(engine::TypeBuilder<Danger>& t);

private:
    engine::Ref<engine::BoxCollider> box;
};
