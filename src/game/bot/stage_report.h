// What the bot's runs of one stage came to, as the `tideline bot` table and its JSON show it.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/bot/bot_race.h"

namespace game {

// The hazard kinds a run can die on, in the table's column order.
inline constexpr std::array<Enums::OBSTACLE, 5> HAZARD_KINDS = {
    Enums::OBSTACLE::ANCHOR, Enums::OBSTACLE::SHARK, Enums::OBSTACLE::BUOY,
    Enums::OBSTACLE::SWIMMER, Enums::OBSTACLE::BOAT};

const char* ObstacleName(Enums::OBSTACLE obstacle);
const char* DifficultyName(Enums::DIFFICULTY difficulty);
// "solo", "duel" or "six-swimmer", from the stage number.
const char* FormatName(int stage);

struct StageReport {
    int stage = 0;
    std::string format;
    std::string difficulty;
    std::string skill;
    int runs = 0;
    int wins = 0;
    double winSeconds = 0.0;                        // summed over the won runs
    std::array<int, HAZARD_KINDS.size()> deaths{};  // by HAZARD_KINDS
    int lostToRivals = 0;
    int otherLosses = 0;  // lost, and no screen said why
    int unfinished = 0;   // cut at the time cap, or nothing to play

    void Add(const RaceOutcome& outcome);
    double WinRate() const { return runs > 0 ? static_cast<double>(wins) / runs : 0.0; }
    // Nothing without a win.
    std::optional<double> MeanFinishSeconds() const;

    nlohmann::json ToJson() const;
    // Nothing when `json` is not a stage report.
    static std::optional<StageReport> FromJson(const nlohmann::json& json);
};

// The table printed by `tideline bot`: a header, then one line per stage.
std::string FormatReportTable(const std::vector<StageReport>& stages);
// The same table as a Markdown section headed by the skill, run count and seed.
std::string FormatReportMarkdown(const std::vector<StageReport>& stages, const std::string& skill,
                                 int runs, uint64_t seed);
// {"skill", "runs", "seed", "stages": [...]}, what --report writes.
nlohmann::json ReportJson(const std::vector<StageReport>& stages, const std::string& skill,
                          int runs, uint64_t seed);

}  // namespace game
