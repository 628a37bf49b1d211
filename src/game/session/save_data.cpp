// Loading, storing and the daily chest's restore routine.
#include "game/session/save_data.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>

#include "engine/platform/log.h"
#include "engine/platform/platform_services.h"
#include "engine/store/prefs.h"
#include "game/core/constants.h"
#include "game/core/stored_value_ext.h"
#include "game/screens/ui_manager.h"
#include "game/session/stored_range.h"

TL_REGISTER_COMPONENT(SaveData)

using Quarvel::StoredValueExt;

namespace {

constexpr std::string_view NEXT_DAILY_REWARD = "nextDailyReward";
constexpr std::string_view LAST_ADDED_TIME = "lastAddedTime";

engine::LocalDateTime Now() { return engine::Platform().clock.Now(); }

// Whole seconds from `from` to `to`.
std::int64_t SecondsBetween(const engine::LocalDateTime& from, const engine::LocalDateTime& to) {
    return to.epochSeconds - from.epochSeconds;
}

void StoreDate(std::string_view key, const engine::LocalDateTime& time) {
    StoredValueExt::SetDateTime(key, time);
}

}  // namespace

void SaveData::Reflect(engine::TypeBuilder<SaveData>& t) {
    t.Field("dgr", &SaveData::dgr)
        .Field("ftp", &SaveData::ftp)
        .Field("ds", &SaveData::ds)
        .Field("ss", &SaveData::ss)
        .Field("g", &SaveData::g)
        .Field("cs", &SaveData::cs)
        .Field("us", &SaveData::us)
        .Field("t", &SaveData::t)
        .Field("w", &SaveData::w)
        .Field("restoring", &SaveData::restoring);
}

// ---- Properties ------------------------------------------------------------------------------

void SaveData::FirstTimePlaying(bool value) {
    ftp = value;
    StoredValueExt::SetBool("FirstTimePlaying", value);
}
void SaveData::Weather(int value) {
    w = value;
    engine::Prefs().SetInt("Weather", value);
}
void SaveData::Theme(int value) {
    t = value;
    engine::Prefs().SetInt("Theme", value);
}
void SaveData::DailyGiftReady(bool value) {
    dgr = value;
    StoredValueExt::SetBool("DailyGiftReady", value);
}
void SaveData::UnlockedSkin(int value) {
    us = value;
    engine::Prefs().SetInt("UnlockedSkin", value);
}
void SaveData::CurrentSkin(int value) {
    cs = value;
    engine::Prefs().SetInt("Character", value);
}
void SaveData::DailyStreak(int value) {
    ds = value;
    engine::Prefs().SetInt("DailyStreak", value);
}
void SaveData::SelectedSkin(int value) {
    ss = value;
    engine::Prefs().SetInt("SelectedSkin", value);
}
void SaveData::Gem(int value) {
    g = value;
    engine::Prefs().SetInt("Gem", value);
}
void SaveData::NextDailyReward(const engine::LocalDateTime& value) {
    nextDailyReward = value;
    StoreDate(NEXT_DAILY_REWARD, value);
}
void SaveData::LastAddedTime(const engine::LocalDateTime& value) {
    lastAddedTime = value;
    StoreDate(LAST_ADDED_TIME, value);
}

// ---- Loading ---------------------------------------------------------------------------------

engine::Routine SaveData::Preload() {
    for (int i = 0; i < Const::MAX_SKIN; ++i)
        character.Set(i, StoredValueExt::GetBool(BoolCollection::KeyOf(i), i == 0));

    // The fields directly: nothing is written back. Values that index a table are checked.
    dgr = StoredValueExt::GetBool("DailyGiftReady", false);
    ds = ReadStoredInt("DailyStreak", 0, 0, std::numeric_limits<int32_t>::max());
    ss = ReadStoredInt("SelectedSkin", 0, 0, Const::MAX_SKIN - 1);
    if (!character.Get(ss)) {
        WarnStoredValue("SelectedSkin", ss, "a skin not owned", 0);
        ss = 0;
    }
    g = engine::Prefs().GetInt("Gem", 0);
    cs = ReadStoredInt("Character", 1, 1, Const::MAX_SKIN);
    us = engine::Prefs().GetInt("UnlockedSkin", 1);
    t = engine::Prefs().GetInt("Theme", 1);
    w = ReadStoredInt("Weather", 1, 1, Const::MAX_WEATHER);
    ftp = StoredValueExt::GetBool("FirstTimePlaying", true);
    co_await engine::NextPhysicsStep();

    LoadDaily();
    StartRoutine(RestoreRoutine());
}

