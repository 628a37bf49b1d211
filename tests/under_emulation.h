// Whether the tests run under a user-mode emulator (make test-arm64 says so), which lacks a few
// of the process facilities some tests rely on.
#pragma once

#include <cstdlib>
#include <string_view>

inline bool UnderEmulation() {
    const char* value = std::getenv("TIDELINE_UNDER_EMULATION");
    return value != nullptr && std::string_view(value) == "1";
}
