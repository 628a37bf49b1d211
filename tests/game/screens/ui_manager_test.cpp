// The screen state machine: the boot's screens and pacing, state switches after real-time
// delays with the input gate closed, the back key, the idle hint and the first-run overlay.
#include "game/screens/ui_manager.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../game_test_env.h"
#include "engine/platform/log.h"
#include "engine/platform/platform_services.h"
#include "engine/store/prefs.h"
#include "engine/ui/canvas.h"
#include "engine/world.h"
#include "game/services/game_services.h"

namespace {

namespace fs = std::filesystem;
using Enums::UISTATE;

const fs::path SCREENS = testenv::Fixture("game/screens/fixtures/content");

// The draw order the boot leaves on the canvas, bottom to top.
const std::vector<std::string> DRAW_ORDER = {
    "Vignette", "MainMenu", "SkinSelection",     "Gameplay",   "Pause",    "Win",          "Lose",
    "Daily",    "Gem",      "LeaveConfirmation", "Transition", "Tutorial", "FirstTutorial"};

// A canvas and a screen manager; the manager boots when its object is switched on.
class ScreenTest : public ::testing::Test {
protected:
    explicit ScreenTest(std::vector<fs::path> folders = {SCREENS}) : env(std::move(folders)) {}

    void Build() {
        canvas = world.scene.CreateObject("Canvas");
        canvas->AddComponent<engine::Canvas>();
        engine::GameObject* holder = world.scene.CreateObject("UIManager");
        holder->SetActive(false);
        ui = holder->AddComponent<UIManager>();
        ui->canvas = canvas;
    }
    void StartBoot() { ui->gameObject->SetActive(true); }
    // Boots and runs until the menu has been entered.
    void Boot() {
        Build();
        StartBoot();
        ASSERT_TRUE(testenv::StepUntil(
            world, [&] { return ui->mainMenu && ui->mainMenu->ActiveSelf() && ui->canPressed; },
            600));
    }
    // Requests a state from outside the frames and runs the one frame that enters it.
    void Enter(UISTATE state) {
        ui->UIState(state, 0.0f);
        world.Step();
        ASSERT_EQ(ui->currState, state);
    }
    std::vector<std::string> CanvasChildren() const {
        std::vector<std::string> names;
        for (engine::Transform* child : canvas->transform.Children())
            names.push_back(child->Owner().Name());
        return names;
    }

