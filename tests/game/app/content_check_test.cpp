// The content checker against the real resource folder, and against small broken folders to
// show it notices what the game would trip over.
#include "game/app/content_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/asset_database.h"
#include "engine/world.h"

namespace {

namespace fs = std::filesystem;
using game::ContentProblem;

// Runs game::CheckContent over the asset folders in force and compares the problems it returns,
// path by path, with the expected messages. The asset database is global, so the fixtures reset
// its folders before and after a test; the broken-content fixture then points it at a temporary
// folder that the test fills with small JSON files. A test must write its files first and ask for
// messages afterwards. Expected lists are compared whole, so an extra, lost or reordered message
// fails as well.
std::string Describe(const std::vector<ContentProblem>& problems) {
    std::string text;
    for (const ContentProblem& p : problems) text += "\n  " + p.path + ": " + p.message;
    return text;
}

class ContentCheckTest : public ::testing::Test {
protected:
    // Runs before a derived fixture's constructor, so a folder set there stays in force for the
    // test.
    ContentCheckTest() { engine::Assets().ResetFolders(); }
    ~ContentCheckTest() override { engine::Assets().ResetFolders(); }

    engine::World world;
};

// Sounds come from the build's overlay folder (the build always makes them), the rest is
// authored; nothing the game asks for may be missing or fail to load.
TEST_F(ContentCheckTest, TheShippedContentIsCompleteAndLoads) {
    // Uses the default folders the fixture has just restored; on failure Describe lists the
    // problems one per line, so a single run shows them together.
    const std::vector<ContentProblem> problems = game::CheckContent();
    EXPECT_TRUE(problems.empty()) << Describe(problems);
}

// Replaces the real resource folder with an empty one per test. What a test does not write is
// absent, so CheckContent reports far more than the case at hand and MessagesFor has to pick out
// the path in question.
class BrokenContentTest : public ContentCheckTest {
protected:
    BrokenContentTest() {
        // The test's name is part of the folder name, which keeps tests of this fixture out of
        // each other's files. googletest has already set the current test info when it constructs
        // the fixture.
        dir = fs::temp_directory_path() /
              ("tideline_content_check_" +
               std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier run may have left if it ended before its destructor; a stale file
        // would otherwise count as content and change the messages.
        fs::remove_all(dir);
        engine::Assets().UseFolders({dir});
    }
    ~BrokenContentTest() override {
        // Lets go of the temporary folder before deleting it, so the global database does not keep
        // pointing at a folder that is gone.
        engine::Assets().ResetFolders();
        fs::remove_all(dir);
    }
    // Takes the asset path as the game writes it, without an extension: "Skybox/SkyBoxSunny"
    // becomes Skybox/SkyBoxSunny.json under the test's folder, with parent folders made as needed.
    void Write(const std::string& path, const std::string& json) {
        const fs::path file = dir / (path + ".json");
        fs::create_directories(file.parent_path());
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a check reads it.
        std::ofstream(file) << json;
    }
    // Runs the whole check again on each call and keeps the messages whose path matches exactly,
    // in the order they were reported. An empty result means the check found nothing wrong with
    // that path.
    std::vector<std::string> MessagesFor(const std::string& path) {
        std::vector<std::string> out;
        for (const ContentProblem& p : game::CheckContent())
            if (p.path == path) out.push_back(p.message);
        return out;
    }
    fs::path dir;
};

// Broken in three ways: it has no Dive parameter, declares Lose as a bool where a trigger is
// wanted, and fires IntoPoolSplash but no SwimmingSplash.
constexpr const char* PLAYER_CONTROLLER_WITHOUT_DIVE = R"({
  "kind": "controller",
  "parameters": [
    {"name": "Idle", "type": "bool"}, {"name": "IsRight", "type": "bool"},
    {"name": "Play", "type": "bool"}, {"name": "Jump", "type": "bool"},
    {"name": "Swim", "type": "trigger"}, {"name": "ReDive", "type": "trigger"},
    {"name": "Lose", "type": "bool"}
  ],
  "states": [
    {"name": "Idle"}, {"name": "Idle_Pool", "events": [{"time": 0, "method": "IntoPoolSplash"}]},
    {"name": "JumpPrep"}
  ]
})";

