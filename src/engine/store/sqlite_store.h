// The persistent key-value store: a SQLite file (WAL) behind an in-memory read cache.
#pragma once

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/store/key_value_store.h"
#include "engine/store/memory_store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// Every set is its own transaction and has reached the OS when it returns, so it survives the
// game crashing or being killed right after; Flush() checkpoints the log into the main file,
// which also makes it survive a power cut. Reads never touch the disk. One thread at a time.
class SqliteStore : public KeyValueStore {
public:
    // Never throws and never fails: an unreadable file is moved aside (with one warning) and a
    // fresh one started; an empty file is not unreadable but an empty store, and opens quietly.
    // When no file can be used at all the store keeps its values in memory only (with one error
    // line) and IsPersistent() is false.
    static std::unique_ptr<SqliteStore> Open(const std::filesystem::path& file);

    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    void SetInt(std::string_view key, int32_t value) override;
    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const override;
    void SetFloat(std::string_view key, float value) override;
    float GetFloat(std::string_view key, float defaultValue = 0) const override;
    void SetString(std::string_view key, std::string_view value) override;
    std::string GetString(std::string_view key, std::string defaultValue = {}) const override;
    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    void Flush() override;
    std::size_t KeyCount() const override { return cache_.KeyCount(); }

    // False when the store fell back to memory: nothing set now outlives the process.
    bool IsPersistent() const { return db_ != nullptr; }
    const std::filesystem::path& File() const { return file_; }

private:
    explicit SqliteStore(std::filesystem::path file);

    // Open() without the safety net: leaves db_ null when the store has to stay in memory.
    void OpenFile();
    // Takes over an open, checked connection and loads its rows into the cache; false (with
    // `reason` filled, the connection left to the caller) when the rows cannot be read.
    bool Attach(sqlite3* db, std::string& reason);
    void Write(std::string_view key, const MemoryStore::Value& value);
    // Steps a bound statement once and resets it; logs the first failure of each kind.
    void Run(sqlite3_stmt* statement, const char* action, std::string_view key);
    void Close();

    std::filesystem::path file_;
    MemoryStore cache_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* erase_ = nullptr;
    sqlite3_stmt* eraseAll_ = nullptr;
    std::set<int> loggedErrors_;
};

}  // namespace engine
