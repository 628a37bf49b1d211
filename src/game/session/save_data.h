// The player's saved state: gems, owned and chosen skins, theme, weather and the daily chest.
// Every change is stored the moment it is made, the daily timestamps included.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/platform/local_clock.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/type_registry.h"
#include "game/core/bool_collection.h"

class SaveData : public engine::Component {
    TL_COMPONENT(SaveData)
public:
    // Owned flag per skin: slot i is skin i + 1, stored as "c" + (i + 1).
    BoolCollection character;
    bool dgr = false;  // the daily chest is ready to claim
    bool ftp = false;  // first time playing
    int ds = 0;        // daily streak: chests made ready so far
    int ss = 0;        // selected skin slot, 0-based
    int g = 0;         // gems owned
    int cs = 0;        // current skin number, 1-based
    int us = 0;        // skins unlocked so far; sets the next skin's price
    int t = 0;         // zone level shown on the win screen
    int w = 0;         // current weather, a WEATHER value
    // When the next chest becomes ready, and when the last one was made ready. Written through
    // NextDailyReward / LastAddedTime so a kill after a change cannot undo it.
    engine::LocalDateTime nextDailyReward;
    engine::LocalDateTime lastAddedTime;
    // A restore routine runs and has not seen a ready chest yet; a claim waits while it is set.
    bool restoring = false;

    // Each setter stores its value under its key at once.
    bool FirstTimePlaying() const { return ftp; }
    void FirstTimePlaying(bool value);
    int Weather() const { return w; }
    void Weather(int value);
    int Theme() const { return t; }
    void Theme(int value);
    bool DailyGiftReady() const { return dgr; }
    void DailyGiftReady(bool value);
    int UnlockedSkin() const { return us; }
    void UnlockedSkin(int value);
    // Stored under "Character".
    int CurrentSkin() const { return cs; }
    void CurrentSkin(int value);
    int DailyStreak() const { return ds; }
    void DailyStreak(int value);
    int SelectedSkin() const { return ss; }
    void SelectedSkin(int value);
    int Gem() const { return g; }
    void Gem(int value);
    const engine::LocalDateTime& NextDailyReward() const { return nextDailyReward; }
    void NextDailyReward(const engine::LocalDateTime& value);
    const engine::LocalDateTime& LastAddedTime() const { return lastAddedTime; }
    void LastAddedTime(const engine::LocalDateTime& value);

    // Boot step: every key into its field, then the daily timestamps and the restore routine.
    engine::Routine Preload();
    // Stores both daily timestamps (also done whenever one changes).
    void SaveDaily();
    // Once per frame until the chest is ready: makes it ready when its deadline has come and
    // hands the countdown text to the daily screen. Several may run at once.
    engine::Routine RestoreRoutine();
    void CanClaim();  // called by nothing
    static engine::LocalDateTime AddDuration(const engine::LocalDateTime& time, int duration);

    // The daily screen's countdown for a deadline `secondsLeft` away.
    static std::string TimerText(bool ready, std::int64_t secondsLeft);

    static void Reflect(engine::TypeBuilder<SaveData>& t);

private:
    void LoadDaily();
    // Empty or absent text is the current time; unreadable text too, with a warning.
    engine::LocalDateTime StringToDate(std::string_view key) const;
    // A deadline more than a day ahead can only come from a clock set back: bring it to a day.
    void ClampDeadline(const engine::LocalDateTime& now);
    void UpdateTimer();
    void UpdateDaily();
};