// Points at the broken controller, so the controller's faults are reported under the character's
// path. It also lacks HandR and a CapsuleCollider.
constexpr const char* CHARACTER = R"({
  "kind": "template", "name": "Swimmer",
  "components": [{"type": "Animator", "fields": {"controllerPath": "Animations/Broken"}}],
  "children": [{"name": "Body"}, {"name": "Head"}, {"name": "HandL"}]
})";

TEST_F(BrokenContentTest, ReportsWhatTheGameWouldMiss) {
    Write("Animations/Broken", PLAYER_CONTROLLER_WITHOUT_DIVE);
    Write("Prefabs/Character/Character1", CHARACTER);
    // Loads as a material but with the wrong shader, so it is reported for its shader and not as
    // missing.
    Write("Skybox/SkyBoxSunny", R"({"kind": "material", "shader": "lit"})");
    // One bad reference gives two messages: the material does not load, and so the template has no
    // MeshRenderer with a water material either.
    Write("Prefabs/Water/PoolEasy", R"({"kind": "template", "name": "Water",
      "components": [{"type": "MeshRenderer", "fields": {"material": "Materials/Nowhere"}}]})");
    Write("Prefabs/Enemies/Enemy1", R"({"kind": "template", "name": "Rival"})");
    // The unknown key keeps the template from loading, so it is reported both as not loading and
    // as missing. SkyBoxNight below has no file at all and gets "missing" alone.
    Write("Particles/Hit", R"({"kind": "template", "name": "Hit", "bogus": 1})");
    Write("Particles/Perfect_Jump", R"({"kind": "template", "name": "Perfect_Jump",
      "components": [{"type": "TextMesh", "fields": {"text": "PERFECT!"}}]})");

    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {"Prefabs/Character/Character1",
         {"controller \"Animations/Broken\" has no parameter \"Dive\"",
          "controller \"Animations/Broken\" parameter \"Lose\" should be a trigger",
          "controller \"Animations/Broken\" fires no \"SwimmingSplash\" event",
          "has no object \"HandR\"", "has no CapsuleCollider"}},
        {"Skybox/SkyBoxSunny", {"expected a material with shader \"sky\""}},
        {"Prefabs/Water/PoolEasy",
         {"Water: material \"Materials/Nowhere\" does not load",
          "expected a MeshRenderer with a water material"}},
        {"Prefabs/Enemies/Enemy1",
         {"has no Animator",
          "is tagged \"Untagged\"; the finish line knows a rival only by \"Enemy\"",
          "expected a Rigidbody and a CapsuleCollider on its root",
          "has no EnemyMovement on its root"}},
        {"Particles/Hit", {"does not load (the log says why)", "missing"}},
        {"Particles/Perfect_Jump", {"expected a screen element (a RectLayout on its root)"}},
        {"Skybox/SkyBoxNight", {"missing"}},
    };
    // The path goes into the failure text because the lists alone do not say which asset they
    // belong to.
    for (const auto& [path, expected] : cases) EXPECT_EQ(MessagesFor(path), expected) << path;
}

