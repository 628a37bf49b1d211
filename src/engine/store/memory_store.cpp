// The in-memory key-value store.
#include "engine/store/memory_store.h"

#include <bit>

namespace engine {
namespace {

bool SameValue(const MemoryStore::Value& a, const MemoryStore::Value& b) {
    // Different types never match, so int 1 and float 1.0f count as a change and Put replaces the
    // type too. This check also keeps std::get<float>(b) below from throwing.
    if (a.index() != b.index()) return false;
    // Compared with ==, a NaN would differ from itself and count as a change on every Put, while
    // -0.0f over 0.0f would be dropped as equal.
    if (const float* fa = std::get_if<float>(&a))
        return std::bit_cast<uint32_t>(*fa) == std::bit_cast<uint32_t>(std::get<float>(b));
    return a == b;
}

}  // namespace

const MemoryStore::Value* MemoryStore::Find(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

bool MemoryStore::Put(std::string_view key, Value value) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        // The key becomes an owned string only on insertion; the lookup above works on the view
        // through the transparent hash.
        values_.emplace(std::string(key), std::move(value));
        return true;
    }
    if (SameValue(it->second, value)) return false;
    it->second = std::move(value);
    return true;
}

bool MemoryStore::Erase(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return false;
    values_.erase(it);
    return true;
}

void MemoryStore::SetInt(std::string_view key, int32_t value) { Put(key, value); }
void MemoryStore::SetFloat(std::string_view key, float value) { Put(key, value); }
void MemoryStore::SetString(std::string_view key, std::string_view value) {
    Put(key, std::string(value));
}

int32_t MemoryStore::GetInt(std::string_view key, int32_t defaultValue) const {
    const Value* value = Find(key);
    // get_if yields null for another type, so a stored 2.0f or "2" is not converted: GetInt
    // returns defaultValue, just as for an absent key.
    const int32_t* stored = value ? std::get_if<int32_t>(value) : nullptr;
    return stored ? *stored : defaultValue;
}

float MemoryStore::GetFloat(std::string_view key, float defaultValue) const {
    const Value* value = Find(key);
    const float* stored = value ? std::get_if<float>(value) : nullptr;
    return stored ? *stored : defaultValue;
}

std::string MemoryStore::GetString(std::string_view key, std::string defaultValue) const {
    const Value* value = Find(key);
    const std::string* stored = value ? std::get_if<std::string>(value) : nullptr;
    return stored ? *stored : std::move(defaultValue);
}

// Ignores the type, so this can be true while a getter of another type still answers its default.
bool MemoryStore::HasKey(std::string_view key) const { return Find(key) != nullptr; }
void MemoryStore::DeleteKey(std::string_view key) { Erase(key); }
void MemoryStore::DeleteAll() { values_.clear(); }

}  // namespace engine
