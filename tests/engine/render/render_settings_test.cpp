// Fog of the scene-wide render settings.
#include "engine/render/render_settings.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Checks the fog factor, which falls from 1 for a clear view to 0 for full fog, in the default,
// exponential and linear modes in turn on one settings object.
TEST(RenderSettingsTest, FogThickensWithDistanceInEachMode) {
    engine::RenderSettings settings;
    EXPECT_EQ(settings.FogFactor(1000), 1);  // fog off
    settings.fog = true;
    // At distance 50 the product with the density is 1, hence exp(-1).
    settings.fogDensity = 0.02f;
    EXPECT_FLOAT_EQ(settings.FogFactor(0), 1);
    EXPECT_NEAR(settings.FogFactor(50), std::exp(-1.0f), 1e-6f);
    EXPECT_LT(settings.FogFactor(100), settings.FogFactor(50));
    settings.fogMode = engine::RenderSettings::FogMode::EXPONENTIAL;
    EXPECT_NEAR(settings.FogFactor(50), std::exp(-1.0f), 1e-6f);
    EXPECT_NEAR(settings.FogFactor(100), std::exp(-2.0f), 1e-6f);
    settings.fogMode = engine::RenderSettings::FogMode::LINEAR;
    settings.fogStart = 10;
    settings.fogEnd = 30;
    EXPECT_FLOAT_EQ(settings.FogFactor(5), 1);
    // Halfway from 10 to 30: (30 - 20) / 20 = 0.5. Outside that range the factor is held at 1 or
    // 0.
    EXPECT_FLOAT_EQ(settings.FogFactor(20), 0.5f);
    EXPECT_FLOAT_EQ(settings.FogFactor(40), 0);
}

}  // namespace