// A swimmer whose controller leaves out what a run shows and hides, and whose alert sign
// would never hide itself.
TEST_F(BrokenContentTest, ReportsASwimmerWithoutItsRunObjectsOrASignThatStaysUp) {
    // The sign's animation fires Hide, but the check looks for Disable by name, so this event does
    // not count.
    Write("Animations/Sign", R"({"kind": "controller",
      "states": [{"name": "Pop", "events": [{"time": 1, "method": "Hide"}]}]})");
    // Leaves out bubbleLoss and names two objects in skyTrail where three are expected. The other
    // MoveTap fields name children that exist and so draw no message, even though Trail is used
    // several times.
    Write("Prefabs/Character/Character1", R"({
      "kind": "template", "name": "Swimmer",
      "components": [{"type": "MoveTap", "fields": {"alert": "Sign", "comboTrail": "Trail",
                      "chargeJump": "Trail", "characterSkin": "Body",
                      "skyTrail": ["Trail", "Trail"]}}],
      "children": [
        {"name": "Body", "components": [{"type": "MeshRenderer"}]},
        {"name": "Trail"},
        {"name": "Sign",
         "components": [{"type": "Animator", "fields": {"controllerPath": "Animations/Sign"}}]}
      ]
    })");
    // This swimmer also lacks a HandR and a CapsuleCollider, which the test above covers; keeping
    // only messages that start with MoveTap or Sign leaves those out.
    std::vector<std::string> about;
    for (const std::string& message : MessagesFor("Prefabs/Character/Character1"))
        if (message.starts_with("MoveTap") || message.starts_with("Sign")) about.push_back(message);
    EXPECT_EQ(about, (std::vector<std::string>{
                         "MoveTap.bubbleLoss names no object",
                         "MoveTap.skyTrail does not name 3 objects",
                         "Sign: has no AlertScriptHolder",
                         "Sign: controller \"Animations/Sign\" fires no \"Disable\" event",
                     }));
}

// A game scene missing a manager's object, the save data beside the session, the main camera
// and a canvas for the screens.
TEST_F(BrokenContentTest, ReportsAGameSceneTheBootWouldTripOver) {
    // The object named Canvas carries no Canvas component, and the camera has the component but no
    // MainCamera tag: finding an object by name or component alone is not enough. StageManager is
    // left out entirely.
    Write("Scenes/Game", R"({"kind": "template", "name": "Game", "children": [
      {"name": "Camera", "components": [{"type": "Camera"}]},
      {"name": "Light", "components": [{"type": "Light"}]},
      {"name": "Canvas"},
      {"name": "GameManager", "components": [{"type": "GameManager"}]},
      {"name": "ResourceManager"}, {"name": "ParticleManager"}, {"name": "AudioManager"},
      {"name": "SDKController"}, {"name": "LocalNotificationManager"},
      {"name": "UIManager", "components": [{"type": "UIManager", "fields": {"canvas": "Canvas"}}]}
    ]})");
    // The missing Canvas component shows up twice, once for the object itself and once for the
    // UIManager field that refers to it.
    EXPECT_EQ(
        MessagesFor("Scenes/Game"),
        (std::vector<std::string>{"GameManager has no SaveData", "has no object \"StageManager\"",
                                  "Canvas has no Canvas", "has no Camera tagged \"MainCamera\"",
                                  "UIManager.canvas names no object with a Canvas"}));
}

