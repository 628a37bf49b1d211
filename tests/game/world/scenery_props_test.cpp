// The scenery props as environment templates carry them: the night lighting with its buoys, the
// stage board, the ship lamp decided on activation and the mid-point that follows its points.
#include <gtest/gtest.h>

#include "game/core/enums.h"
#include "game/core/singleton_component.h"
#include "game/session/game_manager.h"

#include <memory>
#include <string>

#include "engine/assets/instantiate.h"
#include "engine/assets/template_parser.h"
#include "engine/world.h"
#include "game/world/buoy.h"
#include "game/world/cargo_ship_light.h"
#include "game/world/environment.h"
#include "game/world/mid_point.h"

namespace {

using engine::GameObject;

// Buoys A and B around an empty slot; every lamp starts off, so what EnableLight switches shows.
constexpr const char* ENVIRONMENT = R"({
  "kind": "template", "name": "Course",
  "components": [{"type": "Environment", "fields": {
    "stageText": "Board/Text", "playerSpawn": "PlayerSpawn", "finishLine": "FinishLine",
    "lighting": "Lighting", "buoy": ["BuoyA", null, "BuoyB"]}}],
  "children": [
    {"name": "PlayerSpawn"}, {"name": "FinishLine", "position": [-200, 0, 0]},
    {"name": "Board", "children": [{"name": "Text", "components": [{"type": "TextMesh"}]}]},
    {"name": "Lighting", "active": false},
    {"name": "BuoyA", "components": [{"type": "Buoy", "fields": {"light1": "BuoyA/Lamp1",
      "light2": "BuoyA/Lamp2"}}],
     "children": [{"name": "Lamp1", "active": false}, {"name": "Lamp2", "active": false}]},
    {"name": "BuoyB", "components": [{"type": "Buoy", "fields": {"light1": "BuoyB/Lamp1",
      "light2": "BuoyB/Lamp2"}}],
     "children": [{"name": "Lamp1", "active": false}, {"name": "Lamp2", "active": false}]}
  ]
})";

// Parses the template text and builds the object tree from it. A parse error is recorded as a
// non-fatal failure carrying the parser's message and gives null, so callers assert on the result
// before using it.
GameObject* Copy(const std::string& json) {
    std::string error;
    const auto t = engine::ParseTemplate(engine::Json::parse(json), error);
    EXPECT_TRUE(t) << error;
    return t ? engine::Instantiate(*t) : nullptr;
}

// The path is relative to root, with slashes between levels, as in "BuoyA/Lamp1". A path that
// leads nowhere gives null.
GameObject* Child(GameObject* root, const char* path) {
    engine::Transform* t = root->transform.Find(path);
    return t ? &t->Owner() : nullptr;
}

class EnvironmentPropsTest : public ::testing::Test {
protected:
    // A fatal assertion in SetUp keeps the test body from running, so the tests below use root and
    // environment without checking them again.
    void SetUp() override {
        root = Copy(ENVIRONMENT);
        ASSERT_NE(root, nullptr);
        environment = root->GetComponent<Environment>();
        ASSERT_NE(environment, nullptr);
    }
    // Reads the object's own flag, whatever its parents are set to. The path must exist, because
    // the result of Child is used unchecked.
    bool Lit(const char* path) { return Child(root, path)->ActiveSelf(); }

    // Declared first, so the world is there before SetUp instantiates anything. The two pointers
    // below only observe what the template created; the fixture deletes neither.
    engine::World world;
    GameObject* root = nullptr;
    Environment* environment = nullptr;
};

TEST_F(EnvironmentPropsTest, TemplateFillsEveryReference) {
    EXPECT_EQ(environment->playerSpawn.Get(), Child(root, "PlayerSpawn"));
    EXPECT_EQ(environment->finishLine.Get(), Child(root, "FinishLine"));
    EXPECT_EQ(environment->stageText.Get(),
              Child(root, "Board/Text")->GetComponent<engine::TextMesh>());
    // The null in the template keeps its place: three slots with the middle one empty, not two
    // buoys closed up. The size is asserted first so that index 1 is valid.
    ASSERT_EQ(environment->buoy.size(), 3u);
    EXPECT_FALSE(environment->buoy[1]);
}

TEST_F(EnvironmentPropsTest, BoardShowsTheTextItIsGiven) {
    environment->ChangeStageText("Stage\n12");
    EXPECT_EQ(environment->stageText->text, "Stage\n12");
}

// The walk over the slots ends at the null in index 1, so BuoyB in index 2 is never reached. Its
// lamps start off, which is why they must still be off after EnableLight(true).
TEST_F(EnvironmentPropsTest, LightingSwitchesTheBuoysUpToTheFirstEmptySlot) {
    environment->EnableLight(true);
    EXPECT_TRUE(Lit("Lighting"));
    EXPECT_TRUE(Lit("BuoyA/Lamp1"));
    EXPECT_TRUE(Lit("BuoyA/Lamp2"));
    EXPECT_FALSE(Lit("BuoyB/Lamp1"));
    EXPECT_FALSE(Lit("BuoyB/Lamp2"));

    // Only what the first call lit can show a change here, so BuoyB is not looked at again.
    environment->EnableLight(false);
    EXPECT_FALSE(Lit("Lighting"));
    EXPECT_FALSE(Lit("BuoyA/Lamp1"));
    EXPECT_FALSE(Lit("BuoyA/Lamp2"));
}

