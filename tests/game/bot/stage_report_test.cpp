// Adding up a stage's runs: every end lands in one column, and the JSON a worker prints reads
// back as the same report.
#include "game/bot/stage_report.h"

#include <gtest/gtest.h>

namespace {

using End = game::RaceOutcome::End;
using Enums::OBSTACLE;

// The defaults let a case name only what its end depends on: the losses leave the time at 0.
game::RaceOutcome Outcome(End end, OBSTACLE reason = OBSTACLE::NONE, double seconds = 0.0) {
    game::RaceOutcome o;
    o.end = end;
    o.reason = reason;
    o.seconds = seconds;
    return o;
}

TEST(StageReport, EveryEndLandsInOneColumn) {
    game::StageReport r;
    r.stage = 15;
    r.format = game::FormatName(15);
    r.difficulty = game::DifficultyName(Enums::DIFFICULTY::HARD);
    r.skill = "good";
    // With no win added there is no time to average, so the result is empty, not 0.
    EXPECT_FALSE(r.MeanFinishSeconds());
    for (const auto& o :
         {Outcome(End::WON, OBSTACLE::NONE, 20.0), Outcome(End::WON, OBSTACLE::NONE, 30.0),
          Outcome(End::LOST, OBSTACLE::SHARK), Outcome(End::LOST, OBSTACLE::SHARK),
          Outcome(End::LOST, OBSTACLE::BOAT), Outcome(End::LOST, OBSTACLE::RACE),
          Outcome(End::LOST, OBSTACLE::NONE), Outcome(End::UNFINISHED)})
        r.Add(o);
    EXPECT_EQ(r.runs, 8);
    EXPECT_EQ(r.wins, 2);
    // Losses and the unfinished run count in the divisor: 2 / 8.
    EXPECT_DOUBLE_EQ(r.WinRate(), 0.25);
    // Only wins are averaged, (20 + 30) / 2; the zero times of the other six runs would drag it to
    // 6.25.
    EXPECT_DOUBLE_EQ(*r.MeanFinishSeconds(), 25.0);
    EXPECT_EQ(r.deaths, (std::array<int, 5>{0, 2, 0, 0, 1}));  // ANCHOR SHARK BUOY SWIMMER BOAT
    // RACE and NONE have no slot in deaths, so each is counted apart; 2 + 3 + 1 + 1 + 1 makes the
    // 8 runs.
    EXPECT_EQ(r.lostToRivals, 1);
    EXPECT_EQ(r.otherLosses, 1);
    EXPECT_EQ(r.unfinished, 1);

    const nlohmann::json json = r.ToJson();
    EXPECT_EQ(json["format"], "duel");
    EXPECT_EQ(json["difficulty"], "HARD");
    EXPECT_EQ(json["deaths"]["SHARK"], 2);
    EXPECT_DOUBLE_EQ(json["meanFinishSeconds"].get<double>(), 25.0);
    const auto back = game::StageReport::FromJson(json);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->ToJson(), json);

    // An object lacking fields and a non-object both give an empty result.
    EXPECT_FALSE(game::StageReport::FromJson(nlohmann::json{{"stage", 1}}));
    EXPECT_FALSE(game::StageReport::FromJson(nlohmann::json::array()));
}

TEST(StageReport, FormatsFollowTheStageNumber) {
    // 10 and 90 are multiples of 5 too, yet must not read as duels.
    for (const auto& [stage, format] :
         {std::pair{1, "solo"}, std::pair{5, "duel"}, std::pair{10, "six-swimmer"},
          std::pair{15, "duel"}, std::pair{90, "six-swimmer"}, std::pair{91, "solo"}})
        EXPECT_STREQ(game::FormatName(stage), format) << stage;
}

}  // namespace