// The course templates stages copy in: a hazard the swimmer would pass through, not die on or
// die on for the wrong reason, a shark the traps could not play, a gem whose box or sparkle the
// gem's start would change or that nothing collects; and a hazard copied into a stage.
TEST_F(BrokenContentTest, ReportsCourseTemplatesStagesCouldNotUse) {
    // With no tag given it counts as "Untagged", and its box is not a trigger, so two messages are
    // due. Its obstacleType 1 is the anchor's own and passes.
    Write("Prefabs/Obstacles/Anchor", R"({"kind": "template", "name": "Anchor",
      "components": [{"type": "BoxCollider", "fields": {"size": [0.5, 1, 0.3]}},
        {"type": "Danger", "fields": {"obstacleType": 1}}]})");
    // The trigger box sits on the child Hull; the check wants it on the root, so the tag and
    // obstacleType being right does not help.
    Write("Prefabs/Obstacles/Boat", R"({"kind": "template", "name": "Boat", "tag": "Danger",
      "components": [{"type": "Danger", "fields": {"obstacleType": 5}}],
      "children": [{"name": "Hull", "components": [
        {"type": "BoxCollider", "fields": {"isTrigger": true, "size": [1, 0.5, 3]}}]}]})");
    // A height of 0 leaves the box without volume (0.8 x 0 x 0.8), though it is a trigger on the
    // root. The Obstacles tag is accepted just as Danger is.
    Write("Prefabs/Obstacles/Buoy", R"({"kind": "template", "name": "Buoy", "tag": "Obstacles",
      "components": [
        {"type": "BoxCollider", "fields": {"isTrigger": true, "size": [0.8, 0, 0.8]}},
        {"type": "Danger", "fields": {"obstacleType": 3}}]})");
    // The well-formed hazard of the set: tag, trigger box and obstacleType all fit, so its
    // expected list is empty. It shows that the check does not complain about hazards as such.
    Write("Prefabs/Obstacles/JetSki", R"({"kind": "template", "name": "JetSki", "tag": "Danger",
      "components": [
        {"type": "BoxCollider", "fields": {"isTrigger": true, "size": [0.8, 1, 2]}},
        {"type": "Danger", "fields": {"obstacleType": 5}}]})");
    // Would lose with the anchor's reason.
    Write("Prefabs/Obstacles/Diver", R"({"kind": "template", "name": "Diver", "tag": "Danger",
      "components": [
        {"type": "BoxCollider", "fields": {"isTrigger": true, "size": [0.5, 0.4, 2.3]}},
        {"type": "Danger", "fields": {"obstacleType": 1}}]})");
    // A stage's own copy of a hazard, untagged and without its box.
    Write("Prefabs/Stage/Stage1", R"({"kind": "template", "name": "Stage1",
      "children": [{"name": "Rock", "components": [{"type": "Danger"}]}]})");
    // Has the movement state but not the jump state, so only Armature_Shark_jump is reported.
    Write("Animations/SharkBroken", R"({"kind": "controller",
      "states": [{"name": "Armature_shark_movement"}]})");
    Write("Prefabs/Obstacles/Shark", R"({"kind": "template", "name": "Shark", "tag": "Danger",
      "components": [
        {"type": "BoxCollider", "fields": {"isTrigger": true, "size": [0.6, 0.5, 2.3]}},
        {"type": "Animator", "fields": {"controllerPath": "Animations/SharkBroken"}}]})");
    // The box gives no size, so it does not have the expected sides of 0.4; the sparkle child
    // brings particles the gem would add itself, and the root has no Gem.
    Write("Prefabs/Gem/Gem", R"({"kind": "template", "name": "Gem",
      "components": [{"type": "BoxCollider", "fields": {"isTrigger": true}}],
      "children": [{"name": "sparkle", "components": [{"type": "ParticleSystem"}]}]})");
    // A facing of 1 is not the flat one the marker needs to lie on the water.
    Write("Prefabs/Obstacles/LandingMarker", R"({"kind": "template", "name": "LandingMarker",
      "components": [{"type": "SpriteRenderer", "fields": {"facing": 1}}]})");

    // Messages about a nested object start with its name, as with "Rock: "; those about the
    // template's root or its references do not.
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {"Prefabs/Obstacles/Anchor",
         {"is tagged \"Untagged\"; the swimmer dies only on \"Danger\" or \"Obstacles\"",
          "expected a trigger BoxCollider on its root"}},
        {"Prefabs/Obstacles/Boat", {"expected a trigger BoxCollider on its root"}},
        {"Prefabs/Obstacles/Buoy", {"has a trigger box with no volume"}},
        {"Prefabs/Obstacles/JetSki", {}},
        {"Prefabs/Obstacles/Diver", {"Danger's obstacleType is ANCHOR, expected SWIMMER"}},
        {"Prefabs/Obstacles/Shark",
         {"controller \"Animations/SharkBroken\" has no state \"Armature_Shark_jump\"",
          "has no Danger on its root"}},
        {"Prefabs/Gem/Gem",
         {"expected its box centred on the root with sides of 0.4, as the gem sets it when it "
          "starts",
          "carries particles; the gem adds its sparkle when it starts", "has no Gem on its root"}},
        {"Prefabs/Stage/Stage1",
         {"Rock: Danger on an object tagged \"Untagged\"; the swimmer dies only on \"Danger\" or "
          "\"Obstacles\"",
          "Rock: Danger without a BoxCollider beside it", "has no StageData on its root"}},
        {"Prefabs/Obstacles/LandingMarker",
         {"expected a flat SpriteRenderer (it lies on the water)"}},
    };
    for (const auto& [path, expected] : cases) EXPECT_EQ(MessagesFor(path), expected) << path;
}

