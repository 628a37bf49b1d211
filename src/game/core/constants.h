// Read-only values shared by every subsystem: resource paths, sizes, the daily timer and the
// light of each weather.
#pragma once

#include <array>
#include <string_view>

#include "engine/core/math.h"

class Const {
public:
    Const() = delete;

    // Resource paths, relative to the resource folder. A path ending in "/" is a folder to which
    // a name is appended; one ending in a word takes a number (PLAYER_PATH + "3").
    static constexpr std::string_view RESOURCES_PATH = "Prefabs/";
    static constexpr std::string_view PLAYER_PATH = "Prefabs/Character/Character";
    static constexpr std::string_view ENEMY_PATH = "Prefabs/Enemies/Enemy";
    static constexpr std::string_view STAGE_PATH = "Prefabs/Stage/";
    static constexpr std::string_view ENVIRONMENT_PATH = "Prefabs/Environment/";
    static constexpr std::string_view PARTICLE_PATH = "Particles/";
    static constexpr std::string_view UI_PATH = "Prefabs/UI/";
    static constexpr std::string_view SFX_PATH = "Audio/SFX/";
    static constexpr std::string_view WEATHER_PATH = "Skybox/";

    static constexpr int MAX_ZONE = 3;  // also the bound of the weather cycle
    static constexpr int MAX_STAGE = 90;
    static constexpr int MAX_SKIN = 8;
    static constexpr int MAX_WEATHER = 5;
    static constexpr int MAX_ENVIRONMENT_VARIANT = 3;
    static constexpr int MAX_DIFFICULTY_POOL = 8;
    static constexpr int BONUS_STAGE_VARIANT = 10;
    static constexpr int TOTAL_DIFFICULTY = 3;
    static constexpr int TOTAL_SFX = 17;
    static constexpr int TOTAL_BGM = 1;
    static constexpr int DAILY_TIMER = 86400;  // seconds between two daily chests

    // Main light per weather, indexed by weather - 1. Only SUNNY, EVENING and NIGHT have rows.
    static constexpr std::array<engine::Vec3, 3> LIGHT_ROTATION = {
        engine::Vec3(71.827f, -139.333f, -118.756f),
        engine::Vec3(36.363f, -192.746f, -194.131f),
        engine::Vec3(68.886f, -224.813f, -207.367f),
    };
    static constexpr std::array<engine::Color, 3> LIGHT_COLOR = {
        engine::Color::FromBytes(255, 244, 214, 255),
        engine::Color::FromBytes(254, 180, 123, 255),
        engine::Color::FromBytes(0, 51, 103, 255),
    };
};
