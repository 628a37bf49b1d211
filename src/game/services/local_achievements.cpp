// The local achievements file: {"achievements":[{"id":..,"percentCompleted":..}]}.
#include "game/services/local_achievements.h"

#include <algorithm>
#include <cmath>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/platform/log.h"
#include "game/services/state_file.h"

namespace game {

// Keeps achievements in a map by id and mirrors them to an optional JSON file. Loading and
// reporting both go through EnsureLoaded first, and each accepted report rewrites the whole file
// through Save. Reports are refused until Authenticate has been called.
LocalAchievements::LocalAchievements(std::filesystem::path file) : file_(std::move(file)) {}

void LocalAchievements::Authenticate(std::function<void(bool)> done) {
    authenticated_ = true;
    if (done) done(true);
}

void LocalAchievements::EnsureLoaded() {
    if (loaded_ || file_.empty()) return;
    // Set before reading, so a missing or unreadable file is not tried again on every call.
    loaded_ = true;
    const nlohmann::json json = ReadStateFile(file_);
    // No file at all is a normal first run: start empty, without a warning.
    if (json.is_discarded() && !std::filesystem::exists(file_)) return;
    if (!json.is_object() || !json.contains("achievements") || !json["achievements"].is_array()) {
        // Kept aside, so the next report does not write over whatever it still holds.
        std::filesystem::path aside = file_;
        aside += ".corrupt";
        std::error_code ec;
        std::filesystem::rename(file_, aside, ec);
        engine::log::Warning("The achievements file does not read; it is kept as " +
                             aside.filename().string() + " and a new one starts");
        return;
    }
    // A bad entry is skipped alone and the rest still load; if an id appears twice, the later
    // entry wins.
    for (const auto& a : json["achievements"]) {
        if (!a.is_object() || !a.contains("id") || !a["id"].is_string()) continue;
        const auto p = a.value("percentCompleted", nlohmann::json(0.0));
        const double percent = p.is_number() ? p.get<double>() : 0.0;
        Achievement loaded{a["id"].get<std::string>(), std::isfinite(percent) ? percent : 0.0};
        // Worked out from the percentage, since the file does not store it.
        loaded.completed = loaded.percentCompleted >= 100.0;
        achievements_[loaded.id] = loaded;
    }
}

void LocalAchievements::LoadAchievements(std::function<void(std::vector<Achievement>)> done) {
    EnsureLoaded();
    std::vector<Achievement> list;
    for (const auto& [id, a] : achievements_) list.push_back(a);
    if (done) done(std::move(list));
}

void LocalAchievements::ReportProgress(const std::string& id, double progress,
                                       std::function<void(bool)> done) {
    EnsureLoaded();
    bool ok = authenticated_ && !id.empty() && std::isfinite(progress);
    if (ok) {
        Achievement& a = achievements_[id];
        a.id = id;
        // Progress never falls and stays within 0 to 100: with 60 stored, a report of 40 leaves 60
        // and one of 130 gives 100.
        a.percentCompleted = std::clamp(std::max(a.percentCompleted, progress), 0.0, 100.0);
        a.completed = a.percentCompleted >= 100.0;
        // If the write fails the caller gets false, but the new progress stays in memory and goes
        // out with the next successful save.
        ok = Save();
    }
    if (done) done(ok);
}

bool LocalAchievements::Save() const {
    if (file_.empty()) return true;
    nlohmann::json list = nlohmann::json::array();
    for (const auto& [id, a] : achievements_)
        list.push_back({{"id", id}, {"percentCompleted", a.percentCompleted}});
    return WriteStateFile(file_, {{"achievements", list}});
}

}  // namespace game