// Stages the stage manager would gather wrongly: a missing group, a gem that is never taken, a
// trap group child that is no trap, a trap that plays nothing, hazards without their kind.
TEST_F(BrokenContentTest, ReportsStagesWithoutTheirGroupsTrapsOrHazardKinds) {
    // Gem1 has its Gem and box and passes; Pebble sits in the gem group without a Gem. With no
    // trapParent named, the missing group itself is reported.
    Write("Prefabs/Stage/Stage2", R"({"kind": "template", "name": "Stage2",
      "components": [{"type": "StageData", "fields": {"gemParent": "Gems"}}],
      "children": [{"name": "Gems", "children": [
        {"name": "Gem1", "components": [{"type": "Gem"}, {"type": "BoxCollider"}]},
        {"name": "Pebble"}]}]})");
    // Trap1 and its anchor are the sound pair and draw no message. Trap2's type 6 is SHARK2, which
    // plays nothing; Sign has no Traps, yet the Rock below it is still checked; Ghost has a Danger
    // that leaves its obstacleType unset.
    Write("Prefabs/Stage/Stage3", R"({"kind": "template", "name": "Stage3",
      "components": [{"type": "StageData",
        "fields": {"gemParent": "Gems", "trapParent": "Traps", "stageDiff": 2}}],
      "children": [{"name": "Gems"}, {"name": "Traps", "children": [
        {"name": "Trap1", "components": [{"type": "Traps", "fields": {"trapType": 0}}],
         "children": [{"name": "Anchor", "tag": "Danger", "components": [
           {"type": "BoxCollider"}, {"type": "Danger", "fields": {"obstacleType": 1}}]}]},
        {"name": "Trap2", "components": [{"type": "Traps", "fields": {"trapType": 6}}]},
        {"name": "Sign", "children": [{"name": "Rock", "tag": "Obstacles"}]},
        {"name": "Trap4", "components": [{"type": "Traps"}], "children": [
          {"name": "Ghost", "tag": "Danger", "components": [
            {"type": "BoxCollider"}, {"type": "Danger"}]}]}]}]})");

    // Stage4 is not written, so it shows that an absent stage is reported under its own path.
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {"Prefabs/Stage/Stage2", {"StageData names no trapParent", "gem \"Pebble\" has no Gem"}},
        {"Prefabs/Stage/Stage3",
         {"trap \"Trap2\" is a SHARK2, which plays nothing", "trap \"Sign\" has no Traps",
          "hazard \"Rock\" is tagged \"Obstacles\" but has no Danger",
          "hazard \"Ghost\" reports no obstacle kind"}},
        {"Prefabs/Stage/Stage4", {"missing"}},
    };
    for (const auto& [path, expected] : cases) EXPECT_EQ(MessagesFor(path), expected) << path;
}

