// The swimmer's run lifecycle in a booted game: the start jump and when taps begin to count,
// death on a hazard (and what keeps it from happening), the corpse, the win's stop or glide
// in the pool and the ocean, the revive with its blinking invincibility, and racers put back at
// the start without touching what lies between.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/platform/log.h"
#include "swim_fixture.h"

namespace {

constexpr float EPS = 1e-4f;
using Strings = std::vector<std::string>;

// A hazard's volume standing in for the trap code's own: it counts what enters it and ends
// the run as a loss when the swimmer touches it, on the same terms as the game's hazards.
class HazardStandIn : public engine::Component {
    TL_COMPONENT(HazardStandIn)
public:
    int contacts = 0;
    void OnTriggerEnter(const engine::Collider& other) override {
        ++contacts;
        if (!other.gameObject->CompareTag("Player") && !other.gameObject->CompareTag("Hand"))
            return;
        GameManager* session = GameManager::Instance();
        const ResourceManager* world = ResourceManager::Instance();
        if (!session || !session->isGameStarted || session->isGameEnded) return;
        if (world && world->playerMove[0] && world->playerMove[0]->invincible) return;
        session->FinishGame(false, Enums::OBSTACLE::ANCHOR);
    }
};

class RunLifecycleTest : public swimtest::SwimTest {
protected:
    // A hazard volume tall and wide enough for the swimmer's body, centred on `at`'s lane.
    HazardStandIn* Hazard(const engine::Vec3& at, const std::string& tag = "Danger") {
        engine::GameObject* o = world.scene.CreateObject("Hazard");
        o->SetTag(tag);
        o->transform.SetPosition(engine::Vec3(at.x, -0.5f, at.z));
        auto* box = o->AddComponent<engine::BoxCollider>();
        box->isTrigger = true;
        box->size = engine::Vec3(0.5f, 2.5f, 2.0f);
        return o->AddComponent<HazardStandIn>();
    }
    engine::Animator& Anim() { return *swimmer->GetComponent<engine::Animator>(); }
    engine::GameObject* Child(const char* path) {
        engine::Transform* t = swimmer->transform.Find(path);
        return t ? &t->Owner() : nullptr;
    }
    bool Shown(const char* path) {
        engine::GameObject* o = Child(path);
        return o && o->ActiveSelf();
    }
    bool SkinShown(const char* path) {
        return Child(path)->GetComponent<engine::MeshRenderer>()->Enabled();
    }
    // Dead on a hazard put where the swimmer stands, the session ended by it.
    void Die() {
        Hazard(Where());
        ASSERT_TRUE(RunUntil([&] { return !Flag("isGameStarted"); }, 3));
        ASSERT_TRUE(game.session->isGameEnded);
    }
};

// ---- Start -----------------------------------------------------------------------------------

TEST_F(RunLifecycleTest, StartJumpLeavesTheResetPoseHalfwayAndLandsWithTheFirstStroke) {
    // On the start block, as the environment's spawn point stands.
    game.resources->SpawnPlayer(1, engine::Vec3(0.0f, 0.21f, 0.0f),
                                engine::EulerToQuat({0.0f, -90.0f, 0.0f}));
    engine::log::Capture capture;
    Sound().ClearPlays();
    move->PlayerStart();
    EXPECT_TRUE(game.session->isGameStarted);
    EXPECT_TRUE(Flag("isGameStarted"));
    EXPECT_TRUE(follow->isEnabled);
    EXPECT_TRUE(Flag("isRight"));
    EXPECT_EQ(Played(), Strings{"jump"});
    EXPECT_TRUE(Anim().GetBool("Play"));

    int left = -1, landed = -1, splashed = -1;
    float top = Where().y;
    for (int frame = 1; frame <= 75 && landed < 0; ++frame) {
        world.Step();
        top = std::max(top, Where().y);
        const Strings played = Played();
        if (splashed < 0 && std::find(played.begin(), played.end(), "dive") != played.end())
            splashed = frame;
        if (left < 0 && !Flag("init")) {
            left = frame;
            // In the air now: the indicator runs, a quarter faster, for a tap in the air.
            EXPECT_TRUE(Flag("onSky"));
            EXPECT_TRUE(target->gameObject->ActiveSelf());
            EXPECT_TRUE(target->onStart);
            EXPECT_NEAR(target->currDuration, 0.75f, EPS);
            EXPECT_NEAR(Field("indicatorDurationHold").get<float>(), 1.0f, EPS);
        }
        if (left > 0 && !Flag("onSky")) landed = frame;
    }
    // 0.625 s into the first hop, counted by the hop's own steps; the landing at the end of
    // the second, 1.85 s in (a frame later: the second hop starts on the frame after the first
    // ends).
    EXPECT_GE(left / 30.0f, 0.625f);
    EXPECT_LE(left / 30.0f, 0.7f);
    EXPECT_GE(landed / 30.0f, 1.85f);
    EXPECT_LE(landed / 30.0f, 1.92f);
    EXPECT_GT(top, 0.21f + 0.3f);
    // The dive clip splashes as the swimmer goes in, during the second hop.
    EXPECT_GE(splashed / 30.0f, 1.25f);
    EXPECT_LE(splashed / 30.0f, 1.6f);
    // 3 forward, then 1.5 forward and 1.21 down into the water.
    EXPECT_NEAR(Where().x, -4.5f, 1e-3f);
    EXPECT_NEAR(Where().y, -1.0f, 1e-3f);

    // The first landing: no tap in the air, so the swimmer idles, and the indicator's legs
    // are back to their length.
    EXPECT_EQ(capture.Count("After 1-1"), 1);
    EXPECT_EQ(Field("duration").get<float>(), 0.0f);
    EXPECT_FALSE(Flag("falling"));
    EXPECT_NEAR(target->currDuration, 1.0f, EPS);
    EXPECT_TRUE(Anim().GetBool("Idle"));
    EXPECT_EQ(Combo(), 0);
}

TEST_F(RunLifecycleTest, TapsCountFromHalfwayThroughTheStartJumpAsTapsInTheAir) {
    game.resources->SpawnPlayer(1, engine::Vec3(0.0f, 0.21f, 0.0f),
                                engine::EulerToQuat({0.0f, -90.0f, 0.0f}));
    move->PlayerStart();
    world.Steps(9);
    Tap();  // 0.3 s: still the reset pose
    EXPECT_EQ(Field("pos").get<float>(), 0.0f);
    EXPECT_TRUE(Flag("init"));

    ASSERT_TRUE(RunUntil([&] { return !Flag("init"); }, 30));
    TapAt(0.5f);
    EXPECT_EQ(Combo(), 1);
    EXPECT_FALSE(Flag("onSky"));
    EXPECT_TRUE(Flag("falling"));
    EXPECT_FLOAT_EQ(Field("onFlightDist").get<float>(), 0.5f);

    // The landing strokes with the air tap's grade instead of idling.
    ASSERT_TRUE(RunUntil([&] { return !Flag("falling"); }, 60));
    const engine::Vec3 landed = Where();
    world.Steps(2);
    EXPECT_FALSE(Anim().GetBool("Idle"));
    EXPECT_EQ(Combo(), 1);
    FinishStroke();
    // 3 · d: 0.5 with the factor of combo 1.
    EXPECT_NEAR(Where().x, landed.x - 3.0f * 0.5f * 1.25f, 1e-3f);
}

TEST_F(RunLifecycleTest, WithoutAnAnimationControllerTheRunStartsNoJumpAndWarnsOnce) {
    for (const char* path : {"Prefabs/NoController", "Prefabs/LostController"}) {
        engine::Assets().UseFolders({testenv::Fixture("game/player/fixtures/content")});
        const auto raw = engine::Assets().Load<engine::Template>(path);
        ASSERT_TRUE(raw) << path;
        engine::GameObject* bare = engine::Instantiate(world.scene, *raw);
        auto* lone = bare->GetComponent<MoveTap>();
        lone->Init();
        const engine::Vec3 at = bare->transform.Position();
        engine::log::Capture capture;
        lone->PlayerStart();
        lone->PlayerStart();
        EXPECT_EQ(capture.Count("has no animation controller"), 1) << path;
        for (int i = 0; i < 3; ++i) {
            Tap();
            world.Steps(20);
        }
        EXPECT_EQ(lone->combo(), 0) << path;
        EXPECT_EQ(bare->transform.Position(), at) << path;
        EXPECT_EQ(*engine::ReadField(world.scene, bare->Name(), "MoveTap", "init"), true) << path;
        world.scene.Destroy(bare);
        world.Step();
    }
}

// ---- Death -----------------------------------------------------------------------------------

TEST_F(RunLifecycleTest, HazardSlumpsTheSwimmerThenTheCorpseBobsInBubbles) {
    StartRun();
    GoodTaps(2);
    FinishStroke();
    const engine::Vec3 at = Where();
    ASSERT_NEAR(at.y, -1.0f, EPS);
    Anim().SetBool("Play", true);  // as the start of the run left it
    engine::log::Capture capture;
    Sound().ClearPlays();
    Die();
    EXPECT_EQ(Combo(), 0);
    EXPECT_EQ(Played(), (Strings{"hit", "bubble"}));
    EXPECT_EQ(capture.Count("Kill-D"), 1);
    EXPECT_FALSE(target->gameObject->ActiveSelf());
    EXPECT_FALSE(speedLines->ActiveSelf());
    EXPECT_TRUE(Shown("BubbleLoss"));  // with their sound
    world.Steps(5);
    EXPECT_EQ(Anim().CurrentStateName(), "Lose");

    // 0.15 forward and 0.25 down over a second; at its end the bobbing.
    int frames = 5;
    for (; frames < 40 && Where().y > -1.25f + 1e-4f; ++frames) world.Step();
    EXPECT_GE(frames, 29);
    EXPECT_LE(frames, 31);
    EXPECT_NEAR(Where().x, at.x - 0.15f, 1e-4f);
    EXPECT_NEAR(Where().y, -1.25f, 1e-4f);
    float low = Where().y, high = Where().y;
    for (int i = 0; i < 150; ++i) {
        world.Step();
        low = std::min(low, Where().y);
        high = std::max(high, Where().y);
    }
    EXPECT_NEAR(low, -1.35f, 2e-3f);
    EXPECT_NEAR(high, -1.25f, 1e-4f);
    EXPECT_NEAR(Where().x, at.x - 0.15f, 1e-4f);
}

TEST_F(RunLifecycleTest, OnlyObstaclesAndDangerTagsKill) {
    struct Case {
        const char* tag;
        bool kills;
    } cases[] = {{"Obstacles", true}, {"Danger", true}, {"Untagged", false}, {"Finish", false}};
    for (const Case& c : cases) {
        PrepareStage(1);
        StartRun();
        // In the way of the next stroke, which runs into it.
        HazardStandIn* hazard = Hazard(Where() + engine::Vec3(-2.0f, 0.0f, 0.0f), c.tag);
        GoodTaps(1);
        FinishStroke();
        EXPECT_EQ(hazard->contacts, 1) << c.tag;
        EXPECT_EQ(Flag("isGameStarted"), !c.kills) << c.tag;
        world.scene.Destroy(hazard->gameObject);
    }
}

TEST_F(RunLifecycleTest, SecondHazardAfterDeathDoesNothing) {
    StartRun();
    engine::log::Capture capture;
    Die();
    world.Steps(40);
    Sound().ClearPlays();
    HazardStandIn* second = Hazard(Where());
    const float y = Where().y;
    world.Steps(2);
    EXPECT_EQ(second->contacts, 1);
    EXPECT_EQ(Played(), Strings{});
    EXPECT_EQ(capture.Count("Kill-D"), 1);
    world.Steps(10);
    EXPECT_NE(Where().y, y);  // the corpse bobs on
}

TEST_F(RunLifecycleTest, DeathWhileDivingSkipsTheSlump) {
    ReachDive(3);
    FinishStroke();
    const engine::Vec3 at = Where();
    ASSERT_NEAR(at.y, -1.45f, EPS);
    Die();
    EXPECT_TRUE(Shown("BubbleLoss"));
    // Straight up to the corpse's height in a second (the death's frame is its first step),
    // without going forward.
    world.Steps(29);
    EXPECT_NEAR(Where().y, -1.3f, 2e-3f);
    EXPECT_NEAR(Where().x, at.x, EPS);
}

TEST_F(RunLifecycleTest, HazardDuringAJumpDoesNothing) {
    ReachDive(1);
    GoodTaps(1);
    ASSERT_TRUE(RunUntil([&] { return Flag("onSky"); }, 40));
    Sound().ClearPlays();
    HazardStandIn* hazard = Hazard(Where());
    world.Steps(2);
    EXPECT_EQ(hazard->contacts, 1);
    EXPECT_TRUE(Flag("isGameStarted"));
    EXPECT_FALSE(game.session->isGameEnded);
    EXPECT_EQ(Played(), Strings{});
    ASSERT_TRUE(RunUntil([&] { return !move->invincible; }));
    EXPECT_TRUE(Flag("isGameStarted"));
}

// ---- Finish ----------------------------------------------------------------------------------

// Each case sets the moment of the win; the session's FinishGame stops the swimmer. In the
// pool the stop's idle bobbing brings a swimmer caught in the air down to the surface while it
// glides, and its first turn (Float kills the swimmer's tweens) cuts the glide a frame short, so
// the glide's own end never runs there; in the ocean the dive stroke and the glide run out.
TEST_F(RunLifecycleTest, WinStopsTheSwimmerOrGlidesItOnByWhereItIs) {
    struct Case {
        const char* name;
        Enums::ZONE zone;
        std::function<void()> setUp;
        bool glides;
        bool glideEndRuns;
        float lowest;  // the deepest the swimmer goes in the two seconds after the win
    };
    const auto swimming = [&] {
        StartRun();
        GoodTaps(1);
    };
    const auto diving = [&] { ReachDive(3); };
    const auto charging = [&] {
        ReachDive(1);
        GoodTaps(1);
        ASSERT_TRUE(Flag("jump"));
        ASSERT_FALSE(Flag("onSky"));
    };
    const auto rising = [&] {
        charging();
        ASSERT_TRUE(RunUntil([&] { return Flag("onSky"); }, 40));
        world.Steps(5);
    };
    const auto airTapped = [&] {
        charging();
        ASSERT_TRUE(RunUntil([&] { return !Flag("jump"); }));
        ASSERT_TRUE(RiseTo(0.9f, 40));
        Tap();
        ASSERT_TRUE(Flag("falling"));
    };
    const Case cases[] = {
        {"PoolSwimming", Enums::ZONE::POOL, swimming, false, false, -1.01f},
        {"PoolDiving", Enums::ZONE::POOL, diving, false, false, -1.03f},  // a frame into the dive
        {"PoolJumpCharge", Enums::ZONE::POOL, charging, false, false, -1.01f},
        {"PoolRising", Enums::ZONE::POOL, rising, true, false, -1.01f},
        {"PoolAfterAnAirTap", Enums::ZONE::POOL, airTapped, true, false, -1.01f},
        {"OceanSwimming", Enums::ZONE::OCEAN, swimming, false, false, -1.01f},
        {"OceanDiving", Enums::ZONE::OCEAN, diving, true, true, -1.45f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game.session->currentZone = c.zone;
        PrepareStage(1);
        c.setUp();
        if (::testing::Test::HasFatalFailure()) return;
        engine::log::Capture capture;
        const engine::Vec3 at = Where();
        game.session->FinishGame(true, Enums::OBSTACLE::NONE);
        EXPECT_EQ(capture.Count("Finish-1"), c.glides ? 0 : 1);
        EXPECT_EQ(capture.Count("Finish-2"), c.glides ? 1 : 0);
        EXPECT_EQ(follow->isEnabled, !c.glides);
        EXPECT_FALSE(move->invincible);
        EXPECT_FALSE(speedLines->ActiveSelf());
        EXPECT_FALSE(Shown("ChargeJump"));
        float lowest = Where().y;
        for (int i = 0; i < 32; ++i) {
            world.Step();
            lowest = std::min(lowest, Where().y);
        }
        // 10 along the swim axis in a second (less the pool's last frame, 0.011); a stop leaves
        // the swimmer where it stood.
        EXPECT_NEAR(Where().x, c.glides ? at.x - 10.0f : at.x, c.glides ? 0.02f : 1e-3f);
        EXPECT_NEAR(Where().z, at.z, EPS);
        EXPECT_NEAR(camera->fieldOfView, 105.0f, 1e-3f);
        if (c.glideEndRuns) {
            EXPECT_TRUE(Anim().GetBool("Idle"));
            EXPECT_FALSE(Anim().GetBool("Dive"));
            EXPECT_FALSE(Flag("dive"));
        }
        for (int i = 0; i < 30; ++i) {
            world.Step();
            lowest = std::min(lowest, Where().y);
        }
        // Bobbing on the surface by now, whatever the win interrupted.
        EXPECT_NEAR(lowest, c.lowest, 5e-3f);
        EXPECT_GE(Where().y, -1.012f);
        EXPECT_LE(Where().y, -0.978f);
    }
}

TEST_F(RunLifecycleTest, KillAllTweenStopsTheJumpWhereItIs) {
    ReachDive(1);
    GoodTaps(1);
    ASSERT_TRUE(RunUntil([&] { return Flag("onSky"); }, 40));
    engine::log::Capture capture;
    move->KillAllTween();
    EXPECT_EQ(capture.Count("Kill-A"), 1);
    const engine::Vec3 at = Where();
    world.Steps(120);
    EXPECT_EQ(Where(), at);
    EXPECT_TRUE(Flag("jump"));  // nothing of the jump ran on
}

// ---- Revive ----------------------------------------------------------------------------------

TEST_F(RunLifecycleTest, ReviveRestartsTheRunInvincibleForThreeSecondsWhileTheSkinBlinks) {
    StartRun();
    GoodTaps(3);
    Die();
    world.Steps(45);
    move->Revive();
    EXPECT_TRUE(game.session->isRevive);
    EXPECT_FALSE(game.session->isGameEnded);
    EXPECT_TRUE(game.session->isGameStarted);
    EXPECT_TRUE(Flag("isGameStarted"));
    EXPECT_TRUE(move->invincible);
    EXPECT_TRUE(move->activeInvincible);
    EXPECT_EQ(Combo(), 0);
    EXPECT_FALSE(Flag("isReadyJump"));
    EXPECT_EQ(Field("targetDist").get<float>(), 1.0f);
    EXPECT_EQ(Anim().CurrentStateName(), "Idle_Pool");
    EXPECT_TRUE(Anim().GetBool("Idle"));
    EXPECT_FALSE(Shown("BubbleLoss"));
    EXPECT_TRUE(target->gameObject->ActiveSelf());
    EXPECT_TRUE(target->onStart);
    EXPECT_TRUE(follow->isEnabled);

    // The whole body blinks, a tenth of a second each way, while the swimmer is invincible.
    int hides = 0, lastChange = 0;
    bool wasShown = SkinShown("Body");
    for (int frame = 1; frame <= 105; ++frame) {
        world.Step();
        const bool shown = SkinShown("Body");
        EXPECT_EQ(SkinShown("Body/Head"), shown);
        EXPECT_EQ(SkinShown("Body/ArmL/HandL"), shown);
        if (shown != wasShown) {
            if (!shown) ++hides;
            lastChange = frame;
        }
        wasShown = shown;
        if (frame == 87) {
            EXPECT_TRUE(move->invincible);  // 2.9 s
        }
        if (frame == 92) {
            EXPECT_FALSE(move->invincible);  // 3.07 s
        }
    }
    // The blink checks every 0.2 s; the last check may come just before the end of the 3 s
    // and blink once more.
    EXPECT_GE(hides, 15);
    EXPECT_LE(hides, 16);
    EXPECT_LE(lastChange, 97);
    EXPECT_TRUE(SkinShown("Body"));

    // The run goes on: the swimmer swims again from the surface, out of treading water.
    ASSERT_TRUE(RiseTo(0.9f));
    Tap();
    EXPECT_EQ(Combo(), 1);
    world.Steps(5);
    EXPECT_TRUE(Anim().IsInState("Swim") || Anim().IsInState("SwimRight"))
        << Anim().CurrentStateName();
}

TEST_F(RunLifecycleTest, HazardWithinThreeSecondsOfAReviveDoesNothingLaterItKills) {
    StartRun();
    Die();
    world.Steps(30);
    move->Revive();
    world.Steps(60);
    HazardStandIn* early = Hazard(Where());
    world.Steps(2);
    EXPECT_EQ(early->contacts, 1);
    EXPECT_TRUE(Flag("isGameStarted"));
    EXPECT_FALSE(game.session->isGameEnded);
    world.scene.Destroy(early->gameObject);
    world.Steps(30);
    ASSERT_FALSE(move->invincible);
    Hazard(Where());
    world.Steps(2);
    EXPECT_FALSE(Flag("isGameStarted"));
    EXPECT_TRUE(game.session->isGameEnded);
}

// ---- Back to the start -----------------------------------------------------------------------

// The reset before a stage and the placement of a rival already in the water jump them back to
// their starts: a hazard between the finish and the start is not touched on the way.
TEST_F(RunLifecycleTest, RacersPutBackAtTheStartEnterNothingOnTheWay) {
    StartRun();
    swimmer->GetComponent<engine::Rigidbody>()->Teleport({-20.0f, -1.0f, 0.0f});
    engine::GameObject* rival =
        game.resources->SpawnEnemy(0, engine::Vec3(-20.0f, -1.0f, 2.9f), engine::Quat(1, 0, 0, 0));
    ASSERT_NE(rival, nullptr);
    world.Step();
    HazardStandIn* onPlayersLane = Hazard({-10.0f, -1.0f, 0.0f});
    HazardStandIn* onRivalsLane = Hazard({-10.0f, -1.0f, 2.9f});
    world.Step();

    // The rival, still in the water, placed again (a step in between: the session's reset
    // hides the rivals); then the swimmer reset by the session.
    game.resources->SpawnEnemy(0, engine::Vec3(0.0f, -1.0f, 2.9f), engine::Quat(1, 0, 0, 0));
    world.Step();
    game.session->ResetGame();
    StartRun();  // a contact now would be a death
    world.Steps(2);
    EXPECT_EQ(Where(), engine::Vec3(0.0f));
    EXPECT_EQ(onPlayersLane->contacts, 0);
    EXPECT_EQ(onRivalsLane->contacts, 0);
    EXPECT_TRUE(Flag("isGameStarted"));
}

}  // namespace
