// Checks the authored content: every listed asset loads, and the assets the game asks for by
// path exist with the kind and the parts (animator parameters, states, events) it relies on.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace game {

struct ContentProblem {
    std::string path;
    std::string message;
};

// What the game expects at a path, beyond the asset's kind.
enum class ContentRole {
    SKY,        // material with the sky shader
    WATER,      // template drawing a water-shader surface
    CHARACTER,  // template with the player's animator, hand bones and collider
    RIVAL,      // template with the rival animator
    SOUND,      // clip
    PARTICLE,   // template
    PRAISE,     // template whose root is a screen element: the gameplay overlay parents it
    SCENE,      // the game scene: the managers on their named objects, camera, light, canvas
    HAZARD,     // course template whose root is a trigger box tagged "Danger" or "Obstacles"
    SHARK,      // a hazard with the shark's animator states
    GEM,        // course template with the gem's trigger box on its root and no particles
    MARKER,     // course template with a sprite lying flat on the water
    PROP,       // course template
    SCREEN,     // screen template: its controller on a screen-element root, its animation states
    // Templates with an Environment descriptor on the root: start, finish with a trigger box
    // spanning the format's lanes, stage board; variants of one zone and difficulty share the
    // start and the finish.
    ENVIRONMENT,              // solo and duel races
    SIX_SWIMMER_ENVIRONMENT,  // six-swimmer races
    // A stage template: StageData on the root naming its gem and trap groups; every child of
    // the trap group a trap volume, every gem a Gem, every hazard its Danger and tag.
    STAGE,
};

struct RequiredContent {
    std::string path;
    ContentRole role;
};

// The message of a problem whose asset is absent (as opposed to present but wrong).
inline constexpr std::string_view MISSING = "missing";

// Every asset the game loads by a fixed path, and the course templates stages are built from.
std::span<const RequiredContent> RequiredContentList();

// Problems of one required asset (none when it passes).
std::vector<ContentProblem> CheckRequired(const RequiredContent& required);

// Loads everything the resource folder lists, then checks the required list; also reports
// material paths in templates that name no material. Empty when all is well.
std::vector<ContentProblem> CheckContent();

}  // namespace game
