// Runs part of a test in another time zone: sets TZ and re-reads it, and puts both back after.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>

namespace engine::testing {

class TimeZoneOverride {
public:
    // `zone` is a tz database name such as "Asia/Kolkata". Without its file the C library would
    // quietly use UTC and a test meant for another zone would pass for the wrong reason.
    explicit TimeZoneOverride(const std::string& zone) {
        if (const char* current = std::getenv("TZ")) saved_ = current;
        const char* folder = std::getenv("TZDIR");
        const std::filesystem::path file =
            std::filesystem::path(folder && *folder ? folder : "/usr/share/zoneinfo") / zone;
        if (!std::filesystem::is_regular_file(file))
            ADD_FAILURE() << "no time zone data at " << file << " (is tzdata installed?)";
        setenv("TZ", zone.c_str(), 1);
        tzset();
    }
    ~TimeZoneOverride() {
        if (saved_)
            setenv("TZ", saved_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    TimeZoneOverride(const TimeZoneOverride&) = delete;
    TimeZoneOverride& operator=(const TimeZoneOverride&) = delete;

private:
    std::optional<std::string> saved_;
};

}  // namespace engine::testing
