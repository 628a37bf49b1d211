// Achievements: the service interface the controller reports to, and the desktop's local one,
// kept in its own file in the data folder.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace game {

struct Achievement {
    std::string id;
    double percentCompleted = 0.0;
    bool completed = false;
};

// Callbacks run before the call returns or later, always on the main loop.
class AchievementsService {
public:
    virtual ~AchievementsService() = default;
    virtual bool IsAuthenticated() const = 0;
    virtual void Authenticate(std::function<void(bool success)> done) = 0;
    virtual void LoadAchievements(std::function<void(std::vector<Achievement>)> done) = 0;
    // `progress` in percent; 100 or more completes it.
    virtual void ReportProgress(const std::string& id, double progress,
                                std::function<void(bool success)> done) = 0;
};

// The local player is always there and always signs in. Progress only grows; it is written at
// once to the file (when one is given), so a later run loads it back.
class LocalAchievements final : public AchievementsService {
public:
    // Empty: memory only.
    explicit LocalAchievements(std::filesystem::path file = {});

    bool IsAuthenticated() const override { return authenticated_; }
    void Authenticate(std::function<void(bool)> done) override;
    void LoadAchievements(std::function<void(std::vector<Achievement>)> done) override;
    void ReportProgress(const std::string& id, double progress,
                        std::function<void(bool)> done) override;

private:
    // The file is read once, before the first load or report, so a report never drops what an
    // earlier run stored.
    void EnsureLoaded();
    bool Save() const;

    std::filesystem::path file_;
    bool authenticated_ = false;
    bool loaded_ = false;
    std::map<std::string, Achievement> achievements_;
};

}  // namespace game
