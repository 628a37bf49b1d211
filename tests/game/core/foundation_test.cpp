// Constants, enumerations, the singleton base, the tagged log and delayed actions.
#include <gtest/gtest.h>

#include "engine/assets/asset_database.h"
#include "engine/assets/instantiate.h"
#include "engine/assets/template.h"
#include "engine/assets/template_parser.h"
#include "engine/platform/log.h"
#include "engine/world.h"
#include "game/core/chronos.h"
#include "game/core/constants.h"
#include "game/core/enums.h"
#include "game/core/kvb.h"
#include "game/core/qe_log.h"
#include "game/core/singleton_component.h"

#include "../../engine/wait_timing.h"

namespace {

// The numbered paths the game builds from the constants name the shipped content: every
// character up to MAX_SKIN and the five rivals, and nothing past the last character.
TEST(Constants, NumberedPathsNameTheShippedContent) {
    // The World has to exist before the first Load: building one teaches the asset database its
    // kinds. Nothing here steps it.
    engine::World world;
    // The folder list is shared by the whole process, so a list set by an earlier case is dropped
    // and the paths below resolve against the shipped content.
    engine::Assets().ResetFolders();
    for (int n = 1; n <= Const::MAX_SKIN; ++n) {
        const std::string path = std::string(Const::PLAYER_PATH) + std::to_string(n);
        EXPECT_TRUE(engine::Assets().Load<engine::Template>(path)) << path;
    }
    for (int n = 1; n <= 5; ++n) {
        const std::string path = std::string(Const::ENEMY_PATH) + std::to_string(n);
        EXPECT_TRUE(engine::Assets().Load<engine::Template>(path)) << path;
    }
    // This pins the constant from above. Raising MAX_SKIN without adding a template fails in the
    // first loop, and adding a template without raising MAX_SKIN fails here.
    EXPECT_FALSE(engine::Assets().Load<engine::Template>(std::string(Const::PLAYER_PATH) +
                                                         std::to_string(Const::MAX_SKIN + 1)));
}

// Puts back the process-wide state these cases touch when it goes out of scope, so a failed ASSERT
// that leaves a case early still restores it.
struct Cleanup {
    ~Cleanup() {
        ResetSingletonsForTests();
        Quarvel::Chronos::ResetForTests();
        QeLog::debugActive = true;
        KVB::isDebugBuild = true;
    }
};

// Each type argument makes its own base class, so looking up or destroying a ManagerA says nothing
// about ManagerB.
class ManagerA : public SingletonComponent<ManagerA> {
    TL_COMPONENT(ManagerA)
};
class ManagerB : public SingletonComponent<ManagerB> {
    TL_COMPONENT(ManagerB)
};

class SingletonTest : public ::testing::Test {
protected:
    // Must stay declared before the world. Members are destroyed in reverse order, so the world
    // ends first, its dying managers set their quitting marks, and only then does the cleanup
    // clear them.
    Cleanup cleanup;
    engine::World world;
};

// A single placed manager is returned as it stands. The count of 1 shows that the lookup made no
// extra holder object.
TEST_F(SingletonTest, FoundInSceneIsReturnedAndNotMarked) {
    auto* placed = world.scene.CreateObject("Placed")->AddComponent<ManagerA>();
    EXPECT_EQ(ManagerA::Instance(), placed);
    EXPECT_FALSE(placed->gameObject->SurvivesSceneChange());
    EXPECT_EQ(world.scene.ObjectCount(), 1u);
}

// With none in the scene, the lookup makes a holder object named after the type and marks it to
// outlive scene changes. The second call has to return that same component, not make another.
TEST_F(SingletonTest, MissingIsCreatedNamedAndSurvives) {
    ManagerB* made = ManagerB::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->gameObject->Name(), "(SINGLETON) ManagerB");
    EXPECT_TRUE(made->gameObject->SurvivesSceneChange());
    EXPECT_EQ(ManagerB::Instance(), made);
}

// Unlike the single placed manager above, the first of two is marked to survive scene changes, and
// the duplicate is passed over without a log line.
TEST_F(SingletonTest, TwoInstancesFirstWinsAndIsMarked) {
    auto* first = world.scene.CreateObject("One")->AddComponent<ManagerA>();
    world.scene.CreateObject("Two")->AddComponent<ManagerA>();
    engine::log::Capture capture;
    EXPECT_EQ(ManagerA::Instance(), first);
    EXPECT_TRUE(first->gameObject->SurvivesSceneChange());
    EXPECT_TRUE(capture.Lines().empty());
}

// Instance() is not called before the destruction, so the null answer comes from the destruction
// alone. It holds even though the manager on "Two" is still in the scene.
TEST_F(SingletonTest, AfterAnyDestructionAnswersEmpty) {
    auto* a = world.scene.CreateObject("One")->AddComponent<ManagerA>();
    world.scene.CreateObject("Two")->AddComponent<ManagerA>();
    world.scene.Destroy(a->gameObject);
    world.Step();
    EXPECT_EQ(ManagerA::Instance(), nullptr);
}

