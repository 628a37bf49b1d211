// The automation script and the driver: parsing, taps, waits on dumped fields, the clock.
#include <gtest/gtest.h>

#include "engine/automation/automation_driver.h"
#include "engine/automation/automation_script.h"
#include "engine/platform/log.h"
#include "engine/platform/platform_services.h"
#include "engine/scene/type_registry.h"
#include "engine/ui/button.h"
#include "engine/world.h"
#include "../ui/ui_fixture.h"

namespace {

using engine::ParseAutomationScript;
using engine::ScriptCommand;

TEST(AutomationScript, ParsesEveryCommand) {
    std::string error;
    auto script = ParseAutomationScript(
        "# comment\n"
        "wait-frames 3\n"
        "wait-seconds 0.5   # trailing comment\n"
        "tap 0.25 0.75\n"
        "back\n"
        "press Canvas/Menu/Play\n"
        "wait-until Player MoveTap.combo 3 10\n"
        "wait-until Player MoveTap.state idle\n"
        "clock +3600\n"
        "clock -60\n"
        "clock set 2026-12-24T08:00:00\n"
        "time-scale 0\n",
        error);
    ASSERT_TRUE(script) << error;
    // Checked before the indexing below, which would otherwise run past a shorter list.
    ASSERT_EQ(script->size(), 11u);
    const auto& s = *script;
    EXPECT_EQ(s[0].frames, 3);
    EXPECT_EQ(s[0].line, 2);
    EXPECT_DOUBLE_EQ(s[1].seconds, 0.5);
    EXPECT_FLOAT_EQ(s[2].point.y, 0.75f);
    EXPECT_EQ(s[4].path, "Canvas/Menu/Play");
    EXPECT_EQ(s[5].component, "MoveTap");
    EXPECT_EQ(s[5].field, "combo");
    // The awaited value is typed: 3 is read as a number, and `idle` further down as a string.
    EXPECT_EQ(s[5].value, 3);
    EXPECT_DOUBLE_EQ(s[5].seconds, 10.0);
    EXPECT_EQ(s[6].value, "idle");
    // No timeout was written on this line, so 30 seconds is the default.
    EXPECT_DOUBLE_EQ(s[6].seconds, 30.0);
    // Both relative clock forms keep their shift in `seconds`, with the sign.
    EXPECT_DOUBLE_EQ(s[8].seconds, -60.0);
    EXPECT_EQ(s[9].kind, ScriptCommand::Kind::CLOCK_SET);
    EXPECT_FLOAT_EQ(s[10].scale, 0.0f);
}

// A component type and first field the engine knows, so press-field lines can name them.
struct Board : engine::Component {
    TL_COMPONENT(Board)
public:
    engine::Ref<engine::Button> ok;
    std::vector<engine::Ref<engine::Button>> rows;
    // A field that is no reference, for the case where press-field is pointed at something that
    // cannot be pressed.
    int count = 0;
    // Scripts see these names, not the C++ members. A field left out here would be refused as
    // unknown, as `Board.nothing` is below.
    static void Reflect(engine::TypeBuilder<Board>& t) {
        t.Field("ok", &Board::ok).Field("rows", &Board::rows).Field("count", &Board::count);
    }
};
// Lets the parser find the type by its name; `Nobody`, which has no registration, is refused.
TL_REGISTER_COMPONENT(Board)

TEST(AutomationScript, ReadsPressFieldPaths) {
    std::string error;
    auto script = ParseAutomationScript("press-field Board.rows[12].claim.x\npress-field Board.ok\n",
                                        error);
    ASSERT_TRUE(script) << error;
    const ScriptCommand& c = (*script)[0];
    EXPECT_EQ(c.kind, ScriptCommand::Kind::PRESS_FIELD);
    EXPECT_EQ(c.component, "Board");
    EXPECT_EQ(c.field, "rows[12].claim.x");
    // A name and its index become separate steps, the index step with an empty name: rows, item
    // 12, claim, x. Parsing checks the type and the first field only. Whether `claim` exists is
    // found out when the command runs, which is why this path parses although a Button reference
    // has no such member.
    EXPECT_EQ(c.fieldPath, (std::vector<engine::FieldStep>{{"rows"}, {"", 12}, {"claim"}, {"x"}}));
    // The description joins type and field back into the text as the script wrote it.
    EXPECT_EQ(engine::DescribeCommand(c),
              (nlohmann::json{{"line", 1}, {"command", "press-field"}, {"field", "Board.rows[12].claim.x"}}));
    EXPECT_EQ((*script)[1].fieldPath, (std::vector<engine::FieldStep>{{"ok"}}));
}

TEST(AutomationScript, RejectsBadLinesWithTheirNumber) {
    const struct {
        const char* text;
        const char* fragment;
    } cases[] = {
        {"jump 3", "line 1: unknown command"},
        {"wait-frames\n", "wait-frames takes"},
        {"\nwait-frames -1", "line 2:"},
        {"wait-frames 2.5", "whole number"},
        {"tap 1.5 0.5", "viewport point"},
        {"tap 0.5", "viewport point"},
        {"wait-until Player combo 3", "Component.field"},
        {"wait-until Player A.b 3 0", "timeout"},
        {"clock 60", "+SECONDS"},
        {"clock set 2026-13-01T00:00:00", "YYYY-MM-DD"},
        {"back now", "back takes nothing"},
        // Values no run can use: no number, out of range, or too long to wait for.
        {"time-scale 1e30", "time-scale takes a number from 0 to 100"},
        {"time-scale nan", "time-scale"},
        {"time-scale inf", "time-scale"},
        {"time-scale -1", "time-scale"},
        {"time-scale 1e400", "time-scale"},
        {"wait-seconds nan", "wait-seconds"},
        {"wait-seconds inf", "wait-seconds"},
        {"wait-seconds 3601", "from 0 to 3600"},
        {"wait-frames 108001", "from 0 to 108000"},
        {"wait-frames 99999999999", "wait-frames"},
        {"tap nan 0.5", "viewport point"},
        {"tap 0.5 -inf", "viewport point"},
        {"wait-until Player A.b 3 nan", "timeout"},
        {"wait-until Player A.b 3 1e9", "timeout"},
        {"clock +nan", "clock takes"},
        {"clock +1e300", "clock's range"},
        {"wait-frames 1\ntime-scale nan", "line 2:"},
        // press-field: Component.field, the field's steps well formed, type and field known.
        {"press-field", "press-field takes one Component.field"},
        {"press-field Board", "press-field takes one Component.field"},
        {"press-field Board.ok extra", "press-field takes one Component.field"},
        {"press-field .ok", "press-field takes Component.field"},
        {"press-field Board.", "press-field takes Component.field"},
        {"press-field Board.rows[", "press-field takes Component.field"},
        {"press-field Board.rows[]", "press-field takes Component.field"},
        {"press-field Board.rows[-1]", "press-field takes Component.field"},
        {"press-field Board.rows[+1]", "press-field takes Component.field"},
        {"press-field Board.rows[x]", "press-field takes Component.field"},
        {"press-field Board.rows[0]x", "press-field takes Component.field"},
        {"press-field Board.rows..x", "press-field takes Component.field"},
        {"press-field Bo-ard.ok", "press-field takes Component.field"},
        {"press-field Nobody.ok", "no component type \"Nobody\""},
        {"press-field Board.nothing", "Board has no field \"nothing\""},
        {"wait-frames 1\npress-field Board.rows[0]\npress-field Board.none", "line 3:"},
    };
    for (const auto& c : cases) {
        // A new string for each case, so that an earlier message cannot match by accident.
        std::string error;
        EXPECT_FALSE(ParseAutomationScript(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.fragment), std::string::npos) << c.text << " -> " << error;
    }
}

// Counts what a component sees from inside its own Update. A press that the driver sets too early
// or too late for the frame therefore does not show up here, even if the input state looks right
// from outside.
struct Counter : engine::Component {
    TL_COMPONENT(Counter)
public:
    int presses = 0;
    int positionless = 0;
    int updates = 0;
    void Update() override {
        ++updates;
        const engine::Input& input = engine::World::Current().input;
        if (input.PointerPressedThisFrame()) ++presses;
        // Not an alternative to the line above: a press without a position is counted by both.
        if (input.PositionlessPressThisFrame()) ++positionless;
    }
    static void Reflect(engine::TypeBuilder<Counter>& t) {
        // `presses` and `updates` can be read by name through the driver. `positionless` is left
        // out, so tests read it from the object.
        t.Field("presses", &Counter::presses).Field("updates", &Counter::updates);
    }
};

class DriverTest : public ::testing::Test {
protected:
    // The clock belongs to the platform services, not to the world, so a time set by one test
    // would otherwise carry over into the next.
    void TearDown() override { engine::ResetPlatformForTests(); }
    // The order of these three members matters: `counter` is created in `world` and `driver` is
    // bound to it, and members are initialized in the order of declaration.
    engine::World world;
    Counter* counter = world.scene.CreateObject("Player")->AddComponent<Counter>();
    engine::AutomationDriver driver{world};
};

TEST_F(DriverTest, TapIsOnePressInTheNextFrame) {
    driver.Tap({0.5f, 0.3f});
    // Tap runs the frame itself, so the press has already been seen when it returns. The three
    // further frames must not see it again.
    EXPECT_EQ(counter->presses, 1);
    EXPECT_EQ(world.time.frameCount, 1u);
    driver.RunFrames(3);
    EXPECT_EQ(counter->presses, 1);
    EXPECT_EQ(counter->positionless, 0);
    EXPECT_FALSE(world.input.PointerHeld());
}

TEST_F(DriverTest, KeyTapIsAPressWithoutPositionThatLeavesThePointerWhereItWas) {
    driver.Tap({0.2f, 0.9f});
    driver.KeyTap();
    EXPECT_EQ(counter->presses, 2);
    EXPECT_EQ(counter->positionless, 1);
    // The position is still the one from the tap before, although the key press came after it.
    EXPECT_EQ(world.input.PointerPosition(), engine::Vec2(0.2f, 0.9f));
    driver.RunFrames(2);
    EXPECT_EQ(counter->positionless, 1);
    EXPECT_FALSE(world.input.PointerHeld());
}

TEST_F(DriverTest, WaitUntilReadsDumpedFieldsAndTimesOut) {
    EXPECT_TRUE(driver.WaitUntil("Player", "Counter", "updates", 10, 5.0));
    // One update a frame, and the wait ends on the frame where the value matches, not some frames
    // later.
    EXPECT_EQ(counter->updates, 10);
    EXPECT_FALSE(driver.WaitUntil("Player", "Counter", "presses", 1, 0.5));
    // Frames last 1/30 of a second, so the half second that runs out adds 15 to the 10.
    EXPECT_EQ(world.time.frameCount, 25u);  // 10 frames, then half a second
    // An object that does not exist gives an empty result, not a default value that could pass for
    // a real one.
    EXPECT_FALSE(driver.ReadField("Nobody", "Counter", "updates"));
}

TEST_F(DriverTest, ClockMovesWithFramesAndCommands) {
    ASSERT_TRUE(driver.SetClock("2026-12-24T23:59:50"));
    driver.RunFrames(300);  // ten seconds of frames
    // A clock that was set keeps running with the frames: 300 of them at 30 a second take 23:59:50
    // over midnight into the next day.
    EXPECT_EQ(engine::Platform().clock.Now().ToIso(), "2026-12-25T00:00:00");
    // 86400 seconds are one day, so only the date changes.
    driver.ShiftClock(-86400);
    EXPECT_EQ(engine::Platform().clock.Now().ToIso(), "2026-12-24T00:00:00");
}

TEST_F(DriverTest, ScriptStopsAtTheFirstFailure) {
    std::string error;
    auto script =
        ParseAutomationScript("wait-frames 2\npress Nothing/Here\nwait-frames 50\n", error);
    ASSERT_TRUE(script);
    EXPECT_FALSE(driver.Run(*script));
    // The two frames are those of the first wait. The failed press used none, and the wait of 50
    // after it did not start.
    EXPECT_EQ(world.time.frameCount, 2u);
}

// The frame limit ends what nothing else would: a game-time wait at time scale 0.
TEST_F(DriverTest, FrameLimitEndsACommandThatWouldWaitForever) {
    std::string error;
    // At time scale 0 frames still run but game time stands still, so the one second never passes.
    auto script = ParseAutomationScript("time-scale 0\nwait-seconds 1\nwait-frames 5\n", error);
    ASSERT_TRUE(script) << error;
    // Has to exist before Run, since it counts only what is logged during its lifetime.
    engine::log::Capture capture;
    driver.frameLimit = 90;
    EXPECT_FALSE(driver.Run(*script));
    EXPECT_EQ(world.time.frameCount, 90u);
    EXPECT_EQ(capture.Count("limit of 90 frames with line 2 unfinished"), 1);
}

TEST_F(DriverTest, FrameLimitStopsEveryCommandThatNeedsAFrame) {
    // The limit is 10 frames in each case. A command fails when it needs an eleventh, not when the
    // tenth is used up: `updates` reaches 10 in the tenth frame and still succeeds, while half a
    // second would need 15 frames.
    const struct {
        const char* script;
        bool ok;
        uint64_t frames;
    } cases[] = {
        {"wait-frames 10", true, 10},  // ends exactly at the limit
        {"wait-frames 11", false, 10},
        {"wait-seconds 0.5", false, 10},
        {"wait-frames 10\ntap 0.5 0.5", false, 10},
        {"wait-until Player Counter.updates 99 5", false, 10},
        {"wait-until Player Counter.updates 10 5", true, 10},
        {"wait-frames 10\nclock +60\nback", true, 10},  // need no frame
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        // A world of its own for each case, so the frame count starts at 0 and the limit is not
        // already partly spent.
        engine::World w;
        w.scene.CreateObject("Player")->AddComponent<Counter>();
        engine::AutomationDriver d{w};
        d.frameLimit = 10;
        std::string error;
        auto script = ParseAutomationScript(c.script, error);
        ASSERT_TRUE(script) << error;
        EXPECT_EQ(d.Run(*script), c.ok);
        EXPECT_EQ(w.time.frameCount, c.frames);
    }
}

// press-field finds the component by type and presses what the field refers to, the very object
// even beside a sibling of the same name; every way of missing says what was missing.
class PressFieldTest : public ui_test::UiFixture {
protected:
    // The buttons lie on top of each other with the same rectangle, so a tap could not tell them
    // apart; only the reference can. The listener keeps a reference to `clicks`, so the caller's
    // counter must live as long as the button can be pressed.
    engine::Button* AddButton(const char* name, int& clicks) {
        auto* button = Panel(name, canvas, {0, 0, 100, 100})->AddComponent<engine::Button>();
        button->onClick.AddListener([&clicks] { ++clicks; });
        return button;
    }
    engine::AutomationDriver driver{world};
};

TEST_F(PressFieldTest, PressesTheWidgetAFieldRefersTo) {
    int first = 0, second = 0, ok = 0;
    // An inactive board first: the active one is found before it.
    engine::GameObject* hidden = world.scene.CreateObject("Hidden");
    hidden->AddComponent<Board>();
    hidden->SetActive(false);
    auto* board = world.scene.CreateObject("Board")->AddComponent<Board>();
    // Two buttons with the same name: a press by path could not single out the second one.
    board->rows = {AddButton("Row", first), AddButton("Row", second)};
    board->ok = AddButton("Ok", ok);

    std::string error;
    auto script = ParseAutomationScript("press-field Board.rows[1]\npress-field Board.ok\n", error);
    ASSERT_TRUE(script) << error;
    EXPECT_TRUE(driver.Run(*script));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(ok, 1);

    // With none active, the first: a screen's controller is pressed through while it is hidden.
    int other = 0;
    // Now both boards are inactive, and the search falls back to the one created first, `hidden`.
    // Its button sits on the canvas, outside the board's object, so it can still be pressed.
    board->gameObject->SetActive(false);
    hidden->GetComponent<Board>()->ok = AddButton("Other", other);
    EXPECT_TRUE(driver.PressField("Board", {{"ok"}}));
    EXPECT_EQ(other, 1);
    // Still 1 from the script above: the second board's button was not pressed as well.
    EXPECT_EQ(ok, 1);
}

TEST_F(PressFieldTest, SaysWhatIsMissing) {
    int clicks = 0;
    auto* board = world.scene.CreateObject("Board")->AddComponent<Board>();
    board->rows = {AddButton("Row", clicks)};
    engine::Button* off = AddButton("Off", clicks);
    off->interactable = false;
    // `rows` holds one item, so index 1 is the first that is out of range. `ok` is not set yet and
    // `count` is an int, and both end in the same message. The last case needs a check in the
    // driver too, since calling PressField directly skips the one made by the parser.
    const struct {
        std::vector<engine::FieldStep> path;
        const char* warning;
    } cases[] = {
        {{{"rows"}, {"", 1}}, "Cannot press Board.rows[1]: Board.rows has no item 1"},
        {{{"rows"}, {"claim"}}, "Board.rows has no member \"claim\""},
        {{{"rows"}, {"", 0}, {"claim"}}, "Board.rows[0] has no member \"claim\""},
        {{{"ok"}}, "Cannot press Board.ok: it refers to no object"},
        {{{"count"}}, "Cannot press Board.count: it refers to no object"},
        {{{"nothing"}}, "Board has no field \"nothing\""},
    };
    for (const auto& c : cases) {
        // One capture for each case, so the count of 1 covers this press alone.
        engine::log::Capture capture;
        EXPECT_FALSE(driver.PressField("Board", c.path)) << c.warning;
        EXPECT_EQ(capture.Count(c.warning), 1) << c.warning;
    }
    // The reference now leads to a real button, but one that is not interactable, and the press
    // has to report failure instead of clicking it.
    board->ok = off;
    EXPECT_FALSE(driver.PressField("Board", {{"ok"}}));
    EXPECT_FALSE(driver.PressField("Counter", {{"presses"}}));  // no such component in the scene
    EXPECT_EQ(clicks, 0);
}

}  // namespace
