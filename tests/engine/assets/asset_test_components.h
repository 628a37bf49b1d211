// Component types the asset tests build templates from (registered in asset_test_components.cpp).
#pragma once

#include <string>
#include <vector>

#include "engine/scene/type_registry.h"

namespace asset_test {

// Hooks append "<label>.<Hook>" here while a test points it at a list.
extern std::vector<std::string>* journal;

inline void Note(const std::string& label, const char* hook) {
    if (journal) journal->push_back(label + "." + hook);
}

class AssetTestMover : public engine::Component {
    TL_COMPONENT(AssetTestMover)
public:
    std::string label = "mover";
    float speed = 1.0f;
    int laps = 0;
    engine::Vec3 heading{0, 0, 1};
    void Awake() override { Note(label, "Awake"); }
    void OnEnable() override { Note(label, "OnEnable"); }
    void OnDisable() override { Note(label, "OnDisable"); }
    static void Reflect(engine::TypeBuilder<AssetTestMover>& t) {
        t.Field("label", &AssetTestMover::label)
            .Field("speed", &AssetTestMover::speed)
            .Field("laps", &AssetTestMover::laps)
            .Field("heading", &AssetTestMover::heading);
    }
};

class AssetTestLink : public engine::Component {
    TL_COMPONENT(AssetTestLink)
public:
    engine::Ref<engine::GameObject> target;
    engine::Ref<AssetTestMover> mover;
    std::vector<engine::Ref<engine::GameObject>> chain;
    // References must be in place before any hook of the copy runs.
    void Awake() override { Note(target ? "link" : "link-without-target", "Awake"); }
    static void Reflect(engine::TypeBuilder<AssetTestLink>& t) {
        t.Field("target", &AssetTestLink::target)
            .Field("mover", &AssetTestLink::mover)
            .Field("chain", &AssetTestLink::chain);
    }
};

}  // namespace asset_test