// The quitting mark of a type that was destroyed before anyone asked for it is cleared by the
// test reset too, so the next case can use the type.
class ManagerC : public SingletonComponent<ManagerC> {
    TL_COMPONENT(ManagerC)
};

TEST(SingletonResetTest, ClearsTheMarkOfATypeNeverLookedUp) {
    {
        engine::World world;
        world.scene.CreateObject("C")->AddComponent<ManagerC>();
    }
    // The end of the inner world was enough to set the mark; no lookup took part. Without the
    // reset on the next line, the lookup further down would answer null.
    EXPECT_TRUE(ManagerC::ApplicationIsQuitting());
    ResetSingletonsForTests();
    engine::World world;
    EXPECT_NE(ManagerC::Instance(), nullptr);
    ResetSingletonsForTests();
}

// Reading a template that holds a manager checks it on a scratch copy, never awoken: that
// copy's end is no shutdown (the game scene holds every manager).
TEST_F(SingletonTest, ReadingATemplateThatHoldsAManagerIsNoShutdown) {
    ManagerA::StaticType();  // registered, so the template can name it
    std::string error;
    const auto parsed = engine::ParseTemplate(
        engine::Json::parse(R"({"name": "Holder", "components": [{"type": "ManagerA"}]})"), error);
    ASSERT_TRUE(parsed) << error;
    EXPECT_FALSE(ManagerA::ApplicationIsQuitting());
    auto* placed = world.scene.CreateObject("Placed")->AddComponent<ManagerA>();
    // The lookup is checked as well as the mark, since a mark left by the scratch copy would make
    // this null although a manager is placed.
    EXPECT_EQ(ManagerA::Instance(), placed);
}

// Follows the whole path from parsing to instantiating to looking up: the manager found must be
// the one on the copy, which also shows that no second holder was made for it.
TEST_F(SingletonTest, LoadingATemplateThatCarriesAManagerKeepsItReachable) {
    ManagerA::StaticType();  // registered, so a template can name it
    std::string error;
    const auto scene = engine::ParseTemplate(
        engine::Json::parse(
            R"({"kind": "template", "name": "Game", "components": [{"type": "ManagerA"}]})"),
        error);
    ASSERT_TRUE(scene) << error;
    EXPECT_FALSE(ManagerA::ApplicationIsQuitting());
    engine::GameObject* copy = engine::Instantiate(*scene);
    EXPECT_EQ(ManagerA::Instance(), copy->GetComponent<ManagerA>());
}

// The second argument is a tag, written in capitals and left out of the line when absent. Numbers
// are turned into text, so 3.5f reads 3.5. Five calls give four lines, because the last comes
// after the switch is off.
TEST(QeLogTest, LineShapesAndSwitch) {
    Cleanup cleanup;
    engine::log::Capture capture;
    QeLog::D("Init...", "GameManager");
    QeLog::W("x");
    QeLog::E(3.5f, "stage");
    QeLog::Dc("tick");
    QeLog::debugActive = false;
    QeLog::D("hidden");
    ASSERT_EQ(capture.Lines().size(), 4u);
    EXPECT_EQ(capture.Lines()[0].text, "[Qe >> GAMEMANAGER >> DEBUG]: Init...");
    EXPECT_EQ(capture.Lines()[1].text, "[Qe >> WARNING]: x");
    EXPECT_EQ(capture.Lines()[1].level, engine::log::Level::WARNING);
    EXPECT_EQ(capture.Lines()[2].text, "[Qe >> STAGE >> ERROR]: 3.5");
    EXPECT_EQ(capture.Lines()[3].text, "[Qe >> CHRONOS >> UTILITY]: tick");
}

TEST(QeLogTest, DateTimeIsLoggedWithItsOffset) {
    Cleanup cleanup;
    engine::log::Capture capture;
    // The last two fields are the instant in Unix seconds and the offset from UTC in seconds:
    // -18000 / 3600 = -5, hence the -05:00 at the end of the line.
    QeLog::D(engine::LocalDateTime{2026, 11, 1, 1, 30, 0, 1793514600, -18000}, "SaveData");
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_EQ(capture.Lines()[0].text, "[Qe >> SAVEDATA >> DEBUG]: 2026-11-01T01:30:00-05:00");
}

TEST(KvbTest, ErrorsAlwaysOthersOnlyInDebugBuilds) {
    Cleanup cleanup;
    engine::log::Capture capture;
    // With the flag off, only the error gets through, and it arrives as bare text without the tags
    // that QeLog puts in front.
    KVB::isDebugBuild = false;
    KVB::Log("a");
    KVB::LogWarning("b");
    KVB::LogError("c");
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_EQ(capture.Lines()[0].text, "c");
}