// One lamp is on and the other off, so a switch in either direction would show: enabling would
// light Lamp2, disabling would put out Lamp1. Both must stay as they are for both values.
TEST_F(EnvironmentPropsTest, WithoutLightingTheBuoysKeepTheirLamps) {
    // Clears only the reference. The Lighting object stays in the tree, so its flag can still be
    // read below.
    environment->lighting.Reset();
    Child(root, "BuoyA/Lamp1")->SetActive(true);
    for (const bool enable : {true, false}) {
        environment->EnableLight(enable);
        EXPECT_TRUE(Lit("BuoyA/Lamp1")) << enable;
        EXPECT_FALSE(Lit("BuoyA/Lamp2")) << enable;
        EXPECT_FALSE(Lit("Lighting")) << enable;
    }
}

// light1 is left unset while light2 has a lamp, so the call has to get past the empty reference
// and still reach the second one. Off comes before on, so the final lit state can only come from
// the second call.
TEST(BuoyTest, UnsetLampsAreSkipped) {
    engine::World world;
    GameObject* lamp = world.scene.CreateObject("Lamp");
    auto* buoy = world.scene.CreateObject("Buoy")->AddComponent<Buoy>();
    buoy->light2 = lamp;
    buoy->EnableLight(false);
    EXPECT_FALSE(lamp->ActiveSelf());
    buoy->EnableLight(true);
    EXPECT_TRUE(lamp->ActiveSelf());
}

// The lamp is authored on; a ship shown on a day stage switches it off as it appears, and does
// not look again until it is shown anew.
// The lamp follows the session's weather each time the ship is shown, and only then: a ship
// shown on an evening stage stays dark when the weather turns to night while it stays shown.
TEST(CargoShipLightTest, LampIsDecidedEachTimeTheShipIsShown) {
    engine::World world;
    GameManager* session = world.scene.CreateObject("GameManager")->AddComponent<GameManager>();
    session->weather = static_cast<int>(Enums::WEATHER::EVENING);
    // The ship is authored inactive, so copying it does not yet show it. The session and its
    // weather are set up beforehand, ready for the first activation to read.
    GameObject* ship = Copy(R"({"kind": "template", "name": "Ship", "active": false,
      "components": [{"type": "CargoShipLight", "fields": {"shipLight": "Lamp"}}],
      "children": [{"name": "Lamp"}]})");
    ASSERT_NE(ship, nullptr);
    GameObject* lamp = Child(ship, "Lamp");
    // The lamp's own flag is on even though its parent is inactive, so the later change to off
    // must come from showing the ship.
    EXPECT_TRUE(lamp->ActiveSelf());

    ship->SetActive(true);
    EXPECT_FALSE(lamp->ActiveSelf()) << "evening";

    session->weather = static_cast<int>(Enums::WEATHER::NIGHT);
    world.Steps(3);
    EXPECT_FALSE(lamp->ActiveSelf()) << "nothing is decided while the ship stays shown";

    // Hiding the ship first makes the next SetActive(true) a real change from hidden to shown,
    // which is what triggers a new decision.
    ship->SetActive(false);
    ship->SetActive(true);
    EXPECT_TRUE(lamp->ActiveSelf()) << "night, shown again";

    session->weather = static_cast<int>(Enums::WEATHER::SUNNY);
    ship->SetActive(false);
    ship->SetActive(true);
    EXPECT_FALSE(lamp->ActiveSelf()) << "sunny";
    // Clears the singleton state while this test's world still exists, so the session made here
    // does not carry over into later tests.
    ResetSingletonsForTests();
}

// Moves its object along z in Update; made after the mid-point, so it steps after it.
struct ZMover : engine::Component {
    TL_COMPONENT(ZMover)
public:
    float toZ = 0.0f;
    // The x and y of 7 and 1 are deliberately off the axis: averaging them with A's -3 and 4 would
    // give 2 and 2.5, not the zeros the mid-point test expects.
    void Update() override { transform->SetPosition({7, 1, toZ}); }
};

// The numbers tell the possible orders apart. B starts at z 4 and moves to 10 during the step, so
// a mid-point taken too early would be (2 + 4) / 2 = 3 instead of 6. The marker starts away from
// the axis, so zeros in x and y show that both were written.
TEST(MidPointTest, StandsOnTheZAxisHalfWayAfterThePointsHaveMoved) {
    engine::World world;
    GameObject* a = world.scene.CreateObject("A");
    a->transform.SetPosition({-3, 4, 2});
    GameObject* marker = world.scene.CreateObject("Marker");
    marker->transform.SetPosition({5, 3, -1});
    auto* mid = marker->AddComponent<MidPoint>();
    // B and its mover are created after the MidPoint component. Creating them earlier would let B
    // move first anyway, and the test would no longer prove that the mid-point waits for it.
    GameObject* b = world.scene.CreateObject("B");
    b->transform.SetPosition({0, 0, 4});
    b->AddComponent<ZMover>()->toZ = 10.0f;
    mid->pointA = a;
    mid->pointB = b;

    world.Step();
    const engine::Vec3 at = marker->transform.Position();
    EXPECT_FLOAT_EQ(at.x, 0.0f);
    EXPECT_FLOAT_EQ(at.y, 0.0f);
    EXPECT_FLOAT_EQ(at.z, 6.0f) << "(2 + 10) / 2, with B where its Update put it this frame";
}

// Only pointA is set. Had the marker been placed at all, its x would have become 0, so an x still
// at 5 shows that the step left it alone.
TEST(MidPointTest, AMissingPointLeavesTheObjectWhereItIs) {
    engine::World world;
    GameObject* marker = world.scene.CreateObject("Marker");
    marker->transform.SetPosition({5, 3, -1});
    marker->AddComponent<MidPoint>()->pointA = world.scene.CreateObject("A");
    world.Step();
    EXPECT_FLOAT_EQ(marker->transform.Position().x, 5.0f);
    EXPECT_FLOAT_EQ(marker->transform.Position().z, -1.0f);
}

}  // namespace
