// The game's enumerations. Their values are stored and passed between subsystems, so they are
// part of the interface: never renumber a member.
#pragma once

#include <cstdint>

namespace Enums {

enum class ZONE : int32_t { POOL = 1, OCEAN = 2, RIVER = 3 };

enum class WEATHER : int32_t { NONE = 0, SUNNY = 1, EVENING = 2, NIGHT = 3, RAIN = 4, FOG = 5 };

enum class DIFFICULTY : int32_t { EASY = 0, NORMAL = 1, HARD = 2 };

enum class ENEMY_DIFF : int32_t {
    DEFAULT = 0,
    EASY = 1,
    EASY_NORMAL = 2,
    NORMAL = 3,
    NORMAL_HARD = 4,
    HARD = 5
};

// What ended a run (NONE for a won run).
enum class OBSTACLE : int32_t {
    NONE = 0,
    ANCHOR = 1,
    SHARK = 2,
    BUOY = 3,
    SWIMMER = 4,
    BOAT = 5,
    RACE = 6
};

enum class TRAPS : int32_t {
    JUMP = 0,
    DIVE = 1,
    CHASE = 2,
    FLOAT = 3,
    SHARK = 4,
    SHARK_CHASE = 5,
    SHARK2 = 6
};

enum class UISTATE : int32_t {
    MENU = 0,
    INGAME = 1,
    LEAVE = 2,
    SKIN_SELECTION = 3,
    WIN = 4,
    LOSE = 5,
    DAILY = 6,
    PAUSE = 7
};

// Sound effect slots. 16 is unused on purpose: COMBO is 17.
enum class SFX : int32_t {
    CLICK = 0,
    DANGER = 1,
    DIVE = 2,
    GEM = 3,
    HIT = 4,
    LOSE = 5,
    SWIM = 6,
    SWIM_FAST = 7,
    THROW = 8,
    WIN = 9,
    BUBBLE = 10,
    COMBO_BREAK = 11,
    JUMP = 12,
    JUMPCHEER0 = 13,
    JUMPCHEER1 = 14,
    JUMPPREP = 15,
    COMBO = 17
};

enum class BGM : int32_t { BGM = 0 };

// The axis along which the follow camera and the swimmer's forward moves run.
enum class CamMode : int32_t { AxisZPlus = 0, AxisZMinus = 1, AxisXPlus = 2, AxisXMinus = 3 };

// 0-based index of a zone (POOL is 0).
constexpr int ZoneIndex(ZONE zone) { return static_cast<int>(zone) - 1; }
// 0-based index of a weather (SUNNY is 0).
constexpr int WeatherIndex(WEATHER weather) { return static_cast<int>(weather) - 1; }

}  // namespace Enums