class ChronosTest : public ::testing::Test {
protected:
    Cleanup cleanup;
    engine::World world;
};

TEST_F(ChronosTest, GameTimeWaitFreezesAtScaleZeroRealTimeDoesNot) {
    int game = 0, real = 0;
    world.time.timeScale = 0;
    Quarvel::Chronos::WaitOnSecond([&] { ++game; }, 1.0f);
    Quarvel::Chronos::WaitOnRealtimeSecond([&] { ++real; }, 1.0f);
    // At 30 frames a second a 1 s wait is due on frame 30, so 29 steps must leave it pending and
    // the next one must fire it.
    world.Steps(29);
    EXPECT_EQ(real, 0);
    world.Step();
    EXPECT_EQ(real, 1);
    world.Steps(60);
    EXPECT_EQ(game, 0);
    world.time.timeScale = 1;
    // The 90 frames spent at scale 0 counted for nothing, so the game-time wait still needs its
    // full 30 frames.
    world.Steps(30);
    EXPECT_EQ(game, 1);
}

// A delayed action lasts its delay wherever it is asked for: Update, a physics step, a tween's
// callback... (at 30 fps a 1 s wait begun in Update once took 29 frames).
TEST(ChronosTiming, ActionsRunOnTheFirstFrameThatReachesTheirDelay) {
    using engine::testing::WaitClock;
    Cleanup cleanup;
    // The list mixes delays that end between frames with ones that end on a frame. At 30 fps, 0.34
    // s is 10.2 frames and so is due on the 11th, while 1/6 s is 5 frames but has no exact float
    // value, which exposes rounding errors.
    const std::vector<float> delays = {0.0f, 0.34f, 0.35f, 0.4f, 1.0f, 1.25f, 2.5f, 3.0f, 1.0f / 6};
    engine::testing::ExpectEveryRunFiresWhenDue(
        "WaitOnSecond", WaitClock::GAME, false, delays,
        [](engine::World&, float delay, std::function<void()> fired) {
            Quarvel::Chronos::WaitOnSecond(std::move(fired), delay);
        });
    engine::testing::ExpectEveryRunFiresWhenDue(
        "WaitOnRealtimeSecond", WaitClock::REAL, false, delays,
        [](engine::World&, float delay, std::function<void()> fired) {
            Quarvel::Chronos::WaitOnRealtimeSecond(std::move(fired), delay);
        });
}

// Two waits share one host, so the start lines appear once each. Ten steps are about 0.33 s, long
// enough for both waits to end, and the total of three lines shows that neither logs anything
// more.
TEST_F(ChronosTest, InitLinesAndHiddenHost) {
    engine::log::Capture capture;
    Quarvel::Chronos::WaitOnSecond([] {}, 0.1f);
    Quarvel::Chronos::WaitOnSecond([] {}, 0.2f);
    EXPECT_EQ(capture.Count("Chronos usage detected!!"), 1);
    EXPECT_EQ(capture.Count("Chronos Init..."), 1);
    world.Steps(10);
    EXPECT_EQ(capture.Count("Chronos Init Done!"), 1);
    EXPECT_EQ(capture.Lines().size(), 3u);
    ASSERT_TRUE(Quarvel::Chronos::instance);
    EXPECT_TRUE(Quarvel::Chronos::instance->gameObject->HiddenFromListing());
    EXPECT_EQ(Quarvel::Chronos::instance->gameObject->Name(), "[UTILITY]Chronos");
}

TEST_F(ChronosTest, HostDestroyedDropsWaitsAndNextWaitMakesNewHost) {
    int fired = 0;
    Quarvel::Chronos::WaitOnSecond([&] { ++fired; }, 0.5f);
    world.scene.ChangeScene();
    world.Step();
    EXPECT_FALSE(Quarvel::Chronos::instance);
    // A full second passes, twice the dropped wait's delay, so a wait that had outlived its host
    // would have fired by now.
    world.Steps(30);
    EXPECT_EQ(fired, 0);
    Quarvel::Chronos::WaitOnSecond([&] { ++fired; }, 0.1f);
    // 0.1 s is 3 frames, and the fourth is a spare. A count of exactly 1 means that only the new
    // wait ran.
    world.Steps(4);
    EXPECT_EQ(fired, 1);
}

TEST_F(ChronosTest, SecondPlacedChronosIsRemoved) {
    Quarvel::Chronos::WaitOnSecond([] {}, 1.0f);
    // Held through a Ref because it turns empty when the object is destroyed, which a plain
    // pointer could not show. The wait above has already made the host, so this one is the second,
    // and its whole object goes, not just the component.
    engine::Ref<engine::GameObject> extra = world.scene.CreateObject("Extra");
    extra->AddComponent<Quarvel::Chronos>();
    world.Step();
    EXPECT_FALSE(extra);
}

}  // namespace
