// Keeps its object on the world z axis, half-way in z between two points.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/type_registry.h"

class MidPoint : public engine::Component {
    TL_COMPONENT(MidPoint)
public:
    engine::Ref<engine::GameObject> pointA;
    engine::Ref<engine::GameObject> pointB;

    // After every per-frame step, so points moved in Update that frame are followed at once.
    // The object's own x and y are not kept: they become 0.
    void LateUpdate() override;

    static void Reflect(engine::TypeBuilder<MidPoint>& t) {
        t.Field("pointA", &MidPoint::pointA).Field("pointB", &MidPoint::pointB);
    }
};
