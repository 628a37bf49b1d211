// A light of the scene; the game lights its courses with one directional sun.
#pragma once

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"
#include "engine/scene/type_registry.h"

namespace engine {

enum class LightType { DIRECTIONAL = 0 };

class Light : public Component {
    TL_COMPONENT(Light)
public:
    LightType type = LightType::DIRECTIONAL;
    Color color = {1, 0.96f, 0.9f, 1};
    float intensity = 1.0f;

    static void Reflect(TypeBuilder<Light>& t) {
        t.Field("type", &Light::type)
            .Field("color", &Light::color)
            .Field("intensity", &Light::intensity);
    }

    // The way the light travels: its object's forward.
    Vec3 Direction() const { return transform->Forward(); }
};

}  // namespace engine