// An environment as the game needs it, with the finish at `finishX` and a trigger box of
// `boxSize` (z across the lanes) around it.
std::string Environment(double finishX, const char* boxSize) {
    // Splices the two values into otherwise fixed JSON. The box centre is relative to the finish
    // object: 0.21 + 0.79 puts it at height 1, and at z = 2. A boxSize of [1, 8, 8] therefore
    // spans heights -3 to 5 and z from -2 to 6.
    return std::string(R"({"kind": "template", "name": "Course",
      "components": [{"type": "Environment", "fields": {"stageText": "Board",
        "playerSpawn": "Spawn", "finishLine": "Finish", "lighting": "Lamps"}}],
      "children": [
        {"name": "Spawn", "position": [0, 0.21, 0]},
        {"name": "Finish", "position": [)") +
           std::to_string(finishX) + R"(, 0.21, 0],
         "components": [{"type": "FinishLine"}, {"type": "BoxCollider", "fields": {
           "isTrigger": true, "center": [0, 0.79, 2], "size": )" +
           boxSize + R"(}}]},
        {"name": "Board", "components": [{"type": "TextMesh"}]},
        {"name": "Lamps"}]})";
}

TEST_F(BrokenContentTest, EnvironmentsNeedTheirCourseBoardAndFinishTrigger) {
    const std::string folder = "Prefabs/Environment/";
    // The reference course: it has no problems of its own, and the second variant is measured
    // against its finish.
    Write(folder + "EnvironmentPoolEasy1", Environment(-200, "[1, 8, 8]"));
    // Variants of one zone and difficulty share the course.
    Write(folder + "EnvironmentPoolEasy2", Environment(-210, "[1, 8, 8]"));
    // Without an Environment on the root there are no fields to follow, so one message is expected
    // and not one per missing object.
    Write(folder + "EnvironmentPoolEasy3", R"({"kind": "template", "name": "Course"})");
    // The Finish object exists, but has no FinishLine and its box is not a trigger. The absent
    // lighting draws no message, unlike the absent stageText.
    Write(folder + "EnvironmentRiverHard2", R"({"kind": "template", "name": "Course",
      "components": [{"type": "Environment", "fields": {"playerSpawn": "Spawn",
        "finishLine": "Finish"}}],
      "children": [{"name": "Spawn"}, {"name": "Finish", "position": [-300, 0, 0],
        "components": [{"type": "BoxCollider", "fields": {"size": [1, 8, 8]}}]}]})");
    // Wide enough for a duel, too narrow for six swimmers; too shallow for a diving swimmer.
    Write(folder + "EnvironmentOceanEasy6People1", Environment(-240, "[1, 8, 1.5]"));
    // A box 2 high centred at height 1 spans 0 to 2, so a racer at -1.45 passes below it. In the
    // case before, a depth of 1.5 around z = 2 spans 1.25 to 2.75 and misses z = -0.7.
    Write(folder + "EnvironmentOceanEasy1", Environment(-240, "[1, 2, 8]"));

    // The names leave out the folder, which is added when the messages are fetched. The
    // coordinates in the texts are world positions, so changing the finish or the box above
    // changes them too.
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {"EnvironmentPoolEasy1", {}},
        {"EnvironmentPoolEasy2",
         {"finishLine is at (-210, 0.21, 0), EnvironmentPoolEasy1's at (-200, 0.21, 0): variants "
          "must share the course"}},
        {"EnvironmentPoolEasy3", {"has no Environment on its root"}},
        {"EnvironmentRiverHard2",
         {"Environment names no stageText", "the finishLine object has no FinishLine",
          "the finishLine object has no trigger BoxCollider"}},
        {"EnvironmentOceanEasy6People1",
         {"the finish trigger misses a racer at (-240, -1.45, -0.7)"}},
        {"EnvironmentOceanEasy1", {"the finish trigger misses a racer at (-240, -1.45, -0.35)"}},
        {"EnvironmentOceanEasy2", {"missing"}},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(MessagesFor(folder + name), expected) << name;
}

// The file is a valid material that loads, so the kind is what gets reported, and neither
// "missing" nor a load failure is expected beside it.
TEST_F(BrokenContentTest, AnAssetOfAnotherKindCountsAsWrong) {
    Write("Prefabs/Water/Hard", R"({"kind": "material", "shader": "water"})");
    EXPECT_EQ(MessagesFor("Prefabs/Water/Hard"),
              std::vector<std::string>{"is a material, expected a template"});
}

}  // namespace
