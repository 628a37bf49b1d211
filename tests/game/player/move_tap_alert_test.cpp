// The danger sign a trap raises over the swimmer: shown with its sound only while a run is in
// play, past the start jump's first half and neither paused nor over.
#include <gtest/gtest.h>

#include "swim_fixture.h"

namespace {

class AlertTest : public swimtest::SwimTest {
protected:
    void SetUp() override {
        SwimTest::SetUp();
        if (HasFatalFailure()) return;
        // The character's own sign, which its controller names.
        for (engine::Transform* child : swimmer->transform.Children())
            if (child->Owner().Name() == "Alert") sign = &child->Owner();
        ASSERT_NE(sign, nullptr);
        ASSERT_EQ(Field("alert"), "PlayerParent/Character1/Alert");
    }
    engine::GameObject* sign = nullptr;
};

TEST_F(AlertTest, ShownWithItsSoundOnlyWhileARunIsInPlay) {
    struct Case {
        const char* name;
        bool resetPose, started, ended, paused;
        bool shown;
    };
    const Case cases[] = {
        {"in play", false, true, false, false, true},
        {"start jump's first half", true, true, false, false, false},
        {"not started", false, false, false, false, false},
        {"over", false, true, true, false, false},
        {"paused", false, true, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PrepareStage(1);
        StartRun();
        Set("init", c.resetPose);
        game.session->isGameStarted = c.started;
        game.session->isGameEnded = c.ended;
        game.session->isGamePaused = c.paused;
        sign->SetActive(false);
        Sound().ClearPlays();
        move->EnableAlert();
        EXPECT_EQ(sign->ActiveSelf(), c.shown);
        EXPECT_EQ(Played(),
                  c.shown ? std::vector<std::string>{"danger"} : std::vector<std::string>{});
    }
}

}  // namespace
