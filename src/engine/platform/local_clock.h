// The local date and time the game sees (daily chest, notifications), real or set by hand.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A wall-clock reading. `epochSeconds` is the instant in seconds since 1970-01-01T00:00:00 UTC;
// the date and time fields are that instant in the clock's zone (the system zone, or UTC when
// set by hand), which is `utcOffsetSeconds` ahead of UTC at that instant.
struct LocalDateTime {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    std::int64_t epochSeconds = 0;
    // Fields minus instant: 19800 in Asia/Kolkata, -18000 in New York in winter, 0 in UTC.
    int utcOffsetSeconds = 0;

    // "YYYY-MM-DDTHH:MM:SS", the fields alone, for people and traces. It does not name an
    // instant (the same text is another instant in another zone or after a daylight-saving
    // change), so never store it: store ToText().
    std::string ToIso() const;
    // "YYYY-MM-DDTHH:MM:SS+HH:MM" (or -HH:MM; +HH:MM:SS for an offset with seconds, as zones had
    // before standard time): the fields with their offset, which name the instant in any zone.
    // LocalClock::FromText reads it back.
    std::string ToText() const;
    // ToText() into `out`, in its storage: for a caller that writes one every frame.
    void WriteText(std::string& out) const;

    bool operator==(const LocalDateTime&) const = default;
};

// The range every reading is kept in, so ToIso() always has four year digits and parses back:
// 0000-01-01T00:00:00 .. 9999-12-31T23:59:59.
inline constexpr std::int64_t MIN_EPOCH_SECONDS = -62167219200;
inline constexpr std::int64_t MAX_EPOCH_SECONDS = 253402300799;

// Exactly "YYYY-MM-DDTHH:MM:SS" naming a real date and time (no leap second, no zone suffix);
// epochSeconds is filled by reading the fields as UTC, the zone of a clock set by hand. For a
// text read back from storage use LocalClock::FromText.
std::optional<LocalDateTime> ParseDateTime(std::string_view text);

// "YYYY-MM-DDTHH:MM:SS" followed by "Z", "+HH:MM", "-HH:MM" or the same with ":SS" (below 24
// hours), as ToText() writes it; fields and offset as written, epochSeconds their instant.
// nullopt without an offset, or when the instant lies outside the supported range.
std::optional<LocalDateTime> ParseDateTimeWithOffset(std::string_view text);

// The fields of an instant read as UTC (calendar arithmetic only, no time zone database);
// the instant is first clamped to the supported range.
LocalDateTime DateTimeFromEpochUtc(std::int64_t epochSeconds);

// The instant of the fields read as UTC; nullopt when they are not a real date and time in
// the supported range. The epochSeconds member is ignored.
std::optional<std::int64_t> EpochUtcFromDateTime(const LocalDateTime& fields);

// System mode (the default): the system clock in the system zone, plus an offset.
// Manual mode (after SetNow): a fixed reading in UTC that moves only through Advance() and
// Shift(), and never reads the system clock, so headless runs are repeatable.
class LocalClock {
public:
    // The system time as fractional seconds since the epoch; swappable for tests.
    using SystemSecondsSource = double (*)();

    LocalClock();
    explicit LocalClock(SystemSecondsSource source);

    LocalDateTime Now() const;

    // `epochSeconds` read in this clock's zone: the system zone in system mode, UTC in manual
    // mode. Clamped so that the instant and the fields both stay in the supported range.
    LocalDateTime At(std::int64_t epochSeconds) const;
    // The reading of the instant that `fields` (epochSeconds and utcOffsetSeconds ignored) name
    // in this clock's zone; nullopt when they are not a real date and time. Where the zone
    // repeats an hour (clocks going back) it is the earlier of the two instants; where the zone
    // skips the fields (clocks going forward) they are read with the offset from before the
    // jump, so 02:30 in a jump from 02:00 to 03:00 reads as 03:30.
    std::optional<LocalDateTime> FromLocalFields(const LocalDateTime& fields) const;
    // A stored date-time text as a reading in this clock's zone: ToText()'s form names its
    // instant exactly; the form without an offset (written before texts carried one) is read as
    // local fields in this zone (FromLocalFields). nullopt for any other text.
    std::optional<LocalDateTime> FromText(std::string_view text) const;

    // Switches to manual mode at the given fields; false (and nothing changes) when they are
    // not a real date and time.
    bool SetNow(const LocalDateTime& fields);
    // Switches to manual mode at the given instant, clamped to the supported range.
    void SetNow(std::int64_t epochSeconds);
    // Back to system mode with no offset.
    void UseSystemClock();
    bool IsManual() const { return manual_; }

    // Real time passing, fed by the frame loop: moves a manual clock forward; negative or
    // non-finite amounts are ignored. System mode already moves on its own, so this is a no-op.
    void Advance(double seconds);
    // Moves the reading forward or back in either mode (the offset in system mode).
    void Shift(double seconds);

private:
    void AddToManual(double seconds);

    SystemSecondsSource source_;
    bool manual_ = false;
    // Manual time as whole seconds plus a fraction in [0, 1): per-frame additions to one big
    // double would lose the fraction to rounding and drift.
    std::int64_t manualSeconds_ = 0;
    double manualFraction_ = 0.0;
    double systemOffset_ = 0.0;
};

}  // namespace engine
