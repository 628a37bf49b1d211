// Reading the members of sprite assets: errors name the JSON path of the fault.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace engine::sprite_json {

inline bool Fail(std::string& error, const std::string& path, const std::string& what) {
    error = path + ": " + what;
    return false;
}

// A number of at least `lowest`, or above it when `strict`.
inline bool ReadNumber(const nlohmann::json& j, const std::string& path, float lowest, bool strict,
                       float& out, std::string& error) {
    if (!j.is_number()) return Fail(error, path, "expected a number");
    const float v = j.get<float>();
    if (strict ? v <= lowest : v < lowest)
        return Fail(error, path,
                    strict ? "expected a positive number" : "expected a number of at least 0");
    out = v;
    return true;
}

// Any finite number.
inline bool ReadNumber(const nlohmann::json& j, const std::string& path, float& out,
                       std::string& error) {
    if (!j.is_number()) return Fail(error, path, "expected a number");
    out = j.get<float>();
    return true;
}

inline bool ReadNumbers(const nlohmann::json& j, const std::string& path, int count, float lowest,
                        bool strict, float* out, std::string& error) {
    if (!j.is_array() || static_cast<int>(j.size()) != count)
        return Fail(error, path, "expected a list of " + std::to_string(count) + " numbers");
    for (int i = 0; i < count; ++i)
        if (!ReadNumber(j[i], path + "/" + std::to_string(i), lowest, strict, out[i], error))
            return false;
    return true;
}

}  // namespace engine::sprite_json
