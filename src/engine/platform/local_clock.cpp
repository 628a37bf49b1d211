// Calendar arithmetic, ISO parsing and formatting, the system zone's offsets, and the two clock
// modes.
#include "engine/platform/local_clock.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace engine {
namespace {

constexpr std::int64_t SECONDS_PER_DAY = 86400;

bool IsLeapYear(std::int64_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(std::int64_t year, int month) {
    static constexpr int DAYS[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : DAYS[month - 1];
}

// Days since 1970-01-01 in the proleptic Gregorian calendar (H. Hinnant's days_from_civil).
std::int64_t DaysFromCivil(std::int64_t year, int month, int day) {
    year -= month <= 2;
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const std::int64_t yearOfEra = year - era * 400;
    const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

// The inverse of DaysFromCivil.
void CivilFromDays(std::int64_t days, int& year, int& month, int& day) {
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const std::int64_t dayOfEra = days - era * 146097;
    const std::int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;
    day = static_cast<int>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
    month = static_cast<int>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
    year = static_cast<int>(yearOfEra + era * 400 + (month <= 2));
}

std::int64_t ClampEpoch(std::int64_t seconds) {
    return std::clamp(seconds, MIN_EPOCH_SECONDS, MAX_EPOCH_SECONDS);
}

// Whole seconds of `seconds`, clamped into the supported range before the integer cast so an
// absurd value cannot overflow it.
std::int64_t ClampedWholeSeconds(double seconds) {
    if (std::isnan(seconds)) return 0;
    constexpr double LIMIT = static_cast<double>(MAX_EPOCH_SECONDS - MIN_EPOCH_SECONDS);
    return static_cast<std::int64_t>(std::clamp(std::floor(seconds), -LIMIT, LIMIT));
}

double SystemSeconds() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

// Reads `count` decimal digits at `pos`; false when any is not a digit.
bool ReadDigits(std::string_view text, std::size_t pos, std::size_t count, int& out) {
    out = 0;
    for (std::size_t i = pos; i < pos + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        out = out * 10 + (text[i] - '0');
    }
    return true;
}

// "+HH:MM" or "+HH:MM:SS" (or with "-"), in seconds; the hours below 24.
std::optional<int> ParseOffset(std::string_view text) {
    if (text.size() != 6 && text.size() != 9) return std::nullopt;
    if ((text[0] != '+' && text[0] != '-') || text[3] != ':') return std::nullopt;
    if (text.size() == 9 && text[6] != ':') return std::nullopt;
    int hours = 0, minutes = 0, seconds = 0;
    if (!ReadDigits(text, 1, 2, hours) || !ReadDigits(text, 4, 2, minutes) ||
        (text.size() == 9 && !ReadDigits(text, 7, 2, seconds)))
        return std::nullopt;
    if (hours > 23 || minutes > 59 || seconds > 59) return std::nullopt;
    const int magnitude = hours * 3600 + minutes * 60 + seconds;
    return text[0] == '-' ? -magnitude : magnitude;
}

// The fields read as UTC, for any year: unlike EpochUtcFromDateTime this never refuses, so it
// can tell how far past the supported range a zone's reading lies.
std::int64_t FieldsAsUtc(const LocalDateTime& fields) {
    return DaysFromCivil(fields.year, fields.month, fields.day) * SECONDS_PER_DAY +
           fields.hour * 3600 + fields.minute * 60 + fields.second;
}

// The system zone's reading of `instant`; false when the C library cannot convert it. The
// offset is worked out from the fields rather than taken from tm_gmtoff, which is not standard.
bool SystemReading(std::int64_t instant, LocalDateTime& reading) {
    const auto timeValue = static_cast<std::time_t>(instant);
    std::tm local{};
    if (!localtime_r(&timeValue, &local)) return false;
    reading.year = local.tm_year + 1900;
    reading.month = local.tm_mon + 1;
    reading.day = local.tm_mday;
    reading.hour = local.tm_hour;
    reading.minute = local.tm_min;
    // localtime_r may report a leap second as :60; the game never wants to see one.
    reading.second = std::min(local.tm_sec, 59);
    reading.epochSeconds = instant;
    reading.utcOffsetSeconds = static_cast<int>(FieldsAsUtc(reading) - instant);
    return true;
}

int SystemOffsetAt(std::int64_t instant) {
    LocalDateTime reading;
    return SystemReading(instant, reading) ? reading.utcOffsetSeconds : 0;
}

// A reading of an instant already in the supported range. Near its ends the zone's offset can
// push the fields past them (New Year 10000 in a zone ahead of UTC); the fields then stop at the
// end, as ToIso() must keep four year digits.
LocalDateTime SystemReadingInRange(std::int64_t instant) {
    LocalDateTime reading;
    if (!SystemReading(instant, reading)) return DateTimeFromEpochUtc(instant);
    const std::int64_t fields = FieldsAsUtc(reading);
    const std::int64_t excess = fields > MAX_EPOCH_SECONDS   ? fields - MAX_EPOCH_SECONDS
                                : fields < MIN_EPOCH_SECONDS ? fields - MIN_EPOCH_SECONDS
                                                             : 0;
    if (excess != 0 && !SystemReading(instant - excess, reading))
        return DateTimeFromEpochUtc(instant);
    return reading;
}

// The instant whose system-zone reading is `localAsUtc` (local fields read as UTC), with the
// rules of LocalClock::FromLocalFields for repeated and skipped readings.
std::int64_t SystemInstantOfLocal(std::int64_t localAsUtc) {
    // Every zone is less than a day from UTC and none changes its offset twice within two days,
    // so the offsets in force a day either side are the only candidates.
    const int before = SystemOffsetAt(localAsUtc - SECONDS_PER_DAY);
    const int after = SystemOffsetAt(localAsUtc + SECONDS_PER_DAY);
    // Of two instants with the same reading, the one with the larger offset comes first.
    for (const int offset : {std::max(before, after), std::min(before, after)})
        if (SystemOffsetAt(localAsUtc - offset) == offset) return localAsUtc - offset;
    // No instant has this reading: the clocks jumped over it, from `before` to `after`.
    return localAsUtc - before;
}

}  // namespace

namespace {
// "YYYY-MM-DDTHH:MM:SS" followed by `suffix`.
void WriteFields(const LocalDateTime& t, const char* suffix, char (&buffer)[96]) {
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d%s", t.year, t.month, t.day,
                  t.hour, t.minute, t.second, suffix);
}
}  // namespace

std::string LocalDateTime::ToIso() const {
    char buffer[96];
    WriteFields(*this, "", buffer);
    return buffer;
}

std::string LocalDateTime::ToText() const {
    std::string text;
    WriteText(text);
    return text;
}

void LocalDateTime::WriteText(std::string& out) const {
    const int magnitude = utcOffsetSeconds < 0 ? -utcOffsetSeconds : utcOffsetSeconds;
    char offset[16];
    if (magnitude % 60 == 0)
        std::snprintf(offset, sizeof offset, "%c%02d:%02d", utcOffsetSeconds < 0 ? '-' : '+',
                      magnitude / 3600, magnitude / 60 % 60);
    else
        std::snprintf(offset, sizeof offset, "%c%02d:%02d:%02d", utcOffsetSeconds < 0 ? '-' : '+',
                      magnitude / 3600, magnitude / 60 % 60, magnitude % 60);
    char text[96];
    WriteFields(*this, offset, text);
    out.assign(text);
}

LocalDateTime DateTimeFromEpochUtc(std::int64_t epochSeconds) {
    epochSeconds = ClampEpoch(epochSeconds);
    LocalDateTime result;
    result.epochSeconds = epochSeconds;
    // Floor division, so instants before 1970 land on the right day.
    std::int64_t days = epochSeconds / SECONDS_PER_DAY;
    std::int64_t secondOfDay = epochSeconds % SECONDS_PER_DAY;
    if (secondOfDay < 0) {
        secondOfDay += SECONDS_PER_DAY;
        --days;
    }
    CivilFromDays(days, result.year, result.month, result.day);
    result.hour = static_cast<int>(secondOfDay / 3600);
    result.minute = static_cast<int>(secondOfDay / 60 % 60);
    result.second = static_cast<int>(secondOfDay % 60);
    return result;
}

std::optional<std::int64_t> EpochUtcFromDateTime(const LocalDateTime& fields) {
    if (fields.year < 0 || fields.year > 9999) return std::nullopt;
    if (fields.month < 1 || fields.month > 12) return std::nullopt;
    if (fields.day < 1 || fields.day > DaysInMonth(fields.year, fields.month)) return std::nullopt;
    if (fields.hour < 0 || fields.hour > 23) return std::nullopt;
    if (fields.minute < 0 || fields.minute > 59) return std::nullopt;
    if (fields.second < 0 || fields.second > 59) return std::nullopt;
    return DaysFromCivil(fields.year, fields.month, fields.day) * SECONDS_PER_DAY +
           fields.hour * 3600 + fields.minute * 60 + fields.second;
}

std::optional<LocalDateTime> ParseDateTime(std::string_view text) {
    // YYYY-MM-DDTHH:MM:SS
    // 0123456789012345678
    if (text.size() != 19) return std::nullopt;
    if (text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':')
        return std::nullopt;
    LocalDateTime fields;
    if (!ReadDigits(text, 0, 4, fields.year) || !ReadDigits(text, 5, 2, fields.month) ||
        !ReadDigits(text, 8, 2, fields.day) || !ReadDigits(text, 11, 2, fields.hour) ||
        !ReadDigits(text, 14, 2, fields.minute) || !ReadDigits(text, 17, 2, fields.second))
        return std::nullopt;
    const auto epoch = EpochUtcFromDateTime(fields);
    if (!epoch) return std::nullopt;
    fields.epochSeconds = *epoch;
    return fields;
}

std::optional<LocalDateTime> ParseDateTimeWithOffset(std::string_view text) {
    if (text.size() < 20) return std::nullopt;
    auto fields = ParseDateTime(text.substr(0, 19));
    if (!fields) return std::nullopt;
    const std::string_view suffix = text.substr(19);
    const std::optional<int> offset = suffix == "Z" ? 0 : ParseOffset(suffix);
    if (!offset) return std::nullopt;
    fields->utcOffsetSeconds = *offset;
    fields->epochSeconds -= *offset;
    if (fields->epochSeconds < MIN_EPOCH_SECONDS || fields->epochSeconds > MAX_EPOCH_SECONDS)
        return std::nullopt;
    return fields;
}

LocalClock::LocalClock() : LocalClock(&SystemSeconds) {}

LocalClock::LocalClock(SystemSecondsSource source) : source_(source ? source : &SystemSeconds) {}

LocalDateTime LocalClock::Now() const {
    return At(manual_ ? manualSeconds_ : ClampedWholeSeconds(source_() + systemOffset_));
}

LocalDateTime LocalClock::At(std::int64_t epochSeconds) const {
    epochSeconds = ClampEpoch(epochSeconds);
    return manual_ ? DateTimeFromEpochUtc(epochSeconds) : SystemReadingInRange(epochSeconds);
}

std::optional<LocalDateTime> LocalClock::FromLocalFields(const LocalDateTime& fields) const {
    const auto asUtc = EpochUtcFromDateTime(fields);
    if (!asUtc) return std::nullopt;
    return At(manual_ ? *asUtc : SystemInstantOfLocal(*asUtc));
}

std::optional<LocalDateTime> LocalClock::FromText(std::string_view text) const {
    if (const auto zoned = ParseDateTimeWithOffset(text)) return At(zoned->epochSeconds);
    if (const auto local = ParseDateTime(text)) return FromLocalFields(*local);
    return std::nullopt;
}

bool LocalClock::SetNow(const LocalDateTime& fields) {
    const auto epoch = EpochUtcFromDateTime(fields);
    if (!epoch) return false;
    SetNow(*epoch);
    return true;
}

void LocalClock::SetNow(std::int64_t epochSeconds) {
    manual_ = true;
    manualSeconds_ = ClampEpoch(epochSeconds);
    manualFraction_ = 0.0;
}

void LocalClock::UseSystemClock() {
    manual_ = false;
    systemOffset_ = 0.0;
}

void LocalClock::Advance(double seconds) {
    if (!manual_ || !std::isfinite(seconds) || seconds <= 0.0) return;
    AddToManual(seconds);
}

void LocalClock::Shift(double seconds) {
    if (!std::isfinite(seconds)) return;
    if (manual_) {
        AddToManual(seconds);
    } else {
        constexpr double LIMIT = static_cast<double>(MAX_EPOCH_SECONDS - MIN_EPOCH_SECONDS);
        systemOffset_ = std::clamp(systemOffset_ + seconds, -LIMIT, LIMIT);
    }
}

void LocalClock::AddToManual(double seconds) {
    const std::int64_t whole = ClampedWholeSeconds(seconds);
    double fraction = manualFraction_ + (seconds - static_cast<double>(whole));
    // seconds - whole is in [0, 1) unless clamped, so at most one carry either way.
    std::int64_t carry = ClampedWholeSeconds(fraction);
    fraction -= static_cast<double>(carry);
    const std::int64_t next = manualSeconds_ + whole + carry;
    manualSeconds_ = ClampEpoch(next);
    manualFraction_ = (next == manualSeconds_) ? fraction : 0.0;
}

}  // namespace engine
