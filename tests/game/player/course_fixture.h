// A booted game showing one of the course fixture stages in its shipped environment, with the
// playing swimmer moved along its lane by hand, as its strokes would move it: the swimmer's
// kinematic body sweeps through every trigger on the way.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/physics/rigidbody.h"
#include "engine/platform/vibration.h"
#include "swim_fixture.h"

namespace coursetest {

// The stages of tests/game/player/fixtures/course: 1 one trap of every kind along the lane
// (duration 1 s, the jumping shark's 1.2 s), 2 and 5 nothing, 3 four gems.
inline std::filesystem::path CourseFixtures() {
    return testenv::Fixture("game/player/fixtures/course/content");
}

// How far the body moves each frame: 6 units a second, about a good stroke's pace.
constexpr float STEP = 0.2f;

class CourseTest : public swimtest::SwimTest {
protected:
    explicit CourseTest(int stage) : stage_(stage) {
        std::vector<std::filesystem::path> folders = swimtest::Folders();
        folders.insert(folders.begin() + 1, CourseFixtures());
        engine::Assets().UseFolders(std::move(folders));
        engine::Prefs().SetInt("Stage", stage);
        keepStages = true;
    }

    void SetUp() override {
        SwimTest::SetUp();
        if (HasFatalFailure()) return;
        body = swimmer->GetComponent<engine::Rigidbody>();
        ASSERT_NE(body, nullptr);
        Restart();
        stageRoot = game.stages->_stage[game.stages->GetLatestStage()].Get();
        ASSERT_NE(stageRoot, nullptr);
        ASSERT_TRUE(stageRoot->ActiveSelf());
    }

    // The session's reset and the swimmer back at the start, put there without sweeping the
    // course on the way.
    void Restart() {
        PrepareStage(stage_);
        body->Teleport(Where());
    }

    // The run in play, as the start jump leaves it.
    void Play() { StartRun(); }

    // Puts the swimmer at (x, surface, its lane) without passing through anything between.
    void PlaceAt(float x) {
        body->Teleport(engine::Vec3(x, MoveTap::SURFACE_Y, Where().z));
        world.Step();
    }
    // Moves the swimmer along -x, STEP a frame, until `done` holds or it reaches `x`; the frame
    // in which `done` first holds is the last one run. Whether `done` holds.
    bool SwimUntil(float x, const std::function<bool()>& done) {
        while (!done() && Where().x > x) {
            const engine::Vec3 at = Where();
            swimmer->transform.SetPosition(engine::Vec3(std::max(x, at.x - STEP), at.y, at.z));
            world.Step();
        }
        return done();
    }
    void SwimTo(float x) {
        SwimUntil(x, [] { return false; });
    }
    // From `from` to `to` along the lane.
    void Swim(float from, float to) {
        PlaceAt(from);
        SwimTo(to);
    }
    void Seconds(float seconds) { world.Steps(static_cast<int>(seconds * 30.0f + 0.5f)); }

    engine::GameObject* Find(const std::string& path) const {
        engine::Transform* at = &stageRoot->transform;
        size_t from = 0;
        while (at && from <= path.size()) {
            const size_t slash = path.find('/', from);
            const std::string name = path.substr(from, slash - from);
            engine::Transform* next = nullptr;
            for (engine::Transform* child : at->Children())
                if (child->Owner().Name() == name) next = child;
            at = next;
            if (slash == std::string::npos) break;
            from = slash + 1;
        }
        EXPECT_NE(at, nullptr) << path;
        return at ? &at->Owner() : nullptr;
    }

    std::vector<int> Vibrations() {
        auto* recording =
            dynamic_cast<engine::RecordingVibration*>(&engine::Platform().vibration.Backend());
        return recording ? recording->Calls() : std::vector<int>{};
    }
    // Names of the effects now under the world's particle parent.
    std::vector<std::string> Effects() const {
        std::vector<std::string> names;
        for (const engine::Transform* child : game.resources->particleParent->transform.Children())
            names.push_back(child->Owner().Name());
        return names;
    }
    const engine::GameObject* Effect(const std::string& name) const {
        for (const engine::Transform* child : game.resources->particleParent->transform.Children())
            if (child->Owner().Name() == name) return &child->Owner();
        return nullptr;
    }

    engine::Rigidbody* body = nullptr;
    engine::GameObject* stageRoot = nullptr;

private:
    int stage_;
};

}  // namespace coursetest