engine::LocalDateTime SaveData::StringToDate(std::string_view key) const {
    // An unreadable text warns once and reads as now, so the chest timing starts afresh.
    return StoredValueExt::GetDateTime(key, Now());
}

void SaveData::LoadDaily() {
    nextDailyReward = StringToDate(NEXT_DAILY_REWARD);
    lastAddedTime = StringToDate(LAST_ADDED_TIME);
    ClampDeadline(Now());
}

void SaveData::SaveDaily() {
    StoreDate(NEXT_DAILY_REWARD, nextDailyReward);
    StoreDate(LAST_ADDED_TIME, lastAddedTime);
}

void SaveData::ClampDeadline(const engine::LocalDateTime& now) {
    if (SecondsBetween(now, nextDailyReward) <= Const::DAILY_TIMER) return;
    const engine::LocalDateTime capped = AddDuration(now, Const::DAILY_TIMER);
    engine::log::Warning("The daily chest's deadline " + nextDailyReward.ToIso() +
                         " lies more than a day ahead (was the clock set back?): moved to " +
                         capped.ToIso());
    NextDailyReward(capped);
}

// ---- Daily chest -----------------------------------------------------------------------------

engine::Routine SaveData::RestoreRoutine() {
    // The routine may be hosted by the screen manager: it must not outlive this component.
    const engine::Ref<SaveData> self = this;
    UpdateTimer();
    UpdateDaily();
    restoring = true;
    for (;;) {
        if (dgr) {
            restoring = false;
            co_return;
        }
        const engine::LocalDateTime now = Now();
        ClampDeadline(now);
        engine::LocalDateTime next = nextDailyReward;
        bool madeReady = false;
        // The clock reads whole seconds, so "due" means the deadline's second has come: a
        // fresh install, whose deadline is its loading time, finds its first chest at once.
        // The ready flag ends the loop, so at most one chest per pass, however long away.
        while (SecondsBetween(next, now) >= 0 && !dgr) {
            if (UIManager* ui = UIManager::Instance()) ui->UpdateUIMenu();
            DailyGiftReady(true);
            DailyStreak(ds + 1);
            if (UIManager* ui = UIManager::Instance()) ui->ResetDaily();
            if (SecondsBetween(next, lastAddedTime) > 0) next = lastAddedTime;
            next = AddDuration(next, Const::DAILY_TIMER);
            madeReady = true;
        }
        if (madeReady) {
            NextDailyReward(next);
            LastAddedTime(Now());
        }
        UpdateTimer();
        UpdateDaily();
        co_await engine::NextFrame();
        if (!self) co_return;
    }
}

void SaveData::UpdateTimer() {
    const std::string text = TimerText(dgr, SecondsBetween(Now(), nextDailyReward));
    if (UIManager* ui = UIManager::Instance()) ui->DailyTimer(text);
}

void SaveData::UpdateDaily() {
    if (UIManager* ui = UIManager::Instance()) ui->UpdateDaily();
}

std::string SaveData::TimerText(bool ready, std::int64_t secondsLeft) {
    if (ready) return "YOU CAN CLAIM THE REWARD!";
    // The deadline is never more than a day ahead (ClampDeadline), so the hours run 24 to 0;
    // a deadline already passed (for the one pass before it is taken) reads as zero.
    const std::int64_t left = std::max<std::int64_t>(secondsLeft, 0);
    return fmt::format("NEXT CHEST IN: {:02}:{:02}:{:02}", left / 3600, left / 60 % 60, left % 60);
}

void SaveData::CanClaim() { DailyGiftReady(true); }

engine::LocalDateTime SaveData::AddDuration(const engine::LocalDateTime& time, int duration) {
    // The instant moves by `duration`; its reading (fields and offset) is the clock's there, so a
    // daylight-saving change in between is accounted for.
    return engine::Platform().clock.At(time.epochSeconds + duration);
}
