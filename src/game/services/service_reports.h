// The three report services the game talks to (social app events, analytics design and
// progression events, install attribution), all written to the process's EventSink.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace game {

// The value of an event's one parameter as its caller has it: a flag, a number, or a text that
// lives through the call. It becomes JSON only inside the report.
class ReportValue {
public:
    ReportValue(bool flag) : kind_(Kind::FLAG), flag_(flag) {}
    ReportValue(int integer) : kind_(Kind::INTEGER), integer_(integer) {}
    ReportValue(float number) : kind_(Kind::NUMBER), number_(number) {}
    ReportValue(const char* text) : kind_(Kind::TEXT), text_(text) {}
    ReportValue(const std::string& text) : kind_(Kind::TEXT), text_(text) {}

    // Puts the value in `slot` as nlohmann::json would convert it, in the text `slot` already
    // holds when there is one.
    void WriteTo(nlohmann::json& slot) const;

private:
    enum class Kind { FLAG, INTEGER, NUMBER, TEXT };
    Kind kind_;
    bool flag_ = false;
    int integer_ = 0;
    float number_ = 0.0f;
    std::string_view text_;
};

// Sends one event when reports are switched on. Main loop only.
void Report(const std::string& service, const std::string& name,
            nlohmann::json parameters = nlohmann::json::object());
// The same with one parameter. The event is put together in a record kept for the next one, so
// an event sent again and again (one per tap) allocates nothing once warm.
void Report(const std::string& service, const std::string& name, const std::string& parameter,
            const ReportValue& value);

class SocialSdk {
public:
    bool IsInitialized() const { return initialized_; }
    // Finishes at once (a local service has nothing to wait for) and calls `onInit`. The game is
    // never hidden by it, so `onHideGame` is kept only for the callers' sake.
    void Init(std::function<void()> onInit, std::function<void(bool)> onHideGame);
    void ActivateApp();
    // One app event with no value to sum and one parameter.
    void LogAppEvent(const std::string& eventName, const nlohmann::json& parameters);
    void LogAppEvent(const std::string& eventName, const std::string& parameter,
                     const ReportValue& value);

private:
    bool initialized_ = false;
    std::function<void(bool)> onHideGame_;
};

enum class ProgressionStatus { START, COMPLETE, FAIL };

class AnalyticsSdk {
public:
    void Initialize();
    void NewDesignEvent(const std::string& eventName);
    void NewDesignEvent(const std::string& eventName, float value);
    // `level` is the stage number written in decimal.
    void NewProgressionEvent(ProgressionStatus status, const std::string& level);

private:
    bool initialized_ = false;
};

// Its one piece of state, whether this installation's first launch was already reported, lives
// in its own file in the data folder, never in the game's store.
class AttributionSdk {
public:
    void SetKey(const std::string& key) { key_ = key; }
    void SetIsDebug(bool debug) { debug_ = debug; }
    void SetAppId(const std::string& appId) { appId_ = appId; }
    // Reports "install" on the first launch the state file has not seen (then marks it), and
    // "launch" on every start. Neither the key nor the identifiers are written anywhere.
    void InitSdk(const std::string& key, const std::string& callbackObject);
    // Empty: kept in memory only (tests).
    void SetStateFile(std::filesystem::path file) { stateFile_ = std::move(file); }
    bool FirstLaunchSeen() const { return firstLaunchSeen_; }

private:
    std::string key_;
    std::string appId_;
    bool debug_ = false;
    std::filesystem::path stateFile_;
    bool firstLaunchSeen_ = false;
};

}  // namespace game
