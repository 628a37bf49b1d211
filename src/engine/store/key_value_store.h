// The interface of the player-state store: typed values (int32, float, text) under text keys.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// Each key holds exactly one value of one type. A read with another type than the stored one
// answers the caller's default (so a stale key from an older build never decodes as garbage),
// and a set with another type replaces the value and its type.
class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;

    virtual void SetInt(std::string_view key, int32_t value) = 0;
    virtual int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const = 0;

    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual float GetFloat(std::string_view key, float defaultValue = 0) const = 0;

    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual std::string GetString(std::string_view key, std::string defaultValue = {}) const = 0;

    // True when the key holds a value of any type.
    virtual bool HasKey(std::string_view key) const = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;

    // Pushes everything written so far to its final place (a no-op where there is none).
    virtual void Flush() = 0;

    virtual std::size_t KeyCount() const = 0;

protected:
    KeyValueStore() = default;
    KeyValueStore(const KeyValueStore&) = default;
    KeyValueStore& operator=(const KeyValueStore&) = default;
};

}  // namespace engine
