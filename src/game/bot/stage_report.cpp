// Adding up the bot's runs of a stage, and writing them as a table and as JSON.
#include "game/bot/stage_report.h"

#include <cstdio>

#include "game/player/race_format.h"

namespace game {

// These names are also the keys under "deaths" in the JSON, so renaming one makes FromJson reject
// reports written earlier.
const char* ObstacleName(Enums::OBSTACLE obstacle) {
    switch (obstacle) {
        case Enums::OBSTACLE::NONE:
            return "NONE";
        case Enums::OBSTACLE::ANCHOR:
            return "ANCHOR";
        case Enums::OBSTACLE::SHARK:
            return "SHARK";
        case Enums::OBSTACLE::BUOY:
            return "BUOY";
        case Enums::OBSTACLE::SWIMMER:
            return "SWIMMER";
        case Enums::OBSTACLE::BOAT:
            return "BOAT";
        case Enums::OBSTACLE::RACE:
            return "RACE";
    }
    // Reached only by a value outside the enumeration, such as a bad cast.
    return "NONE";
}

const char* DifficultyName(Enums::DIFFICULTY difficulty) {
    switch (difficulty) {
        case Enums::DIFFICULTY::EASY:
            return "EASY";
        case Enums::DIFFICULTY::NORMAL:
            return "NORMAL";
        case Enums::DIFFICULTY::HARD:
            return "HARD";
    }
    return "EASY";
}

// The six-swimmer test comes first, so it wins if both tests hold for a stage; a stage that passes
// neither is solo.
const char* FormatName(int stage) {
    if (race_format::IsSixSwimmerStage(stage)) return "six-swimmer";
    if (race_format::IsDuelStage(stage)) return "duel";
    return "solo";
}

// Puts each run in exactly one bucket, so wins, unfinished, lostToRivals, otherLosses and the sum
// of deaths always add up to runs when a report is filled only through here.
void StageReport::Add(const RaceOutcome& outcome) {
    ++runs;
    switch (outcome.end) {
        case RaceOutcome::End::WON:
            ++wins;
            // Only won runs add their time, which is what lets MeanFinishSeconds divide by wins
            // alone.
            winSeconds += outcome.seconds;
            return;
        case RaceOutcome::End::UNFINISHED:
            ++unfinished;
            return;
        case RaceOutcome::End::LOST:
            break;
    }
    // RACE is not among HAZARD_KINDS, so without this test a loss to a rival would fall through to
    // otherLosses.
    if (outcome.reason == Enums::OBSTACLE::RACE) {
        ++lostToRivals;
        return;
    }
    // The position in HAZARD_KINDS is the slot in deaths: BUOY is third, so it raises deaths[2].
    for (size_t i = 0; i < HAZARD_KINDS.size(); ++i)
        if (HAZARD_KINDS[i] == outcome.reason) {
            ++deaths[i];
            return;
        }
    // What is left is a loss whose reason is NONE or a value outside the list.
    ++otherLosses;
}

std::optional<double> StageReport::MeanFinishSeconds() const {
    if (wins == 0) return std::nullopt;
    return winSeconds / wins;
}

// Writes winRate and meanFinishSeconds for readers of the JSON, although both follow from other
// fields. With 4 runs, 3 wins and 150 winSeconds they are 0.75 and 50.
nlohmann::json StageReport::ToJson() const {
    nlohmann::json deathsJson = nlohmann::json::object();
    for (size_t i = 0; i < HAZARD_KINDS.size(); ++i)
        deathsJson[ObstacleName(HAZARD_KINDS[i])] = deaths[i];
    const auto mean = MeanFinishSeconds();
    // A default-built json value is null, so a stage without a win has a null mean rather than 0.
    return {{"stage", stage},
            {"format", format},
            {"difficulty", difficulty},
            {"skill", skill},
            {"runs", runs},
            {"wins", wins},
            {"winRate", WinRate()},
            {"meanFinishSeconds", mean ? nlohmann::json(*mean) : nlohmann::json()},
            {"winSeconds", winSeconds},
            {"deaths", deathsJson},
            {"lostToRivals", lostToRivals},
            {"otherLosses", otherLosses},
            {"unfinished", unfinished}};
}

// A missing key or a value of the wrong type throws inside the library, and the catch turns that
// into an empty result, so no half-filled report gets out. The derived rate and mean are not read
// back, and the counts are not checked against each other.
std::optional<StageReport> StageReport::FromJson(const nlohmann::json& json) {
    try {
        StageReport r;
        r.stage = json.at("stage").get<int>();
        r.format = json.at("format").get<std::string>();
        r.difficulty = json.at("difficulty").get<std::string>();
        r.skill = json.at("skill").get<std::string>();
        r.runs = json.at("runs").get<int>();
        r.wins = json.at("wins").get<int>();
        r.winSeconds = json.at("winSeconds").get<double>();
        // All five kinds must be present; one missing name rejects the whole report.
        for (size_t i = 0; i < HAZARD_KINDS.size(); ++i)
            r.deaths[i] = json.at("deaths").at(ObstacleName(HAZARD_KINDS[i])).get<int>();
        r.lostToRivals = json.at("lostToRivals").get<int>();
        r.otherLosses = json.at("otherLosses").get<int>();
        r.unfinished = json.at("unfinished").get<int>();
        return r;
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

// The header and row formats repeat the same column widths, so a width changed in one must be
// changed in the other.
std::string FormatReportTable(const std::vector<StageReport>& stages) {
    std::string out;
    char line[256];
    // The header goes through %s arguments, so the percent sign in "win%" is printed as it stands.
    std::snprintf(line, sizeof line,
                  "%5s  %-11s  %-6s  %4s  %5s  %8s  %6s %5s %4s %7s %4s  %6s  %5s  %10s\n", "stage",
                  "format", "diff", "runs", "win%", "finish s", "ANCHOR", "SHARK", "BUOY",
                  "SWIMMER", "BOAT", "rivals", "other", "unfinished");
    out += line;
    for (const StageReport& s : stages) {
        // The dash stays for a stage with no win, and the column is a string so that it can hold
        // either form.
        char finish[16] = "-";
        if (const auto mean = s.MeanFinishSeconds())
            std::snprintf(finish, sizeof finish, "%.1f", *mean);
        // The death columns are picked by fixed index and must follow HAZARD_KINDS; a kind added
        // there does not show until a column is added here and in the Markdown table. Text past
        // 255 characters is cut, newline included.
        std::snprintf(line, sizeof line,
                      "%5d  %-11s  %-6s  %4d  %5.1f  %8s  %6d %5d %4d %7d %4d  %6d  %5d  %10d\n",
                      s.stage, s.format.c_str(), s.difficulty.c_str(), s.runs, 100.0 * s.WinRate(),
                      finish, s.deaths[0], s.deaths[1], s.deaths[2], s.deaths[3], s.deaths[4],
                      s.lostToRivals, s.otherLosses, s.unfinished);
        out += line;
    }
    return out;
}

// The heading uses the skill, run count and seed passed in, not those held in the reports, so the
// caller must keep them in agreement.
std::string FormatReportMarkdown(const std::vector<StageReport>& stages, const std::string& skill,
                                 int runs, uint64_t seed) {
    std::string out = "## Bot " + skill + ", " + std::to_string(runs) + " runs a stage, seed " +
                      std::to_string(seed) + "\n\n";
    out +=
        "| stage | format | difficulty | win % | mean finish s | ANCHOR | SHARK | BUOY | "
        "SWIMMER | BOAT | lost to rivals | other losses | unfinished |\n";
    // One cell for each of the 13 header columns; a trailing colon aligns the column right, which
    // leaves format and difficulty on the left.
    out += "|---:|---|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n";
    char line[256];
    for (const StageReport& s : stages) {
        char finish[16] = "-";
        if (const auto mean = s.MeanFinishSeconds())
            std::snprintf(finish, sizeof finish, "%.1f", *mean);
        // The rate is rounded to a whole percent here: 2 wins in 3 runs print as 67, where the
        // plain table prints 66.7.
        std::snprintf(line, sizeof line,
                      "| %d | %s | %s | %.0f | %s | %d | %d | %d | %d | %d | %d | %d | %d |\n",
                      s.stage, s.format.c_str(), s.difficulty.c_str(), 100.0 * s.WinRate(), finish,
                      s.deaths[0], s.deaths[1], s.deaths[2], s.deaths[3], s.deaths[4],
                      s.lostToRivals, s.otherLosses, s.unfinished);
        out += line;
    }
    return out;
}

nlohmann::json ReportJson(const std::vector<StageReport>& stages, const std::string& skill,
                          int runs, uint64_t seed) {
    // Made an array explicitly, so that an empty stage list is written as [] and not as null.
    nlohmann::json list = nlohmann::json::array();
    for (const StageReport& s : stages) list.push_back(s.ToJson());
    return {{"skill", skill}, {"runs", runs}, {"seed", seed}, {"stages", list}};
}

}  // namespace game