    testenv::GameTestEnv env;
    engine::World world;
    engine::GameObject* canvas = nullptr;
    UIManager* ui = nullptr;
};

TEST_F(ScreenTest, BootLoadsEveryScreenUnderTheCanvasInDrawOrderAndOpensTheMenu) {
    Build();
    StartBoot();
    EXPECT_FALSE(ui->canPressed);
    ASSERT_TRUE(testenv::StepUntil(
        world, [&] { return static_cast<bool>(ui->firstTutorial); }, 100));
    // The loading screen, made second, has moved above everything but the last four.
    std::vector<std::string> expected = DRAW_ORDER;
    expected.insert(expected.begin() + 9, "Loading");
    EXPECT_EQ(CanvasChildren(), expected);
    EXPECT_TRUE(ui->missingScreens.empty());

    // The managers' preloads (17 clips, 90 stages, the world) take a few hundred physics steps.
    ASSERT_TRUE(testenv::StepUntil(
        world, [&] { return ui->mainMenu->ActiveSelf(); }, 300));
    EXPECT_EQ(ui->currState, UISTATE::MENU);
    EXPECT_TRUE(ui->canPressed);
    EXPECT_TRUE(ui->firstTutor);  // nothing stored yet: a first run
    for (const auto& [screen, active] :
         std::vector<std::pair<engine::Ref<engine::GameObject>, bool>>{
             {ui->vignette, true},
             {ui->loadingScreen, true},
             {ui->gem, true},
             {ui->mainMenu, true},
             {ui->skinSelect, false},
             {ui->gameplay, false},
             {ui->pause, false},
             {ui->win, false},
             {ui->lose, false},
             {ui->daily, false},
             {ui->leaveConfirm, false},
             {ui->transition, false},
             {ui->tutorial, false},
             {ui->firstTutorial, false}}) {
        ASSERT_TRUE(screen);
        EXPECT_EQ(screen->ActiveSelf(), active) << screen->Name();
    }
    EXPECT_FALSE(UIManager::bootFailed);
}

// Counts the canvas's children at every physics step, before that step's routines resume.
struct ChildCounter : engine::Component {
    TL_COMPONENT(ChildCounter)
public:
    engine::Ref<engine::GameObject> watched;
    std::vector<int> counts;
    void FixedUpdate() override { counts.push_back(watched->transform.ChildCount()); }
};

// Each screen template costs one physics step, so the fourteen loads spread over frames.
TEST_F(ScreenTest, EachScreenLoadWaitsOnePhysicsStep) {
    Build();
    auto* counter = world.scene.CreateObject("Counter")->AddComponent<ChildCounter>();
    counter->watched = canvas;
    world.Step();  // the counter starts
    counter->counts.clear();
    StartBoot();
    world.Steps(12);
    std::vector<int> expected;
    for (int n = 0; n <= 14; ++n) expected.push_back(n);
    ASSERT_GE(counter->counts.size(), expected.size());
    counter->counts.resize(expected.size());
    EXPECT_EQ(counter->counts, expected);
}

// A stored "FirstTutorial" of 1 (written by an earlier run) keeps the overlay off.
TEST_F(ScreenTest, StoredFirstTutorialTurnsTheTutorialOff) {
    engine::Prefs().SetInt("FirstTutorial", 1);
    Boot();
    EXPECT_FALSE(ui->firstTutor);
}

// The menu's entry is requested from inside the boot routine with 0.34 s of real time; it must
// land on the first frame whose real time has reached the request's frame time + 0.34.
TEST_F(ScreenTest, BootEntersTheMenuOnTheFirstFrameAtRequestPlus034) {
    Build();
    StartBoot();
    // The gem counter is switched on in the same step that requests the menu.
    ASSERT_TRUE(testenv::StepUntil(
        world, [&] { return ui->gem && ui->gem->ActiveSelf(); }, 200));
    const double requestedAt = world.time.unscaledTime;
    ASSERT_FALSE(ui->mainMenu->ActiveSelf());
    while (!ui->mainMenu->ActiveSelf()) {
        const double before = world.time.unscaledTime;
        world.Step();
        if (ui->mainMenu->ActiveSelf()) {
            EXPECT_GE(world.time.unscaledTime + 1e-6, requestedAt + 0.34);
            EXPECT_LT(before + 1e-6, requestedAt + 0.34);
        }
        ASSERT_LT(world.time.unscaledTime, requestedAt + 1.0);
    }
}

// Requests a state from its per-frame step, as the screens' handlers and the session do.
struct Requester : engine::Component {
    TL_COMPONENT(Requester)
public:
    bool fire = false;
    UISTATE state = UISTATE::MENU;
    float delay = 0.0f;
    void Update() override {
        if (!fire) return;
        fire = false;
        UIManager::Instance()->UIState(state, delay);
    }
};

// The same from a per-frame step: a switch back to the menu with 0.3 s, requested in Update.
TEST_F(ScreenTest, StateRequestedInUpdateEntersAtRequestPlusItsDelay) {
    Boot();
    auto* requester = world.scene.CreateObject("Requester")->AddComponent<Requester>();
    world.Step();
    Enter(UISTATE::DAILY);
    requester->state = UISTATE::MENU;
    requester->delay = 0.3f;
    requester->fire = true;
    world.Step();
    const double requestedAt = world.time.unscaledTime;
    while (ui->currState != UISTATE::MENU) {
        const double before = world.time.unscaledTime;
        world.Step();
        if (ui->currState == UISTATE::MENU) {
            EXPECT_GE(world.time.unscaledTime + 1e-6, requestedAt + 0.3);
            EXPECT_LT(before + 1e-6, requestedAt + 0.3);
        }
        ASSERT_LT(world.time.unscaledTime, requestedAt + 1.0);
    }
}

// With no delay a state requested in a per-frame step enters on the next frame, with the gate
// closed in between, and real time runs on while the game's time stands still.
TEST_F(ScreenTest, PauseEntersOnTheNextFrameEvenWithTimeStopped) {
    Boot();
    auto* requester = world.scene.CreateObject("Requester")->AddComponent<Requester>();
    world.Step();
    world.time.timeScale = 0.0f;
    requester->state = UISTATE::PAUSE;
    requester->fire = true;
    world.Step();
    EXPECT_FALSE(ui->canPressed);
    EXPECT_EQ(ui->currState, UISTATE::MENU);
    world.Step();
    EXPECT_EQ(ui->currState, UISTATE::PAUSE);
    EXPECT_TRUE(ui->canPressed);
    EXPECT_TRUE(ui->pause->ActiveSelf());
    EXPECT_EQ(world.time.timeScale, 0.0f);
}

TEST_F(ScreenTest, WinAndLoseRestoreTheTimeScaleAndHideTheOverlay) {
    Boot();
    for (UISTATE end : {UISTATE::WIN, UISTATE::LOSE}) {
        Enter(UISTATE::INGAME);
        EXPECT_TRUE(ui->gameplay->ActiveSelf());
        Enter(UISTATE::PAUSE);
        EXPECT_EQ(world.time.timeScale, 0.0f);
        Enter(end);
        EXPECT_EQ(world.time.timeScale, 1.0f);
        EXPECT_FALSE(ui->gameplay->ActiveSelf());
        EXPECT_FALSE(ui->pause->ActiveSelf());
        EXPECT_TRUE((end == UISTATE::WIN ? ui->win : ui->lose)->ActiveSelf());
    }
}

// Whatever screen was open, the menu's entry hides it.
TEST_F(ScreenTest, EnteringTheMenuHidesEveryOtherScreen) {
    Boot();
    for (UISTATE from : {UISTATE::WIN, UISTATE::LOSE, UISTATE::PAUSE, UISTATE::DAILY,
                         UISTATE::SKIN_SELECTION, UISTATE::LEAVE}) {
        Enter(from);
        Enter(UISTATE::MENU);
        for (const auto& screen : {ui->leaveConfirm, ui->skinSelect, ui->daily, ui->gameplay,
                                   ui->win, ui->lose, ui->pause})
            EXPECT_FALSE(screen->ActiveSelf()) << screen->Name() << " after " << int(from);
        EXPECT_TRUE(ui->mainMenu->ActiveSelf());
    }
}

TEST_F(ScreenTest, LaterRequestDoesNotCancelAnEarlierOne) {
    Boot();
    ui->UIState(UISTATE::DAILY, 0.5f);
    ui->UIState(UISTATE::LEAVE, 0.1f);
    ASSERT_TRUE(testenv::StepUntil(
        world, [&] { return ui->currState == UISTATE::LEAVE; }, 10));
    EXPECT_FALSE(ui->daily->ActiveSelf());
    ASSERT_TRUE(testenv::StepUntil(
        world, [&] { return ui->currState == UISTATE::DAILY; }, 30));
    EXPECT_TRUE(ui->leaveConfirm->ActiveSelf());  // the daily screen opens over it
    EXPECT_TRUE(ui->daily->ActiveSelf());
}

TEST_F(ScreenTest, BackKeyOnTheMenuAsksToLeaveButNotWhileASwitchIsPending) {
    Boot();
    // A switch back to the menu is pending (say, a declined leave): the key is ignored.
    ui->UIState(UISTATE::MENU, 0.3f);
    world.input.QueueBack();
    world.Step();
    world.Steps(12);
    EXPECT_EQ(ui->currState, UISTATE::MENU);
    EXPECT_FALSE(ui->leaveConfirm->ActiveSelf());
    ASSERT_TRUE(ui->canPressed);

    world.input.QueueBack();
    world.Step();
    EXPECT_FALSE(ui->canPressed);
    world.Step();
    EXPECT_EQ(ui->currState, UISTATE::LEAVE);
    EXPECT_TRUE(ui->leaveConfirm->ActiveSelf());
    EXPECT_TRUE(ui->mainMenu->ActiveSelf());  // the question opens over the menu
}

TEST_F(ScreenTest, IdleHintAfterThreeAndAHalfSecondsWithoutAPress) {
    Boot();
    Enter(UISTATE::INGAME);
    // Holding the finger down never counts as idle.
    world.input.QueuePointerDown({0.5f, 0.3f});
    world.Steps(200);
    EXPECT_FALSE(ui->tutorial->ActiveSelf());
    world.input.QueuePointerUp({0.5f, 0.3f});
    world.Step();

    world.Steps(100);  // about 3.33 s
    EXPECT_FALSE(ui->tutorial->ActiveSelf());
    world.Steps(10);
    EXPECT_TRUE(ui->tutorial->ActiveSelf());
    const float shownAt = ui->timerTutorial;
    world.Steps(60);
    EXPECT_TRUE(ui->tutorial->ActiveSelf());  // stays up
    EXPECT_EQ(ui->timerTutorial, shownAt);    // and no longer counts
    // Reported once, with the idle seconds when it showed.
    int reports = 0;
    for (const auto& e :
         static_cast<game::RecordingEventSink&>(*game::Services().events).Events())
        if (e.name == "ShowTutorial") {
            ++reports;
            EXPECT_EQ(e.parameters, (nlohmann::json{{"TimeIdle", shownAt}}));
        }
    EXPECT_EQ(reports, 1);

    // A press hides it and starts the count again.
    world.input.QueuePointerDown({0.5f, 0.3f});
    world.Step();
    world.input.QueuePointerUp({0.5f, 0.3f});
    EXPECT_FALSE(ui->tutorial->ActiveSelf());
    EXPECT_EQ(ui->timerTutorial, 0.0f);

    // Shown again, then the state leaves play: the hint goes with it.
    world.Steps(110);
    ASSERT_TRUE(ui->tutorial->ActiveSelf());
    Enter(UISTATE::PAUSE);
    world.Step();  // the clean-up is the next per-frame step after the switch
    EXPECT_FALSE(ui->tutorial->ActiveSelf());
}

TEST_F(ScreenTest, FirstRunOverlayFreezesTimeAndStopsAfterThreeDismissals) {
    Boot();
    struct Step {
        bool act;
        float timeScale;
        int count;
        bool overlay;
        bool stored;  // "FirstTutorial" is 1
    };
    const Step steps[] = {
        {true, 0.0f, 0, true, false}, {false, 1.0f, 1, false, false},
        {true, 0.0f, 1, true, false}, {false, 1.0f, 2, false, true},
        {true, 0.0f, 2, true, true},  {false, 1.0f, 3, false, true},
        {true, 1.0f, 3, false, true},  // a fourth return of the indicator no longer freezes
    };
    int i = 0;
    for (const Step& s : steps) {
        ui->FirstTutorial(s.act);
        EXPECT_EQ(world.time.timeScale, s.timeScale) << "step " << i;
        EXPECT_EQ(ui->tutorialCount, s.count) << "step " << i;
        EXPECT_EQ(ui->firstTutorial->ActiveSelf(), s.overlay) << "step " << i;
        EXPECT_EQ(engine::Prefs().GetInt("FirstTutorial", 0) == 1, s.stored) << "step " << i;
        ++i;
    }
    EXPECT_TRUE(ui->firstTutor);  // stays on for the rest of the run
}

// A resource folder with every screen but one.
class MissingScreenTest : public ScreenTest {
protected:
    MissingScreenTest() : ScreenTest({Folder()}) {}
    ~MissingScreenTest() override { fs::remove_all(Folder()); }
    static fs::path Folder() {
        static const fs::path dir =
            fs::temp_directory_path() / ("tideline-missing-screen-" + std::to_string(::getpid()));
        if (!fs::exists(dir)) {
            fs::create_directories(dir / "Prefabs/UI");
            for (const auto& entry : fs::directory_iterator(SCREENS / "Prefabs/UI"))
                if (entry.path().stem() != "Win")
                    fs::copy_file(entry.path(), dir / "Prefabs/UI" / entry.path().filename());
        }
        return dir;
    }
};

TEST_F(MissingScreenTest, RequiredScreensStopTheBootWithOneLineAndAnExitRequest) {
    engine::log::Capture capture;
    Build();
    StartBoot();
    world.Steps(120);
    EXPECT_EQ(capture.Count("This Path: Prefabs/UI/Win may not be found"), 1);
    EXPECT_EQ(capture.Count("Missing screen template(s): Prefabs/UI/Win."), 1);
    EXPECT_TRUE(UIManager::bootFailed);
    EXPECT_TRUE(engine::Platform().quit.IsRequested());
    EXPECT_FALSE(ui->canPressed);  // the boot never reached the menu
    EXPECT_FALSE(ui->mainMenu->ActiveSelf());
}

TEST_F(MissingScreenTest, OptionalScreensLeaveAnEmptySlotAndTheGameGoesOn) {
    engine::log::Capture capture;
    Build();
    ui->screensRequired = false;
    StartBoot();
    ASSERT_TRUE(testenv::StepUntil(
        world, [&] { return ui->mainMenu && ui->mainMenu->ActiveSelf() && ui->canPressed; }, 300));
    EXPECT_EQ(capture.Count("Missing screen template(s): Prefabs/UI/Win. The game goes on"), 1);
    EXPECT_FALSE(UIManager::bootFailed);
    EXPECT_FALSE(engine::Platform().quit.IsRequested());
    EXPECT_EQ(ui->missingScreens, std::vector<std::string>{"Win"});
    EXPECT_FALSE(ui->win);
    Enter(UISTATE::WIN);  // the empty slot is skipped
    EXPECT_FALSE(ui->gameplay->ActiveSelf());
}

// The world resources' preload runs after the stage manager's and before the first game, which
// shows its stage's water; the main camera then clears to the weather's sky.
TEST(BootWorldTest, TheWorldPreloadRunsAfterTheStagesAndTheCameraClearsToTheSky) {
    testenv::GameTestEnv env{
        {testenv::WorldFixtures(), testenv::StageFixtures(), testenv::ScreenFixtures()}};
    engine::World world;
    engine::log::Capture capture;
    testenv::GameScene game = testenv::BuildGame(world);
    game.camera->clearMode = engine::Camera::ClearMode::SOLID_COLOR;
    ASSERT_TRUE(testenv::StepUntil(
        world, [&] { return game.AtMenu(); }, 600));
    EXPECT_EQ(game.camera->clearMode, engine::Camera::ClearMode::SKYBOX);
    int lastStage = -1, world3 = -1;
    for (int i = 0; i < static_cast<int>(capture.Lines().size()); ++i) {
        const std::string& text = capture.Lines()[i].text;
        if (text.find("Load Raw Stage...90") != std::string::npos) lastStage = i;
        // The fixtures' one missing world template.
        if (text.find("Prefabs/Character/Character3") != std::string::npos) world3 = i;
    }
    EXPECT_GT(world3, lastStage);
    // Loaded before the first game: the stage's water is on show.
    ASSERT_TRUE(game.resources->water[0][2]);
    EXPECT_TRUE(game.resources->water[0][2]->ActiveSelf());
}

}  // namespace
