// What the view tool can show besides its subject, as given on the command line: other content
// (a water surface, a sky), a fixed camera, the sun and fog, so a course can be looked at the way
// a race sees it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace frontend {

// The texts of the command line's options.
struct ViewExtras {
    // Content paths: a template (as authored, or at "PATH@x,y,z[,yaw]"), or a sky material.
    std::vector<std::string> with;
    std::string camera;  // "x,y,z,pitch,yaw,roll[,fov]"
    std::string light;   // "#rrggbb,pitch,yaw,roll"
    std::string fog;     // "#rrggbb,density"
    // Put the viewed template on pool water at the game's water line (hazards, gems and stages
    // ride there).
    bool onWater = false;
};

struct ViewCamera {
    engine::Vec3 position{0.0f};
    engine::Vec3 euler{0.0f};  // degrees
    float fieldOfView = 60.0f;
};

struct ViewSun {
    engine::Color color;
    engine::Vec3 euler{0.0f};
};

struct ViewFog {
    engine::Color color;
    float density = 0.02f;
};

// A template shown beside the subject, where its text put it.
struct ViewBeside {
    std::string path;
    std::optional<engine::Vec3> position;
    float yaw = 0.0f;
};

struct ViewSetup {
    std::vector<ViewBeside> beside;
    std::optional<ViewCamera> camera;
    std::optional<ViewSun> sun;
    std::optional<ViewFog> fog;
};

// Null on a malformed text, with `error` naming the option and what it expects.
std::optional<ViewSetup> ParseViewExtras(const ViewExtras& extras, std::string& error);

}  // namespace frontend
