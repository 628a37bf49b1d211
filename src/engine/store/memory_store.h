// A key-value store that lives in memory only: for tests, and the read cache of persistent stores.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

#include "engine/store/key_value_store.h"

namespace engine {

class MemoryStore : public KeyValueStore {
public:
    // The alternatives' order is the type tag persistent stores write next to a value.
    using Value = std::variant<int32_t, float, std::string>;

    void SetInt(std::string_view key, int32_t value) override;
    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const override;
    void SetFloat(std::string_view key, float value) override;
    float GetFloat(std::string_view key, float defaultValue = 0) const override;
    void SetString(std::string_view key, std::string_view value) override;
    std::string GetString(std::string_view key, std::string defaultValue = {}) const override;
    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    void Flush() override {}
    std::size_t KeyCount() const override { return values_.size(); }

    // The stored value, or nullptr; valid until the next change of the store.
    const Value* Find(std::string_view key) const;
    // Stores `value` under `key`; false when the key already held exactly this value (bit for bit,
    // so 0.0f and -0.0f differ), which lets a persistent store skip a disk write.
    bool Put(std::string_view key, Value value);
    // False when the key was not there.
    bool Erase(std::string_view key);

private:
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const {
            return std::hash<std::string_view>{}(key);
        }
    };
    std::unordered_map<std::string, Value, KeyHash, std::equal_to<>> values_;
};

}  // namespace engine
