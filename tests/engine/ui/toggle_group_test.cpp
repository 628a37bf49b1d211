// Toggles alone and in exclusive groups: who switches, and the order listeners hear it.
#include "engine/ui/toggle_group.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/toggle.h"
#include "ui_fixture.h"

namespace {

using namespace engine;

// Three toggles share one group, and each listener appends a line such as "t1 on" to `heard`.
// Tests compare the states with that log, which shows both who was notified and in what order.
class ToggleGroupTest : public ui_test::UiFixture {
protected:
    ToggleGroupTest() {
        group = canvas->AddComponent<ToggleGroup>();
        for (int i = 0; i < 3; ++i) {
            const std::string name = "t" + std::to_string(i);
            GameObject* o = Panel(name.c_str(), canvas, {i * 200.0f, 0, 100, 100});
            auto* t = o->AddComponent<Toggle>();
            t->group = group;
            // The name is captured by value because the string ends with its loop round, long
            // before a toggle fires.
            t->onValueChanged.AddListener(
                [this, name](bool on) { heard.push_back(name + (on ? " on" : " off")); });
            toggles.push_back(t);
        }
        // Starts with one toggle on and nothing in the log, so tests needn't clear it first.
        toggles[0]->SetIsOnWithoutNotify(true);
    }
    // Aims at the middle of the 100-unit square: toggle 1 spans 200 to 300, so the tap lands at
    // (250, 50).
    void TapToggle(int i) { Tap({i * 200.0f + 50, 50}); }
    std::vector<bool> States() const {
        std::vector<bool> s;
        for (const Toggle* t : toggles) s.push_back(t->isOn);
        return s;
    }

    ToggleGroup* group = nullptr;
    std::vector<Toggle*> toggles;
    std::vector<std::string> heard;
};

using Lines = std::vector<std::string>;
using Flags = std::vector<bool>;

TEST_F(ToggleGroupTest, SwitchingOneOnSwitchesTheOthersOffFirst) {
    TapToggle(1);
    EXPECT_EQ(States(), (Flags{false, true, false}));
    EXPECT_EQ(heard, (Lines{"t0 off", "t1 on"}));
    heard.clear();
    toggles[2]->SetIsOn(true);
    EXPECT_EQ(heard, (Lines{"t1 off", "t2 on"}));
    EXPECT_EQ(group->ActiveToggles(), (std::vector<Toggle*>{toggles[2]}));
}

TEST_F(ToggleGroupTest, TheLastToggleOnStaysOnUnlessTheGroupAllowsSwitchingOff) {
    // By default neither a tap nor a call from code may leave the group with nothing on, and the
    // refused change notifies nobody.
    TapToggle(0);
    toggles[0]->SetIsOn(false);
    EXPECT_EQ(States(), (Flags{true, false, false}));
    EXPECT_TRUE(heard.empty());

    group->allowSwitchOff = true;
    TapToggle(0);
    EXPECT_EQ(States(), (Flags{false, false, false}));
    EXPECT_EQ(heard, (Lines{"t0 off"}));
    EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(ToggleGroupTest, OnlyRealChangesNotify) {
    toggles[0]->SetIsOn(true);
    toggles[1]->SetIsOnWithoutNotify(true);  // still switches t0 off, silently
    EXPECT_EQ(States(), (Flags{false, true, false}));
    EXPECT_TRUE(heard.empty());
    // Clears the group although allowSwitchOff was not set, and does notify.
    group->SetAllTogglesOff();
    EXPECT_EQ(heard, (Lines{"t1 off"}));
}

TEST_F(ToggleGroupTest, InactiveMembersAndInactiveGroupsDoNotTakePart) {
    toggles[1]->gameObject->SetActive(false);
    toggles[1]->SetIsOnWithoutNotify(true);  // not a member while inactive: t0 stays on
    EXPECT_EQ(States(), (Flags{true, true, false}));
    toggles[1]->gameObject->SetActive(true);

    group->SetEnabled(false);  // no group in effect: each toggle is on its own
    toggles[2]->SetIsOn(true);
    // Without the group in effect, t2 going on leaves t1 on, and t0 may go off.
    toggles[0]->SetIsOn(false);
    EXPECT_EQ(States(), (Flags{false, true, true}));
    group->SetEnabled(true);

    // Joining a group while on switches the group's others off.
    Toggle* loner = Panel("loner", canvas, {0, 500, 10, 10})->AddComponent<Toggle>();
    loner->SetIsOnWithoutNotify(true);
    // Drops the lines from the steps above. Enabling the group again left t1 and t2 both on; the
    // join below is what switches them off. The loner has no listener, so it adds no line.
    heard.clear();
    loner->SetGroup(group);
    EXPECT_EQ(States(), (Flags{false, false, false}));
    EXPECT_EQ(heard, (Lines{"t1 off", "t2 off"}));
}

TEST_F(ToggleGroupTest, AToggleWithoutAGroupFlipsOnEveryClick) {
    // Leaving the group by a plain field write is enough: t1 can go off again, and t0 stays on
    // throughout.
    toggles[1]->group = nullptr;
    TapToggle(1);
    TapToggle(1);
    EXPECT_EQ(heard, (Lines{"t1 on", "t1 off"}));
    EXPECT_TRUE(toggles[0]->isOn);
}

}  // namespace
