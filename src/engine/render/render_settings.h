// Scene-wide look of a frame: fog, ambient light, the sky and the sun; one per World.
#pragma once

#include <algorithm>
#include <cmath>

#include "engine/core/math.h"
#include "engine/render/material_slot.h"
#include "engine/scene/object.h"

namespace engine {

class Light;

struct RenderSettings {
    enum class FogMode { LINEAR = 0, EXPONENTIAL = 1, EXPONENTIAL_SQUARED = 2 };

    bool fog = false;
    Color fogColor = Color::FromBytes(150, 190, 215);
    float fogDensity = 0.01f;
    FogMode fogMode = FogMode::EXPONENTIAL_SQUARED;
    float fogStart = 0.0f;  // LINEAR only
    float fogEnd = 300.0f;  // LINEAR only
    Color ambientColor = Color::FromBytes(110, 120, 135);
    MaterialSlot skybox;  // a "sky" material, drawn by cameras that clear to the skybox
    Ref<Light> sun;       // none: the first directional light

    // How much of a surface at `distance` stays visible: 1 clear .. 0 all fog colour.
    float FogFactor(float distance) const {
        if (!fog) return 1.0f;
        float f = 1.0f;
        switch (fogMode) {
            case FogMode::LINEAR:
                f = fogEnd > fogStart ? (fogEnd - distance) / (fogEnd - fogStart) : 1.0f;
                break;
            case FogMode::EXPONENTIAL:
                f = std::exp(-fogDensity * distance);
                break;
            case FogMode::EXPONENTIAL_SQUARED:
                f = std::exp(-(fogDensity * distance) * (fogDensity * distance));
                break;
        }
        return std::clamp(f, 0.0f, 1.0f);
    }
};

}  // namespace engine
